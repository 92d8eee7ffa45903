#pragma once
// StepFramesUntil for GoogleTest: ASSERT_TRUE(StepUntil(*player, [&] { return request->IsDone(); }))
// fails with what did not happen, after how many frames and how much wall time.
#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "test_support/frame_stepping.h"

namespace Engine::Testing {

template <class Condition>
[[nodiscard]] ::testing::AssertionResult StepUntil(Player& player, Condition&& done, const StepOptions& options = {},
                                                   std::string_view what = "the awaited condition") {
  const SteppedFrames stepped = StepFramesUntil(player, std::forward<Condition>(done), options);
  if (stepped) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << stepped.Describe(what, options);
}

}  // namespace Engine::Testing
