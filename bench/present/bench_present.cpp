// A window frame through engine/present against the same rectangles drawn with bare SDL calls, in
// one run, both with SDL's software renderer into a 540 x 960 window (a 1080 x 1920 screen at half
// scale) under an Xvfb of the bench's own:
//   canvas  500 images (sprites of an atlas with pixels, each tinted) and 100 text labels
//   level   2 000 sprite renderers of the same atlas through the primary camera
//   bench_present [--frames N] [--rounds N]
// With BENCH_PRESENT_SCREENSHOT=FILE it also writes the presenter's last frame as a PNG.
// The module's figure is WindowPresenter::PresentFrame (events, walking the scene, drawing,
// presenting); the baseline clears, copies the same textures to the same rects and presents.
// Allocations per steady frame of the presenter are counted by replacing operator new.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/asset_types.h"
#include "engine/assets/builtin_resources.h"
#include "engine/assets/png_image.h"
#include "engine/assets/sprite_atlas_requests.h"
#include "engine/core/player.h"
#include "engine/core/scene_object.h"
#include "engine/present/window_presenter.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "virtual_display.h"

namespace {
// Atomic because any thread of the process may allocate. Relaxed order is enough, as only the
// number matters and no other data is published through it.
std::atomic<long> g_allocations{0};
}  // namespace

// Counts each call of plain operator new in the process; the default array form forwards here and
// is counted too. What C libraries take from malloc directly is not.
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure here, while operator new must give
  // a real pointer for size 0; hence at least one byte.
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
// Both forms of delete are replaced along with new, since the memory comes from malloc and must go
// back through free whichever form the compiler picks.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;
constexpr float kScale = 0.5f;
constexpr int kImages = 500;
constexpr int kLabels = 100;
constexpr int kSprites = 2000;
constexpr int kAtlasSide = 64;  // four 32 x 32 sprites
// Half the height the camera sees, so 1920 / 2 / 9.6 = 100. BuildEngineScene divides by that 100;
// change one and the other must follow.
constexpr float kOrthographicSize = 9.6f;  // 100 screen pixels to a world unit

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The one source of pixels for both sides: uploaded as it is by RunBareSdl, and packed as a PNG
// into the atlas file for the engine. Bytes run R, G, B, A with no row padding.
Engine::PixelImage AtlasArt() {
  Engine::PixelImage image{kAtlasSide, kAtlasSide, std::vector<uint8_t>(kAtlasSide * kAtlasSide * 4)};
  for (int y = 0; y < kAtlasSide; ++y) {
    for (int x = 0; x < kAtlasSide; ++x) {
      uint8_t* pixel = &image.rgba[(y * kAtlasSide + x) * 4];
      pixel[0] = static_cast<uint8_t>(x * 4);
      pixel[1] = static_cast<uint8_t>(y * 4);
      pixel[2] = 160;
      // Two texels along the left and top edge of each 32 x 32 sprite are half transparent, so
      // blending has partial alpha to work on even where the tint is opaque.
      pixel[3] = (x % 32 < 2 || y % 32 < 2) ? 128 : 255;
    }
  }
  return image;
}

// Takes three bytes at a time as 24 bits and writes four digits of 6 bits. A short last group is
// filled with zero bits and padded: the single byte 0x4D gives chunk 0x4D0000, digits 19 and 16,
// then two signs of padding, "TQ==".
std::string Base64(const std::vector<uint8_t>& bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t count = std::min<size_t>(3, bytes.size() - i);
    uint32_t chunk = 0;
    for (size_t b = 0; b < 3; ++b) chunk = (chunk << 8) | (b < count ? bytes[i + b] : 0);
    for (size_t d = 0; d < 4; ++d) text += d <= count ? kDigits[(chunk >> (18 - 6 * d)) & 63] : '=';
  }
  return text;
}

// What both sides draw: one entry per rectangle, in drawing order, in window pixels.
struct Quad {
  int sprite;  // 0..3 in the atlas, or -1: a label's text
  // Index into Scene::labels, or -1 for a sprite.
  int label;
  SDL_FRect target;
  SDL_Color tint;
};

// The order of quads is a contract: the kSprites level sprites first, then the images, then the
// labels. BuildEngineScene tells level sprites from canvas items by index alone.
struct Scene {
  std::vector<Quad> quads;
  std::vector<std::string> labels;
};

// The fixed seed gives the same scene on each run. Positions are drawn in screen pixels with y
// upwards from the bottom, then stored as window pixels with y downwards from the top.
Scene MakeScene() {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> x(0, kScreenWidth - 40), y(0, kScreenHeight - 40), channel(0.3f, 1);
  Scene scene;
  for (int i = 0; i < kSprites; ++i) {  // the level first, the canvas over it
    const float cx = x(random), cy = y(random);
    // cx and cy are the sprite's centre. With cx = 100 and cy = 200 the target starts at (84 x
    // 0.5, 1704 x 0.5) = (42, 852) and is 16 x 16.
    scene.quads.push_back({i % 4, -1, {(cx - 16) * kScale, (kScreenHeight - cy - 16) * kScale, 32 * kScale, 32 * kScale}, {255, 255, 255, 255}});
  }
  for (int i = 0; i < kImages; ++i) {
    const float left = x(random), bottom = y(random);
    const SDL_Color tint{static_cast<Uint8>(channel(random) * 255), static_cast<Uint8>(channel(random) * 255), 255, 230};
    // Here the random point is the lower left corner, so the height comes off as well to reach the
    // top edge: bottom = 0 gives y = 940, and the 20 window pixels of height end at the window's
    // edge, 960.
    scene.quads.push_back({i % 4, -1, {left * kScale, (kScreenHeight - bottom - 40) * kScale, 40 * kScale, 40 * kScale}, tint});
  }
  for (int i = 0; i < kLabels; ++i) {
    scene.labels.push_back("Label " + std::to_string(i));
    const float left = x(random), bottom = y(random);
    scene.quads.push_back({-1, i, {left * kScale, (kScreenHeight - bottom - 30) * kScale, 200 * kScale, 30 * kScale}, {255, 255, 255, 255}});
  }
  return scene;
}

Engine::PlayerOptions Options(const std::filesystem::path& root) {
  Engine::PlayerOptions options;
  options.packageDir = root / "package";
  options.dataDir = root / "data";
  options.systemLanguage = "English";
  options.screenWidth = kScreenWidth;
  options.screenHeight = kScreenHeight;
  return options;
}

// Turns the same quads into scene objects, undoing MakeScene's conversion, so that both sides put
// their rectangles in the same places.
void BuildEngineScene(const Scene& scene) {
  using namespace Engine;
  // Indexed by Quad::sprite; the names must match those in the atlas file that main writes.
  static const char* kNames[] = {"A", "B", "C", "D"};
  auto* camera = SceneObject::Create("Camera")->AddComponent<Camera>();
  camera->SetPrimary(true);
  camera->SetOrthographicSize(kOrthographicSize);
  SceneObject* canvasObject = SceneObject::Create("Canvas");
  canvasObject->AddComponent<RectTransform>();
  canvasObject->AddComponent<Canvas>();
  for (const Quad& quad : scene.quads) {
    // Back from window pixels to screen pixels, origin bottom-left.
    const float left = quad.target.x / kScale, top = quad.target.y / kScale;
    const float width = quad.target.w / kScale, height = quad.target.h / kScale;
    // The target (42, 852, 16, 16) becomes left 84, top 1704 and size 32 x 32, so the centre is
    // (100, 1920 - 1704 - 16) = (100, 200), the point MakeScene started from.
    const Vector2 centre{left + width / 2, kScreenHeight - top - height / 2};
    // The address difference is the quad's index, which holds only because the loop variable is a
    // reference into the vector; a copy would break it.
    if (&quad - scene.quads.data() < kSprites) {
      SceneObject* object = SceneObject::Create("Sprite");
      // The world's origin lies at the middle of the screen: the centre (100, 200) becomes (-4.4,
      // -7.6).
      object->GetTransform().SetPosition({(centre.x - kScreenWidth / 2.0f) / 100, (centre.y - kScreenHeight / 2.0f) / 100, 0});
      object->AddComponent<SpriteRenderer>()->SetSprite({"Bench", kNames[quad.sprite]});
      continue;
    }
    SceneObject* object = SceneObject::Create(quad.sprite >= 0 ? "Image" : "Label");
    object->SetParent(canvasObject, false);
    auto* rect = object->AddComponent<RectTransform>();
    // Offsets count from the middle of the screen, in screen pixels: an image at left 0 and bottom
    // 0 has its centre at (20, 20) and gets (-520, -940).
    rect->SetAnchoredPosition({centre.x - kScreenWidth / 2.0f, centre.y - kScreenHeight / 2.0f});
    rect->SetSizeDelta({width, height});
    if (quad.sprite >= 0) {
      auto* image = object->AddComponent<Image>();
      image->SetSprite(std::string("Bench/") + kNames[quad.sprite]);
      image->SetColor({quad.tint.r / 255.0f, quad.tint.g / 255.0f, quad.tint.b / 255.0f, quad.tint.a / 255.0f});
    } else {
      auto* text = object->AddComponent<Text>();
      text->SetText(scene.labels[quad.label]);
      // 24 screen pixels at half scale match the size 12 at which RunBareSdl opens its font; the
      // two must change together.
      text->SetFontSize(24);
    }
  }
}

// Frames of the presenter; returns seconds for `frames`, and the allocations of the last frame.
double RunPresenter(const std::filesystem::path& root, const Scene& scene, int frames, long& lastFrameAllocations) {
  // Declared before the presenter, which refers to it, so the presenter is destroyed first. Each
  // round builds a new player and scene.
  Engine::Player player(Options(root));
  // Answers a request for an atlas at once, loading it from the package's resources by its tag. It
  // must be in place before the Step below, which asks for the atlas.
  const int subscription = Engine::SpriteAtlasRequests::Subscribe(
      [](const std::string& tag, const Engine::SpriteAtlasRequests::Callback& answer) {
        answer(Engine::BuiltinResources::Load<Engine::SpriteAtlas>(tag));
      });
  BuildEngineScene(scene);
  Engine::WindowPresenterOptions options;
  options.scale = kScale;
  options.softwareRenderer = true;
  Engine::WindowPresenter presenter(player, options);
  player.Step(1.0f / 60);  // lays the canvas out, asks for the atlas, renders the labels
  // Untimed frames first, so that work done only on first use stays out of the figure. RunBareSdl
  // warms up with the same number.
  for (int i = 0; i < 3; ++i) presenter.PresentFrame();
  const Clock::time_point start = Clock::now();
  for (int frame = 0; frame < frames; ++frame) presenter.PresentFrame();
  const double seconds = Seconds(start);
  // The counted frame runs after the clock has stopped. Only the difference across this one frame
  // is reported, and main keeps the last round's value.
  const long before = g_allocations.load();
  presenter.PresentFrame();
  lastFrameAllocations = g_allocations.load() - before;
  if (const char* shot = std::getenv("BENCH_PRESENT_SCREENSHOT")) presenter.SaveScreenshot(shot);
  Engine::SpriteAtlasRequests::Unsubscribe(subscription);
  return seconds;
}

// Sets up and takes down its own window, renderer and textures in each call, all outside the
// clock; only the draw calls are timed.
double RunBareSdl(const Scene& scene, int frames) {
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  TTF_Init();
  SDL_Window* window = SDL_CreateWindow("bare", 0, 0, static_cast<int>(kScreenWidth * kScale), static_cast<int>(kScreenHeight * kScale), SDL_WINDOW_SHOWN);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  const Engine::PixelImage art = AtlasArt();
  // RGBA32 means the bytes R, G, B, A in memory on any byte order, which is how AtlasArt lays them
  // out.
  SDL_Texture* atlas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kAtlasSide, kAtlasSide);
  SDL_UpdateTexture(atlas, nullptr, art.rgba.data(), kAtlasSide * 4);
  SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
  TTF_Font* font = TTF_OpenFont("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 12);
  std::vector<SDL_Texture*> labels;
  std::vector<SDL_Rect> labelSizes;
  // Each text is rendered once, before the frames, so a timed frame only copies label textures.
  for (const std::string& label : scene.labels) {
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, label.c_str(), {255, 255, 255, 255});
    labels.push_back(SDL_CreateTextureFromSurface(renderer, surface));
    labelSizes.push_back({0, 0, surface->w, surface->h});
    SDL_FreeSurface(surface);
  }
  // Sprites A to D. The atlas file counts rows from the bottom and SDL from the top, so y is
  // flipped: A's rect at y = 0 starts at 64 - 0 - 32 = 32 here.
  const SDL_Rect sources[4] = {{0, 32, 32, 32}, {32, 32, 32, 32}, {0, 0, 32, 32}, {32, 0, 32, 32}};
  auto draw = [&] {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const Quad& quad : scene.quads) {
      if (quad.sprite < 0) {  // a label's text at its own size, centred in its rect, as the presenter draws it
        const SDL_Rect& size = labelSizes[quad.label];
        const SDL_Rect at{static_cast<int>(quad.target.x + (quad.target.w - size.w) / 2), static_cast<int>(quad.target.y + (quad.target.h - size.h) / 2), size.w, size.h};
        SDL_RenderCopy(renderer, labels[quad.label], nullptr, &at);
        continue;
      }
      // Tint and alpha are state of the one shared texture, so they are set before each copy;
      // otherwise a white sprite would take the colour of the image drawn before it.
      SDL_SetTextureColorMod(atlas, quad.tint.r, quad.tint.g, quad.tint.b);
      SDL_SetTextureAlphaMod(atlas, quad.tint.a);
      SDL_RenderCopyF(renderer, atlas, &sources[quad.sprite], &quad.target);
    }
    SDL_RenderPresent(renderer);
  };
  for (int i = 0; i < 3; ++i) draw();
  const Clock::time_point start = Clock::now();
  for (int frame = 0; frame < frames; ++frame) draw();
  const double seconds = Seconds(start);
  // Textures go before the renderer that owns them, the renderer before its window, and the font
  // before TTF_Quit.
  for (SDL_Texture* label : labels) SDL_DestroyTexture(label);
  TTF_CloseFont(font);
  TTF_Quit();
  SDL_DestroyTexture(atlas);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 60;
  int rounds = 3;
  // Options come in pairs. A last name without a value is ignored, and a value that is no number
  // reads as 0 and is raised to 1.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--frames") == 0) frames = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
  }
  // Must be up before SDL opens a window, and outlives the try block below so that both sides of
  // every round draw on it.
  Engine::Testing::VirtualDisplay display;
  if (!display.Started()) {
    std::puts("bench_present: no Xvfb to draw on (install xvfb)");
    return 77;
  }
  // A writable array, because mkdtemp replaces the X's in place.
  char pattern[] = "/tmp/bench-present-XXXXXX";
  const std::filesystem::path root = mkdtemp(pattern);
  std::filesystem::create_directories(root / "package/Resources");
  std::ofstream(root / "package" / "app.json") << R"({"identifier": "bench", "version": "1", "productName": "bench"})";
  // The file's name and its tag are both "Bench": RunPresenter's subscription loads the resource
  // by the tag it is asked for.
  std::ofstream(root / "package/Resources/Bench.spriteatlas")
      << R"({"tag": "Bench", "sprites": [{"name": "A", "rect": [0, 0, 32, 32]}, {"name": "B", "rect": [32, 0, 32, 32]},)"
      << R"({"name": "C", "rect": [0, 32, 32, 32]}, {"name": "D", "rect": [32, 32, 32, 32]}], "png": ")"
      << Base64(Engine::EncodePng(AtlasArt())) << "\"}";

  const Scene scene = MakeScene();
  double presenterBest = 1e9, bareBest = 1e9;
  long allocations = 0;
  try {
    for (int round = 0; round < rounds; ++round) {  // interleaved, best of each: a shared machine is noisy
      bareBest = std::min(bareBest, RunBareSdl(scene, frames));
      presenterBest = std::min(presenterBest, RunPresenter(root, scene, frames, allocations));
    }
  } catch (const std::exception& error) {  // returning, not aborting, stops the Xvfb
    std::fprintf(stderr, "bench_present: %s\n", error.what());
    std::filesystem::remove_all(root);
    return 1;
  }
  std::filesystem::remove_all(root);

  const auto perFrame = [frames](double seconds) { return seconds / frames * 1e3; };
  std::printf("%d sprites, %d images, %d labels; %dx%d window, software renderer, %d frames, best of %d rounds\n", kSprites,
              kImages, kLabels, static_cast<int>(kScreenWidth * kScale), static_cast<int>(kScreenHeight * kScale), frames, rounds);
  std::printf("  window presenter frame       %7.3f ms per frame  (%ld allocations in a steady frame)\n", perFrame(presenterBest), allocations);
  std::printf("  bare SDL, same rectangles    %7.3f ms per frame\n", perFrame(bareBest));
  // Both bests cover the same number of frames, so the frame count cancels out; the two may come
  // from different rounds.
  std::printf("  ratio %.2fx (target at most 1.5x)\n", presenterBest / bareBest);
  return 0;
}
