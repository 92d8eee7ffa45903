/*
 * Holds the screen size, cut-outs and sleep timeout in one static state, filled from the player
 * options at start and reset at the end. The safe area is computed anew on each request, so it
 * follows a changed resolution.
 */
#include "engine/core/screen.h"

#include <algorithm>

#include "services_private.h"

namespace Engine {
namespace {

struct ScreenState {
  int width = 0;
  int height = 0;
  std::vector<Rect> cutouts;
  int sleepTimeout = Screen::SystemSetting;
};

ScreenState& State() {
  static ScreenState state;
  return state;
}

}  // namespace

namespace Internal {

void StartScreen(const PlayerOptions& options) {
  State() = {options.screenWidth, options.screenHeight, options.cutouts, Screen::SystemSetting};
}

void EndScreen() { State() = {}; }

}  // namespace Internal

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }
const std::vector<Rect>& Screen::Cutouts() { return State().cutouts; }

Rect Screen::SafeArea() {
  const ScreenState& state = State();
  const auto height = static_cast<float>(state.height);
  // A cut-out belongs to the edge its centre is nearer to and takes the band up to its far side.
  float top = 0;
  float bottom = 0;
  for (const Rect& cutout : state.cutouts) {
    // At height 2000, a cut-out with y 1900 and height 100 has its centre at 1950, so top becomes
    // 2000 - 1900 = 100.
    if (cutout.Center().y >= height / 2) {
      top = std::max(top, height - cutout.y);
    } else {
      bottom = std::max(bottom, cutout.YMax());
    }
  }
  top = std::clamp(top, 0.0f, height);
  // Limited to what top leaves over, so overlapping bands give a height of zero rather than a
  // negative one.
  bottom = std::clamp(bottom, 0.0f, height - top);
  return {0, bottom, static_cast<float>(state.width), height - top - bottom};
}

int Screen::SleepTimeout() { return State().sleepTimeout; }
void Screen::SetSleepTimeout(int timeout) { State().sleepTimeout = timeout; }

void Screen::SetResolution(int width, int height) {
  State().width = width;
  State().height = height;
}

}  // namespace Engine
