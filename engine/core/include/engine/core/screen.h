#pragma once
// The display the player draws to. Sizes and rectangles are in pixels with the origin at the
// bottom-left corner and y growing upwards.
#include <vector>

#include "engine/core/math.h"

namespace Engine {

class Screen {
 public:
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;

  static int Width();
  static int Height();
  // Areas the display can not show (notches, camera holes).
  static const std::vector<Rect>& Cutouts();
  // The screen without the bands that cut-outs take along the top and bottom edges.
  static Rect SafeArea();

  // Seconds of inactivity before the display dims, or NeverSleep, or SystemSetting (the start value).
  static int SleepTimeout();
  static void SetSleepTimeout(int timeout);

  // For tests and presenters: the display changed size.
  static void SetResolution(int width, int height);
};

}  // namespace Engine
