// Long-press timing on both triggers, with fed mouse input through the router and frames stepped
// with chosen delta times. Steps of 0.25 s are exact in binary, so "first frame past the
// threshold" is a precise statement.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/time.h"
#include "engine/ui/widgets.h"
#include "ui/event_listener.h"
#include "ui/long_press.h"
#include "ui_test_support.h"

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr Vector2 kHold{300, 1000};
constexpr Vector2 kHoldOrClick{700, 1000};
constexpr Vector2 kOutside{50, 50};
constexpr float kStep = 0.25f;

class LongPressTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    hold = MakeImage("Hold", canvasObject, {-200, 0}, {100, 100})->AddComponent<LongPressEventTrigger>();
    Note(*hold);
    holdOrClick = MakeImage("HoldOrClick", canvasObject, {200, 0}, {100, 100})->AddComponent<LongPressOrClickEventTrigger>();
    Note(*holdOrClick);
  }

  void Note(LongPressTiming& trigger) {
    const std::string name = trigger.Owner().Name();
    trigger.onLongPress.Add([this, name] { journal.push_back(name + ".longPress"); });
    if (auto* clickable = dynamic_cast<LongPressOrClickEventTrigger*>(&trigger)) {
      clickable->onClick.Add([this, name] { journal.push_back(name + ".click"); });
    }
  }

  void ButtonFrame(Vector2 at, bool down, float dt = kStep) {
    Input::FeedMousePosition(at);
    Input::FeedMouseButton(MouseButton::Left, down);
    player->Step(dt);
  }
  void Move(Vector2 to, float dt = kStep) {
    Input::FeedMousePosition(to);
    player->Step(dt);
  }
  // Runs `frames` frames of `dt` with the input left as it is.
  void Wait(int frames, float dt = kStep) {
    for (int i = 0; i < frames; ++i) player->Step(dt);
  }

  LongPressEventTrigger* hold = nullptr;
  LongPressOrClickEventTrigger* holdOrClick = nullptr;
};

TEST_F(LongPressTest, AShortTapClicksOnlyTheClickVariantAndNeverLongPresses) {
  for (const Vector2 at : {kHold, kHoldOrClick}) {
    ButtonFrame(at, true, 0.1f);
    Wait(1, 0.1f);
    ButtonFrame(at, false, 0.1f);
    Wait(8);
  }
  EXPECT_THAT(journal, ElementsAre("HoldOrClick.click"));
  EXPECT_FALSE(holdOrClick->isPointerDown);
}

TEST_F(LongPressTest, AHoldFiresOnceInTheFirstFramePastTheDurationAndTheReleaseDoesNotClick) {
  const std::pair<LongPressTiming*, Vector2> buttons[] = {{hold, kHold}, {holdOrClick, kHoldOrClick}};
  for (const auto& [trigger, at] : buttons) {
    for (int press = 0; press < 2; ++press) {  // each new press times afresh
      ButtonFrame(at, true);  // game time of the press: t
      Wait(2);                // t + 0.5
      EXPECT_THAT(Take(journal), IsEmpty());
      Wait(1);  // t + 0.75 > 0.7
      EXPECT_THAT(Take(journal), ElementsAre(trigger->Owner().Name() + ".longPress"));
      EXPECT_TRUE(trigger->longPressTriggered);
      Wait(2);
      ButtonFrame(at, false);
      Wait(4);
      EXPECT_THAT(Take(journal), IsEmpty());
    }
  }
}

TEST_F(LongPressTest, TimingUsesGameTimeAndTheDurationMustBeExceeded) {
  struct Case {
    float timeScale;
    int framesToFire;  // after the frame of the press, with durationThreshold 0.5
  };
  const Case cases[] = {{1, 3}, {0.5f, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeScale);
    Time::SetTimeScale(c.timeScale);
    holdOrClick->durationThreshold = 0.5f;
    ButtonFrame(kHoldOrClick, true);
    Wait(c.framesToFire - 1);
    EXPECT_THAT(Take(journal), IsEmpty());
    Wait(1);
    EXPECT_THAT(Take(journal), ElementsAre("HoldOrClick.longPress"));
    ButtonFrame(kHoldOrClick, false);
  }
  Time::SetTimeScale(0);
  ButtonFrame(kHoldOrClick, true);
  Wait(20);
  EXPECT_THAT(journal, IsEmpty());
}

TEST_F(LongPressTest, SlidingOffTheButtonCancelsThePress) {
  for (const Vector2 at : {kHold, kHoldOrClick}) {
    ButtonFrame(at, true);
    Move(kOutside);
    Move(at);  // back over it while still held: no new press
    Wait(8);
    ButtonFrame(kOutside, false);
  }
  EXPECT_THAT(journal, IsEmpty());
}

TEST_F(LongPressTest, AFastReleaseStillClicksTheClickVariant) {
  ButtonFrame(kHoldOrClick, true);
  ButtonFrame(kHoldOrClick + Vector2{20, 0}, false);
  Wait(8);
  EXPECT_THAT(journal, ElementsAre("HoldOrClick.click"));
}

// A badge on the button with a click handler of its own: releasing over it sends the button up
// but no click and no exit, so only the release's own movement can end the press.
TEST_F(LongPressTest, AReleaseThatMovedFastStopsTimingWhenNoClickFollows) {
  SceneObject* badge = MakeImage("Badge", &holdOrClick->Owner(), {40, 40}, {20, 20});
  badge->AddComponent<Engine::Button>();
  ButtonFrame(kHoldOrClick, true);
  ButtonFrame(kHoldOrClick + Vector2{40, 40}, false);
  EXPECT_FALSE(holdOrClick->isPointerDown);
  Wait(8);
  EXPECT_THAT(journal, IsEmpty());
}

// A button in a list that scrolls by dragging: a slow drag of the list releases without a click
// and without leaving the button; that release ends the press rather than letting a long press
// fire after the pointer is up.
TEST_F(LongPressTest, AReleaseThatEndsADragStopsTiming) {
  SceneObject* list = MakePanel("List", canvasObject, {0, -400}, {600, 200});
  DragEventListener::Get(*list);
  auto* item = MakeImage("Item", list, {0, 0}, {100, 100})->AddComponent<LongPressOrClickEventTrigger>();
  Note(*item);
  const Vector2 at{500, 600};
  ButtonFrame(at, true, 0.1f);
  for (int i = 1; i <= 4; ++i) Move(at + Vector2{5.0f * i, 0}, 0.1f);
  ButtonFrame(at + Vector2{20, 0}, false, 0.1f);
  EXPECT_FALSE(item->isPointerDown);
  Wait(8);
  EXPECT_THAT(journal, IsEmpty());
}

}  // namespace
}  // namespace Engine::Testing
