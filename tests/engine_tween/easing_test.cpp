// Easing curves: exact ends, known midway values, and the back curves leaving [0, 1].
#include "engine/tween/easing.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Engine {
namespace {

// Checks ApplyEasing, which turns a progress into an eased value, in three ways: the listed curves
// at and beyond their ends, single values worked out beforehand, and how far the back curves
// overshoot. A curve new to the enumeration gets the end checks only once it is listed here.
constexpr Easing kAllCurves[] = {Easing::Linear,  Easing::QuadIn,    Easing::QuadOut,
                                 Easing::QuadInOut, Easing::CubicIn, Easing::CubicOut,
                                 Easing::CubicInOut, Easing::BackIn, Easing::BackOut};

TEST(EasingTest, EveryCurveIsExactAtTheEndsAndClampsOutsideThem) {
  for (Easing curve : kAllCurves) {
    SCOPED_TRACE(static_cast<int>(curve));
    // Compared without tolerance, so a curve that ended at 0.9999 would fail.
    EXPECT_EQ(ApplyEasing(curve, 0), 0.0f);
    EXPECT_EQ(ApplyEasing(curve, 1), 1.0f);
    EXPECT_EQ(ApplyEasing(curve, -0.5f), 0.0f);
    EXPECT_EQ(ApplyEasing(curve, 2), 1.0f);
  }
}

// For example, BackIn at 0.5 is 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975, and BackOut mirrors
// it to 1.0876975.
TEST(EasingTest, KnownValues) {
  struct Case {
    Easing curve;
    float t;
    float expected;
  };
  // Back values from Penner's formulas with the overshoot 1.70158.
  const Case cases[] = {
      {Easing::Linear, 0.25f, 0.25f},     {Easing::QuadIn, 0.5f, 0.25f},
      {Easing::QuadOut, 0.5f, 0.75f},     {Easing::QuadInOut, 0.25f, 0.125f},
      {Easing::QuadInOut, 0.75f, 0.875f}, {Easing::CubicIn, 0.5f, 0.125f},
      {Easing::CubicOut, 0.5f, 0.875f},   {Easing::CubicInOut, 0.25f, 0.0625f},
      {Easing::CubicInOut, 0.5f, 0.5f},   {Easing::BackIn, 0.5f, -0.0876975f},
      {Easing::BackOut, 0.5f, 1.0876975f}, {Easing::BackIn, 0.25f, -0.06413656f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.curve) << " at " << c.t);
    EXPECT_NEAR(ApplyEasing(c.curve, c.t), c.expected, 1e-6);
  }
}

TEST(EasingTest, BackCurvesLeaveTheUnitRangeByAboutTenPercent) {
  float lowest = 0;
  float highest = 1;
  // Steps of 0.01 come close to the extremes, near 0.42 for BackIn and 0.58 for BackOut; the
  // tolerance covers the rest.
  for (int i = 1; i < 100; ++i) {
    lowest = std::min(lowest, ApplyEasing(Easing::BackIn, i / 100.0f));
    highest = std::max(highest, ApplyEasing(Easing::BackOut, i / 100.0f));
  }
  // The overshoot 1.70158 was chosen by Penner for a 10% excursion.
  EXPECT_NEAR(lowest, -0.1f, 0.002f);
  EXPECT_NEAR(highest, 1.1f, 0.002f);
}

}  // namespace
}  // namespace Engine
