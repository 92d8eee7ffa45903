#pragma once
// What window presenter tests need: an X server of their own (Xvfb on a display number it picks
// itself), SDL events pushed as a user's, and screenshots compared with reference images.
//
// References live in the source tree. A missing or different screenshot fails the test and leaves
// "<name>.png" and "<name>.diff.png" (differing pixels in red) in window_screenshots/ of the test's
// working folder; with TARVIK_WRITE_REFERENCES=1 in the environment the screenshot becomes the new
// reference instead.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/png_image.h"
#include "engine/core/screen.h"
#include "engine/present/window_presenter.h"
#include "engine/ui/rect_transform.h"
#include "virtual_display.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace Engine::Testing {

// The process's one virtual display, started by the first test that asks for it.
inline VirtualDisplay& SharedDisplay() {
  static VirtualDisplay display;
  return display;
}

// Opens and closes a window presenter. SDL's X11 driver, libX11 and D-Bus allocate behind an open
// window and keep some of it until the process ends, so the leak checker does not count what is
// allocated while a window is open (address errors are still caught).
template <class Holder>
void OpenWindow(Holder& presenter, Player& player, const WindowPresenterOptions& options) {
#if defined(__SANITIZE_ADDRESS__)
  __lsan_disable();
#endif
  presenter.emplace(player, options);
}

template <class Holder>
void CloseWindow(Holder& presenter) {
  if (!presenter) return;
  presenter.reset();
#if defined(__SANITIZE_ADDRESS__)
  __lsan_enable();
#endif
}

// A press and release of the left mouse button at window pixel (x, y), through SDL's queue.
inline void PushClick(int x, int y) {
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = x;
  motion.motion.y = y;
  SDL_PushEvent(&motion);
  for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event button{};
    button.type = type;
    button.button.button = SDL_BUTTON_LEFT;
    button.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    button.button.x = x;
    button.button.y = y;
    SDL_PushEvent(&button);
  }
}

// A click at the centre of `rect` in `presenter`'s window, through SDL's queue.
inline void PushClickOn(const RectTransform& rect, const WindowPresenter& presenter) {
  const auto corners = rect.WorldCorners();
  const float x = (corners[0].x + corners[2].x) / 2;
  const float y = (corners[0].y + corners[2].y) / 2;
  PushClick(static_cast<int>(std::lround(x * presenter.Scale())),
            static_cast<int>(std::lround((static_cast<float>(Screen::Height()) - y) * presenter.Scale())));
}

// Largest difference of any channel between the two pixels at `index` (in pixels).
inline int ChannelDifference(const PixelImage& a, const PixelImage& b, size_t index) {
  int largest = 0;
  for (size_t c = 0; c < 4; ++c) largest = std::max(largest, std::abs(int(a.rgba[index * 4 + c]) - int(b.rgba[index * 4 + c])));
  return largest;
}

// Passes when the screenshot at `actual` matches `reference` within `tolerance` per channel in
// every pixel (font rasterisers and blending may differ by a step or two).
inline ::testing::AssertionResult MatchesReference(const std::filesystem::path& actual, const std::filesystem::path& reference,
                                                   int tolerance = 8) {
  const char* write = std::getenv("TARVIK_WRITE_REFERENCES");
  if (write && std::string(write) == "1") {
    std::filesystem::copy_file(actual, reference, std::filesystem::copy_options::overwrite_existing);
    return ::testing::AssertionSuccess() << "wrote " << reference;
  }
  const std::filesystem::path outputs = std::filesystem::current_path() / "window_screenshots";
  std::filesystem::create_directories(outputs);
  const std::filesystem::path kept = outputs / reference.filename();
  std::filesystem::copy_file(actual, kept, std::filesystem::copy_options::overwrite_existing);
  if (!std::filesystem::exists(reference)) {
    return ::testing::AssertionFailure() << "no reference image " << reference << "; the screenshot is " << kept;
  }
  const PixelImage got = ReadPngFile(actual);
  const PixelImage want = ReadPngFile(reference);
  if (got.width != want.width || got.height != want.height) {
    return ::testing::AssertionFailure() << "the screenshot is " << got.width << "x" << got.height << ", the reference "
                                         << want.width << "x" << want.height << " (" << kept << ")";
  }
  PixelImage diff{got.width, got.height, std::vector<uint8_t>(got.rgba.size())};
  size_t differing = 0;
  int worst = 0;
  for (size_t i = 0; i < static_cast<size_t>(got.width) * got.height; ++i) {
    const int difference = ChannelDifference(got, want, i);
    worst = std::max(worst, difference);
    const bool bad = difference > tolerance;
    differing += bad;
    // The reference dimmed, the differing pixels red: the eye finds them at once.
    diff.rgba[i * 4 + 0] = bad ? 255 : want.rgba[i * 4 + 0] / 3;
    diff.rgba[i * 4 + 1] = bad ? 0 : want.rgba[i * 4 + 1] / 3;
    diff.rgba[i * 4 + 2] = bad ? 0 : want.rgba[i * 4 + 2] / 3;
    diff.rgba[i * 4 + 3] = 255;
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  const std::filesystem::path diffPath = outputs / (reference.stem().string() + ".diff.png");
  WritePngFile(diffPath, diff);
  return ::testing::AssertionFailure() << differing << " pixels differ from " << reference << " by more than " << tolerance
                                       << " (worst " << worst << "); see " << kept << " and " << diffPath;
}

}  // namespace Engine::Testing
