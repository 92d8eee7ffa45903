// Tweens driven by a player stepped frame by frame: timing, "from" mode, time scales, pausing,
// killing, destroyed targets and re-entrant callbacks.
#include "engine/tween/tween.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine_test_support.h"

namespace Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;

class TweenTest : public Testing::PlayerTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, so the target is made within the player that the tests step.
    PlayerTest::SetUp();
    target = SceneObject::Create("target");
  }

  // A tween of `value` on `target`, with a linear curve so that values are easy to predict.
  Tween ValueTween(float end, float duration, float* property = nullptr) {
    // Both lambdas copy this pointer, so the tween reads and writes storage that the caller owns.
    // That storage has to stay alive for as long as frames are stepped with the tween active.
    float* tweened = property ? property : &value;
    return Tweens::Value(
               target, [tweened] { return *tweened; }, [tweened](float v) { *tweened = v; }, end, duration)
        .WithEasing(Easing::Linear);
  }

  // Steps `frames` frames of `dt` and returns `value` after each.
  std::vector<float> StepAndRecord(int frames, float dt) {
    // Element 0 is the value after the first step; the starting value is not recorded.
    std::vector<float> values;
    for (int i = 0; i < frames; ++i) {
      player->Step(dt);
      values.push_back(value);
    }
    return values;
  }

  SceneObject* target = nullptr;
  float value = 0;
  // Outlives the player, whose end still sends recorders their last callbacks.
  std::vector<std::string> journal;
};

TEST_F(TweenTest, CompletesInTheExpectedUpdateExactlyAtTheEnd) {
  struct Case {
    float duration;
    float dt;
    int completingUpdate;
  };
  // 0.1f three times falls just short of 0.3f; 0.2 s frames overshoot 0.5 s in the third.
  const Case cases[] = {{0.5f, 0.1f, 5}, {0.3f, 0.1f, 3}, {1.0f, 1 / 60.0f, 60}, {0.5f, 0.2f, 3}, {0.7f, 0.7f, 1}};
  // The cases share one player and one `value`, which works because each tween has finished before
  // the next is made. With 0.2 s frames the elapsed time runs 0.2, 0.4, 0.6, so 0.5 s is first
  // reached in update 3.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.duration << " s at " << c.dt);
    value = 0;
    int completions = 0;
    int completedIn = 0;
    const Tween tween = ValueTween(1.0f / 3, c.duration).WhenCompleted([&] { ++completions; });
    // Two updates beyond the expected one would expose a late completion or a second one.
    for (int update = 1; update <= c.completingUpdate + 2; ++update) {
      player->Step(c.dt);
      if (completions == 1 && completedIn == 0) completedIn = update;
    }
    EXPECT_EQ(completedIn, c.completingUpdate);
    EXPECT_EQ(completions, 1);
    // Exact equality is intended: the last update has to write the end value as given, without
    // interpolation error.
    EXPECT_EQ(value, 1.0f / 3);
    EXPECT_FALSE(tween.IsActive());
  }
}

TEST_F(TweenTest, MovesAlongTheCurveEachFrame) {
  // QuadOut is 1 - (1 - t)^2, so the first frame, at t = 0.1 / 0.5 = 0.2, gives 1 - 0.64 = 0.36.
  Tweens::Value(target, [&] { return value; }, [&](float v) { value = v; }, 1, 0.5f);  // default: QuadOut
  EXPECT_THAT(StepAndRecord(5, 0.1f), Pointwise(FloatNear(1e-5f), {0.36f, 0.64f, 0.84f, 0.96f, 1.0f}));
}

// The tweens were used before any input was fed, yet the frame's input is ready when they advance:
// input comes first in every frame whichever module a run used first.
TEST_F(TweenTest, AdvancesAfterTheFramesInputEvenWhenUsedBeforeAnyInput) {
  std::vector<bool> heldWhenApplied;
  // The setter serves as a probe that samples the button at the moment the tween advances. The
  // duration of 10 s keeps it running through all three frames.
  Tweens::Value(
      target, [] { return 0.0f; }, [&](float) { heldWhenApplied.push_back(Input::GetMouseButton(MouseButton::Left)); }, 1,
      10);
  player->Step(0.1f);  // nothing fed yet
  Input::FeedMouseButton(MouseButton::Left, true);
  player->Step(0.1f);
  Input::FeedMouseButton(MouseButton::Left, false);
  player->Step(0.1f);
  // If the tweens advanced ahead of the input, each change would show one frame late and the list
  // would read false, false, true.
  EXPECT_THAT(heldWhenApplied, ElementsAre(false, true, false));
}

TEST_F(TweenTest, StartsInTheFrameAfterTheOneItWasMadeIn) {
  // One made by a component's update, one by a frame hook, which runs after the tweens advanced.
  float fromHook = 0;
  player->AddFrameHook(FrameHook::FrameStart, [&] {
    // The frame check makes the hook create a single tween; otherwise each frame would add another
    // one writing to the same float.
    if (Time::FrameCount() == 1) ValueTween(1, 1, &fromHook);
  });
  auto* maker = target->AddComponent<Testing::Recorder>(journal, "maker");
  maker->On("OnUpdate", [&] {
    if (Time::FrameCount() == 1) ValueTween(1, 1);
  });
  player->Step(0.1f);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(fromHook, 0);
  // This step differs from the first so that the result tells which frames counted: 0.25 means
  // only this one, while 0.35 would mean that the creating frame counted too.
  player->Step(0.25f);  // the first advance is by this frame's time
  EXPECT_FLOAT_EQ(value, 0.25f);
  EXPECT_FLOAT_EQ(fromHook, 0.25f);
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstUpdateNotBefore) {
  int completions = 0;
  // Nothing runs at creation even with no duration, which leaves time to chain the completion
  // callback before the first update.
  ValueTween(2, 0).WhenCompleted([&] { ++completions; });
  EXPECT_EQ(value, 0);
  player->Step(0.1f);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ToModeReadsItsStartWhenItStartsAfterTheDelay) {
  // After two frames the delay is just used up and progress is 0, so the 0.5 set meanwhile is read
  // as the start. The next frame is halfway from 0.5 to 1, at 0.75.
  ValueTween(1, 0.2f).WithDelay(0.2f);
  player->Step(0.1f);
  value = 0.5f;  // changed before the tween starts
  EXPECT_THAT(StepAndRecord(3, 0.1f), Pointwise(FloatNear(1e-5f), {0.5f, 0.75f, 1.0f}));
}

TEST_F(TweenTest, FromModeJumpsToTheGivenValueAndReturnsToTheCurrentOne) {
  float alpha = 0.8f;
  // AsFrom takes the current 0.8 as the end and applies the given 0 at once, before any frame is
  // stepped.
  Tweens::Alpha(target, [&] { return alpha; }, [&](float a) { alpha = a; }, 0, 0.5f).AsFrom();
  EXPECT_EQ(alpha, 0);
  player->Step(0.25f);
  EXPECT_FLOAT_EQ(alpha, 0.8f * 0.75f);  // QuadOut at one half
  player->Step(0.25f);
  EXPECT_EQ(alpha, 0.8f);
}

TEST_F(TweenTest, ScaleFromZeroWithBackOutOvershootsAndSettlesOnTheOriginalScale) {
  Transform& transform = target->GetTransform();
  transform.SetLocalScale({2, 3, 1});
  Tweens::Scale(transform, 0, 0.5f).AsFrom().WithEasing(Easing::BackOut);
  EXPECT_EQ(transform.LocalScale(), (Vector3{0, 0, 0}));
  float largestX = 0;
  for (int i = 0; i < 5; ++i) {
    player->Step(0.1f);
    // The overshoot is gone by the last frame, so the maximum is tracked over all frames. BackOut
    // peaks here at t = 0.6 with about 1.10, which puts x near 2.2.
    largestX = std::max(largestX, transform.LocalScale().x);
  }
  EXPECT_GT(largestX, 2.0f);
  EXPECT_EQ(transform.LocalScale(), (Vector3{2, 3, 1}));
}

TEST_F(TweenTest, AlphaStaysWithinZeroAndOneThroughAnOvershoot) {
  float alpha = 0;
  std::vector<float> seen;
  Tweens::Alpha(target, [&] { return alpha; }, [&](float a) { seen.push_back(alpha = a); }, 1, 0.5f)
      .WithEasing(Easing::BackOut);
  for (int i = 0; i < 5; ++i) player->Step(0.1f);
  // Unclamped, BackOut would give about 1.03, 1.10 and 1.05 in frames two to four; the setter has
  // to receive 1 instead.
  EXPECT_THAT(seen, ElementsAre(FloatNear(0.7058f, 1e-4f), 1, 1, 1, 1));
}

TEST_F(TweenTest, TimeScales) {
  float unscaled = 0;
  float doubled = 0;
  ValueTween(1, 1);
  ValueTween(1, 1, &unscaled).WithUnscaledTime();
  ValueTween(1, 1, &doubled).WithTimeScale(2);

  player->Step(0.1f);
  EXPECT_FLOAT_EQ(value, 0.1f);
  EXPECT_FLOAT_EQ(doubled, 0.2f);
  // A tween's own scale multiplies the global one, so the doubled tween stands still as well: 2 x
  // 0 = 0. Only the unscaled tween keeps advancing, to 3 x 0.1.
  Time::SetTimeScale(0);
  player->Step(0.1f);
  player->Step(0.1f);
  EXPECT_FLOAT_EQ(value, 0.1f);
  EXPECT_FLOAT_EQ(doubled, 0.2f);
  EXPECT_FLOAT_EQ(unscaled, 0.3f);
  Time::SetTimeScale(1);
  // Frames spent at scale 0 are not caught up afterwards: the value goes from 0.1 to 0.2.
  player->Step(0.1f);
  EXPECT_FLOAT_EQ(value, 0.2f);
}

TEST_F(TweenTest, PausedTweenHoldsStillAndResumesWhereItWas) {
  int updates = 0;
  const Tween tween = ValueTween(1, 0.4f).WhenUpdated([&] { ++updates; });
  player->Step(0.1f);
  tween.Pause();
  EXPECT_TRUE(tween.IsPaused());
  EXPECT_TRUE(tween.IsActive());
  // A paused tween stays active but gets neither time nor update callbacks, so `updates` remains 1
  // through these two frames.
  player->Step(0.1f);
  player->Step(0.1f);
  EXPECT_FLOAT_EQ(value, 0.25f);
  EXPECT_EQ(updates, 1);
  tween.Play();
  EXPECT_THAT(StepAndRecord(3, 0.1f), Pointwise(FloatNear(1e-5f), {0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(updates, 4);
}

TEST_F(TweenTest, KillAllEndsOnlyTheTargetsTweensOptionallyAtTheirEnd) {
  SceneObject* other = SceneObject::Create("other");
  float otherValue = 0;
  // This tween is the control: it is made once and has to survive both KillAll calls, reaching 0.4
  // after the four steps of the loop.
  Tweens::Value(other, [&] { return otherValue; }, [&](float v) { otherValue = v; }, 1, 1).WithEasing(Easing::Linear);

  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete ? "completing" : "not completing");
    value = 0;
    float second = 0;
    int completions = 0;
    ValueTween(1, 1).WhenCompleted([&] { ++completions; });
    ValueTween(-1, 1, &second).WhenCompleted([&] { ++completions; });
    player->Step(0.1f);

    EXPECT_EQ(Tweens::KillAll(target, complete), 2);
    EXPECT_EQ(Tweens::ActiveCount(target), 0);
    EXPECT_EQ(value, complete ? 1 : 0.1f);
    EXPECT_EQ(second, complete ? -1 : -0.1f);
    EXPECT_EQ(completions, complete ? 2 : 0);
    // A further frame shows that the killed tweens neither advance nor complete again.
    player->Step(0.1f);
    EXPECT_EQ(completions, complete ? 2 : 0);
  }
  EXPECT_EQ(Tweens::ActiveCount(other), 1);
  EXPECT_FLOAT_EQ(otherValue, 0.4f);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensWithoutTouchingThem) {
  Transform& transform = target->GetTransform();
  int calls = 0;
  const Tween scale = Tweens::Scale(transform, 2, 1).WhenCompleted([&] { ++calls; });
  const Tween paused = ValueTween(1, 1).WhenUpdated([&] { ++calls; });
  // Pausing before the first step keeps `calls` at 0 up to the destruction, and also covers a
  // tween that is not being advanced when its target goes.
  paused.Pause();
  player->Step(0.1f);

  SceneObject::Destroy(target);
  scale.Kill(true);  // nothing to complete on a destroyed target
  // The object's memory goes at the end of the first frame; the sanitizer build catches a touch
  // in the second.
  player->Step(0.1f);
  // One whole second would carry the scale tween past its end, so a surviving tween would report
  // completion here.
  player->Step(1);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(scale.IsActive());
  EXPECT_FALSE(paused.IsActive());
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensDuringTheUpdate) {
  float earlier = 0;
  float later = 0;
  float made = 0;
  int earlierCompletions = 0;
  Tween madeTween;
  const Tween earlierTween = ValueTween(1, 1, &earlier).WhenCompleted([&] { ++earlierCompletions; });
  // Creation order matters, because tweens advance in that order: `earlier` has already moved in
  // this pass when the killer completes, while `later` is still waiting.
  Tween killer = ValueTween(1, 0.1f);
  const Tween laterTween = ValueTween(1, 1, &later);
  killer.WhenCompleted([&] {
    earlierTween.Kill(true);
    killer.Kill(true);  // already completing: no second run
    laterTween.Kill();
    // This adds a tween while the pass over the tweens is still running.
    madeTween = ValueTween(1, 1, &made);
  });

  player->Step(0.1f);
  EXPECT_EQ(earlier, 1);
  EXPECT_EQ(earlierCompletions, 1);
  EXPECT_EQ(later, 0);  // killed before its turn in the same pass
  EXPECT_EQ(made, 0);   // starts next frame
  player->Step(0.1f);
  EXPECT_FLOAT_EQ(made, 0.1f);
  EXPECT_EQ(earlierCompletions, 1);
  EXPECT_TRUE(madeTween.IsActive());
}

TEST_F(TweenTest, KillFromTheLastUpdateCallbackPreventsCompletion) {
  int completions = 0;
  Tween tween;
  // The lambda captures the handle by reference and runs only during a step, when the assignment
  // is done. One 0.1 s frame is both first and last update, so the kill falls between the final
  // setter call and the completion.
  tween = ValueTween(1, 0.1f).WhenUpdated([&] { tween.Kill(); }).WhenCompleted([&] { ++completions; });
  player->Step(0.1f);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, ThrowingSetterIsLoggedAndEndsOnlyItsTween) {
  Testing::LogCapture log;
  const Tween failing =
      Tweens::Value(target, [] { return 0.0f; }, [](float) { throw std::runtime_error("setter broke"); }, 1, 1);
  // Made after the failing tween, it advances later in the same pass; reaching 0.2 shows that the
  // exception did not cut the pass short.
  ValueTween(1, 1);
  player->Step(0.1f);
  player->Step(0.1f);
  EXPECT_FALSE(failing.IsActive());
  EXPECT_FLOAT_EQ(value, 0.2f);
  // One line after two frames means that the setter was not called again after it threw. The
  // assertion guards the indexing below.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].first, LogType::Exception);
  EXPECT_THAT(log.Lines()[0].second, ::testing::HasSubstr("setter broke"));
}

TEST_F(TweenTest, TweensEndWithThePlayerWithoutCallbacks) {
  auto captured = std::make_shared<int>(0);
  int completions = 0;
  // `captured` is copied into the callback, so its use count tells whether the callback still
  // exists; dropping back to 1 proves that it was destroyed with the player.
  const Tween tween = ValueTween(1, 1).WhenCompleted([&, captured] { ++completions; });
  player->Step(0.1f);
  player.reset();
  EXPECT_EQ(captured.use_count(), 1);
  EXPECT_EQ(completions, 0);
  // The handle can still be queried once the player is gone, whereas making a tween throws.
  EXPECT_FALSE(tween.IsActive());
  EXPECT_THROW(Tweens::Value(nullptr, [] { return 0.0f; }, [](float) {}, 1, 1), std::logic_error);
}

}  // namespace
}  // namespace Engine
