#pragma once
// The window presenter: draws a running player into a desktop window (SDL2) and feeds the
// window's mouse and touch input to the engine. One presenter per player; it works in the
// player's FrameEnd hook, once per frame, and never blocks the frame (no vsync wait: the player
// holds its own frame rate).
//
// Each frame, in this order:
//   events   window events since the last frame: mouse motion and buttons (left, right, middle)
//            and touches go to Input in screen pixels (origin bottom-left), so the event router
//            handles them in the next frame; a resize changes Screen's size (the canvases and
//            their scalers follow); closing the window asks the application to quit.
//   world    the primary camera's view: every enabled SpriteRenderer and TextLabel below the
//            scenes' roots, by sorting layer (in `sortingLayers` order, unknown layers after the
//            known ones), then by sorting order, then hierarchy order; each placed, turned and
//            mirrored by its transform and those of its parents.
//   canvases the objects below every enabled root canvas, in the order hit tests see them: by the
//            sorting order of the nearest enabled canvas at or above each (a nested canvas brings
//            its own), then by root canvas (the one enabled earlier first), then in hierarchy
//            order. Images (sprite pixels tinted by the colour, or a flat rectangle of the
//            colour), Texts (size, colour, alignment, <color>, <b>, <i> and <size> tags, wrapped
//            to the rect's width), and the fill of a Slider without a fill rect of its own, each
//            turned and mirrored as its rect transform is.
//   cut-outs the screen's cut-outs, black, over everything: what a device would not show.
//
// Screen pixels map to window pixels by one scale, fixed when the window opens: the screen size
// scaled down to fit the desktop (never up). After a resize the screen becomes the window's size
// divided by that scale.
//
// Sprites are named "Tag/Name" on Images (the atlas tag, a slash, the sprite's name) and by
// SpriteReference on SpriteRenderers. An atlas the presenter has not seen yet is asked for through
// SpriteAtlasRequests once; until it arrives, or when it carries no pixels, the sprite is drawn as
// a flat rectangle. World sprites are kPixelsPerUnit texture pixels to a world unit.
//
// The SDL types stay inside the module: this header only names the engine's.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Player;

struct WindowPresenterOptions {
  std::string title = "Tarvik";
  // Window pixels per screen pixel; 0: the largest scale up to 1 at which the screen fits the
  // desktop's usable area.
  float scale = 0;
  // SDL's software renderer instead of the accelerated one (Xvfb, benchmarks, screenshots).
  bool softwareRenderer = false;
  // A window that is never shown (screenshot tests still read its pixels).
  bool hidden = false;
  // A TrueType or OpenType collection file; empty: the CJK-capable font Debian installs.
  std::filesystem::path fontPath;
  std::vector<std::string> sortingLayers{"Default"};
};

class WindowPresenter {
 public:
  static constexpr float kPixelsPerUnit = 100;

  // Whether a window can be opened here (a display is reachable). Cheap; opens nothing.
  static bool DisplayAvailable();

  // Opens the window and hooks into `player`'s frames. Throws std::runtime_error when SDL, the
  // window, the renderer or the font can not be set up.
  WindowPresenter(Player& player, WindowPresenterOptions options);
  // Closes the window. Destroy it before the player.
  ~WindowPresenter();
  WindowPresenter(const WindowPresenter&) = delete;
  WindowPresenter& operator=(const WindowPresenter&) = delete;

  // Takes the window's events and draws a frame now, as the FrameEnd hook does.
  void PresentFrame();
  // Writes what the window shows (in window pixels) as a PNG. Throws std::runtime_error on failure.
  void SaveScreenshot(const std::filesystem::path& path) const;
  // Window pixels per screen pixel.
  [[nodiscard]] float Scale() const noexcept;
  // Atlases asked for through SpriteAtlasRequests that have had no answer yet: until then their
  // sprites are drawn as flat colour (a screenshot waits for none to be left).
  [[nodiscard]] int AwaitedAtlases() const noexcept;

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace Engine
