/*
 * Feeds mouse and touch events between frames, steps the player and checks what readers then see.
 * Fed events wait until the next frame starts, so each test feeds first, steps, and only then
 * reads. Button edges and ended touches are visible for one frame, and a touch shows one phase per
 * frame. The input state belongs to the player and is lost when that is relaunched or destroyed.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine_test_support.h"

namespace Engine::Testing {
namespace {

// The tests count frames and not seconds, so the expected results do not depend on this length.
constexpr float kFrame = 1.0f / 60;

// `down` and `up` are edges within a frame while `held` is the state after all fed events, so both
// edges can be set with `held` false.
struct ButtonFrame {
  bool down, held, up;
};

void ExpectLeft(ButtonFrame expected) {
  EXPECT_EQ(Input::GetMouseButtonDown(MouseButton::Left), expected.down);
  EXPECT_EQ(Input::GetMouseButton(MouseButton::Left), expected.held);
  EXPECT_EQ(Input::GetMouseButtonUp(MouseButton::Left), expected.up);
}

using InputTest = PlayerTest;

TEST_F(InputTest, MouseButtonEdgesLastOneFrameAndShowFromTheNextFrameStart) {
  Input::FeedMouseButton(MouseButton::Left, true);
  ExpectLeft({false, false, false});  // fed mid-frame: readers of this frame see nothing yet
  player->Step(kFrame);
  ExpectLeft({true, true, false});
  EXPECT_FALSE(Input::GetMouseButton(MouseButton::Right));
  player->Step(kFrame);
  ExpectLeft({false, true, false});
  Input::FeedMouseButton(MouseButton::Left, false);
  player->Step(kFrame);
  ExpectLeft({false, false, true});
  player->Step(kFrame);
  ExpectLeft({false, false, false});
}

TEST_F(InputTest, PressAndReleaseBetweenTwoFramesShowBothEdgesInOneFrame) {
  Input::FeedMouseButton(MouseButton::Left, true);
  Input::FeedMouseButton(MouseButton::Left, false);
  player->Step(kFrame);
  // The release was fed last, so `held` is already false; code that polls only the held state
  // would miss this press.
  ExpectLeft({true, false, true});
}

TEST_F(InputTest, MousePositionIsTheLastFedAtFrameStart) {
  EXPECT_FALSE(Input::MousePresent());
  Input::FeedMousePosition({10, 20});
  // Positions fed within one frame are not queued: the later one replaces the earlier.
  Input::FeedMousePosition({30, 40});
  player->Step(kFrame);
  EXPECT_TRUE(Input::MousePresent());
  EXPECT_EQ(Input::MousePosition(), (Vector2{30, 40}));
}

TEST_F(InputTest, TouchGoesThroughItsPhasesAndLeavesAfterItsEnd) {
  Input::FeedTouchDown(7, {100, 100});
  player->Step(kFrame);
  ASSERT_EQ(Input::TouchCount(), 1);
  // The index is a place in the current list and not the finger id: finger 7 is at index 0.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{}));

  Input::FeedTouchMove(7, {110, 95});
  player->Step(kFrame);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The delta is the change since the previous frame: (110, 95) - (100, 100) = (10, -5).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{10, -5}));

  // With nothing fed, the touch stays listed but turns stationary with a zero delta.
  player->Step(kFrame);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{}));

  Input::FeedTouchUp(7, {120, 95});
  player->Step(kFrame);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{120, 95}));

  player->Step(kFrame);
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, TouchBegunAndEndedBetweenFramesShowsBothPhasesInTurn) {
  Input::FeedTouchDown(1, {5, 5});
  Input::FeedTouchUp(1, {5, 5});
  Input::FeedTouchDown(2, {50, 50});
  Input::FeedTouchCancel(2);
  player->Step(kFrame);
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  // Unlike a mouse button, which shows both edges at once, a touch holds its end back for a frame
  // so that readers see it begin first.
  player->Step(kFrame);
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Cancelled);
  player->Step(kFrame);
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, AFingerCanTouchAgainInTheFrameItsLastTouchEnds) {
  Input::FeedTouchDown(3, {1, 1});
  player->Step(kFrame);
  Input::FeedTouchUp(3, {1, 1});
  Input::FeedTouchDown(3, {9, 9});
  player->Step(kFrame);
  // The ended touch and the new one are listed side by side, both with finger 3, so a finger id is
  // not unique within a frame.
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(1).position, (Vector2{9, 9}));
}

TEST_F(InputTest, StateEndsWithThePlayer) {
  Input::FeedMouseButton(MouseButton::Left, true);
  Input::FeedTouchDown(0, {1, 1});
  // This step makes the press and the touch current, so the relaunch really has state to drop.
  player->Step(kFrame);
  Relaunch();
  player->Step(kFrame);
  EXPECT_FALSE(Input::GetMouseButton(MouseButton::Left));
  EXPECT_FALSE(Input::MousePresent());
  EXPECT_EQ(Input::TouchCount(), 0);

  player.reset();
  // Without a player feeding throws, while reading the touch count simply gives 0.
  EXPECT_THROW(Input::FeedMouseButton(MouseButton::Left, true), std::logic_error);
  EXPECT_EQ(Input::TouchCount(), 0);
}

}  // namespace
}  // namespace Engine::Testing
