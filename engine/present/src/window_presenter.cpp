// The window presenter's frame: take the window's events into the engine's input, then draw the
// world, the canvases and the cut-outs, and show the result.
#include "engine/present/window_presenter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/assets/png_image.h"
#include "engine/core/application.h"
#include "engine/core/player.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "paint_context.h"
#include "sdl_handles_private.h"

namespace Engine {
namespace {

using namespace Internal;

// Room for the desktop's window decorations when the scale is chosen to fit.
constexpr float kDesktopMargin = 0.92f;
constexpr Color kBackground{0, 0, 0, 1};
constexpr Color kCutout{0, 0, 0, 1};

// Call it right after the SDL call that failed, because SDL_GetError reports the latest error.
[[noreturn]] void FailSdl(const std::string& what) { throw std::runtime_error(what + ": " + SDL_GetError()); }

float FitScale(int screenWidth, int screenHeight) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || screenWidth <= 0 || screenHeight <= 0) return 1;
  // The tighter direction decides. A 1080x1920 screen on a 1920x1040 desktop gives min(1.78, 0.54)
  // * 0.92, about 0.5. The result is capped at 1, so a small screen isn't enlarged.
  const float fit = std::min(static_cast<float>(usable.w) / static_cast<float>(screenWidth),
                             static_cast<float>(usable.h) / static_cast<float>(screenHeight)) * kDesktopMargin;
  return std::min(1.0f, fit);
}

std::optional<MouseButton> ToMouseButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    // Other buttons give no value, and Handle then drops the event.
    default: return std::nullopt;
  }
}

// SDL's video subsystem for as long as a presenter lives.
struct VideoSubsystem {
  VideoSubsystem() {
    // SDL counts subsystem starts, so each successful start needs exactly one quit. That is why
    // copying is deleted: a copy would quit a second time.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) FailSdl("cannot start SDL's video");
  }
  ~VideoSubsystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
  VideoSubsystem(const VideoSubsystem&) = delete;
  VideoSubsystem& operator=(const VideoSubsystem&) = delete;
};

}  // namespace

struct WindowPresenter::State {
  State(Player& player, const WindowPresenterOptions& options)
      : player(player), world(options.sortingLayers) {
    // Reads the Screen size, which must be set by now. The scale (window units per screen pixel)
    // is not changed afterwards; resizing the window changes the screen's resolution instead.
    scale = options.scale > 0 ? options.scale : FitScale(Screen::Width(), Screen::Height());
    const int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(Screen::Width()) * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(static_cast<float>(Screen::Height()) * scale)));
    const Uint32 flags = SDL_WINDOW_RESIZABLE | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags));
    if (!window) FailSdl("cannot open a window");
    // SDL turns text input on for every new window; the UI has no text fields, and an input
    // method would only pop up over the game.
    SDL_StopTextInput();
    if (!options.softwareRenderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED));
    // Reached with no renderer either because software was asked for or because the accelerated
    // one could not be created.
    if (!renderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer) FailSdl("cannot create a renderer");
    texts.emplace(renderer.get(), options.fontPath.empty() ? TextPainter::DefaultFontPath() : options.fontPath);
    sprites.emplace(renderer.get());
  }

  // ---- events ----

  Vector2 ToScreen(int x, int y) const {
    // SDL counts y down from the top, the engine up from the bottom. At scale 0.5 and height 1920,
    // window point (100, 200) becomes (200, 1920 - 400) = (200, 1520).
    return {static_cast<float>(x) / scale, static_cast<float>(Screen::Height()) - static_cast<float>(y) / scale};
  }

  Vector2 FingerToScreen(float x, float y) const {
    // SDL gives finger positions as fractions of the window, so the scale plays no part: (0.25,
    // 0.1) on a 1080x1920 screen is (270, 1728).
    return {x * static_cast<float>(Screen::Width()), (1 - y) * static_cast<float>(Screen::Height())};
  }

  // Touch ids from SDL are large and per device; the engine's finger ids are small and reused.
  int FingerId(SDL_FingerID finger) {
    if (const auto known = fingers.find(finger); known != fingers.end()) return known->second;
    // Takes the lowest id not in use: with 0 and 1 down, lifting 0 makes the next new finger 0
    // again.
    int id = 0;
    while (std::ranges::any_of(fingers, [id](const auto& entry) { return entry.second == id; })) ++id;
    fingers.emplace(finger, id);
    return id;
  }

  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT: Application::Quit(); break;
      case SDL_MOUSEMOTION:
        // Touches arrive as fingers too; their mouse copies would press twice.
        if (event.motion.which != SDL_TOUCH_MOUSEID) Input::FeedMousePosition(ToScreen(event.motion.x, event.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID) break;
        if (const auto button = ToMouseButton(event.button.button)) {
          // The position goes in before the button, so that the press or release counts at the
          // place where it happened.
          Input::FeedMousePosition(ToScreen(event.button.x, event.button.y));
          Input::FeedMouseButton(*button, event.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
      case SDL_FINGERDOWN: Input::FeedTouchDown(FingerId(event.tfinger.fingerId), FingerToScreen(event.tfinger.x, event.tfinger.y)); break;
      case SDL_FINGERMOTION: Input::FeedTouchMove(FingerId(event.tfinger.fingerId), FingerToScreen(event.tfinger.x, event.tfinger.y)); break;
      case SDL_FINGERUP:
        Input::FeedTouchUp(FingerId(event.tfinger.fingerId), FingerToScreen(event.tfinger.x, event.tfinger.y));
        // Frees the id only after the release was fed. Erased earlier, the finger would look new
        // to FingerId and could be released under another id.
        fingers.erase(event.tfinger.fingerId);
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          // The scale stays fixed, so a larger window shows more screen pixels, not larger ones:
          // 600x1000 at scale 0.5 becomes 1200x2000. The lower limit of 1 keeps a tiny window from
          // rounding to a zero size.
          Screen::SetResolution(std::max(1, static_cast<int>(std::lround(static_cast<float>(event.window.data1) / scale))),
                                std::max(1, static_cast<int>(std::lround(static_cast<float>(event.window.data2) / scale))));
        }
        break;
      default: break;
    }
  }

  void TakeEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
  }

  // ---- drawing ----

  void Draw() {
    SDL_SetRenderDrawColor(renderer.get(), ToByte(kBackground.r), ToByte(kBackground.g), ToByte(kBackground.b), 255);
    SDL_RenderClear(renderer.get());
    // Each Draw takes a new frame number, including the extra one made for a screenshot.
    PaintContext context{renderer.get(), &*sprites, &*texts, scale, static_cast<float>(Screen::Height()), ++frame};
    world.Paint(context);
    canvases.Paint(context);
    // Painted last, so that the cut-outs cover both the world and the canvases.
    for (const Rect& cutout : Screen::Cutouts()) PaintQuad(context, Placement::Of(cutout), kCutout, {});
    // Trim gets the same number the texts were just drawn under, so it has to follow all the
    // painting.
    texts->Trim(frame);
  }

  void OnFrameEnd() {
    // Events come first, so a resize is already in the Screen size this frame is drawn with.
    TakeEvents();
    Draw();
    SDL_RenderPresent(renderer.get());
  }

  Player& player;
  // Members are built in this order and destroyed in reverse: video must start before the window
  // and renderer exist and stop after they are gone. This also holds when the constructor throws
  // halfway.
  VideoSubsystem video;
  float scale = 1;
  WindowHandle window;
  RendererHandle renderer;
  // Both hold textures of the renderer, so they go before it.
  std::optional<TextPainter> texts;
  std::optional<SpriteLibrary> sprites;
  CanvasPainter canvases;
  WorldPainter world;
  std::map<SDL_FingerID, int> fingers;
  uint64_t frame = 0;
  int hookId = 0;
};

bool WindowPresenter::DisplayAvailable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return (x11 && *x11) || (wayland && *wayland);
}

WindowPresenter::WindowPresenter(Player& player, WindowPresenterOptions options)
    : m_state(std::make_unique<State>(player, options)) {
  State* state = m_state.get();
  // The hook captures the State, not the presenter. It lives on the heap at a fixed address, and
  // the destructor has to remove the hook before it goes.
  state->hookId = player.AddFrameHook(FrameHook::FrameEnd, [state] { state->OnFrameEnd(); });
}

WindowPresenter::~WindowPresenter() {
  // Compares addresses only, so the player is not touched unless it is still the current one.
  if (Player::Current() == &m_state->player) m_state->player.RemoveFrameHook(m_state->hookId);
}

// Runs the same full frame as the hook, so it takes pending events too.
void WindowPresenter::PresentFrame() { m_state->OnFrameEnd(); }

float WindowPresenter::Scale() const noexcept { return m_state->scale; }

int WindowPresenter::AwaitedAtlases() const noexcept { return m_state->sprites->AwaitedAtlases(); }

void WindowPresenter::SaveScreenshot(const std::filesystem::path& path) const {
  // What was presented may be gone from the back buffer, so the frame is drawn again to read it.
  m_state->Draw();
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(m_state->renderer.get(), &width, &height) != 0) FailSdl("cannot read the window's size");
  // Four bytes per pixel with no padding between rows, matching the row length of width * 4 passed
  // to the read; 800x600 needs 1,920,000 bytes.
  PixelImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  if (SDL_RenderReadPixels(m_state->renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), width * 4) != 0) {
    FailSdl("cannot read the window's pixels");
  }
  // Comes after the read, since presenting may discard the back buffer's contents.
  SDL_RenderPresent(m_state->renderer.get());
  WritePngFile(path, image);
}

}  // namespace Engine
