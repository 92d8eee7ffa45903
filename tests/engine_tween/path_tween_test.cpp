// Path tweens stepped frame by frame with chosen deltas: the point along the path, waypoint
// reports and their order, pausing at a waypoint, time scales, completion, killing, "from" mode.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/tween/tween.h"
#include "engine_test_support.h"

namespace Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An L-shaped path of length 6: 1 along x, 2 up y, 3 along x.
const std::vector<Vector3> kPath = {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {4, 2, 0}};

// Time passes only through Step, which counts the frame and advances the player by a chosen delta.
// The journal ties each event to its frame, so tests can compare the whole order of events at
// once.
class PathTweenTest : public Testing::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    mover = SceneObject::Create("mover");
  }

  // A path tween of `mover` whose callbacks write "<frame>:<event>" into the journal.
  Tween Recorded(Tween tween) {
    // A test may chain its own WhenWaypointReached after this one. It replaces the callback set
    // here, so such a test has to write the waypoint note itself.
    return tween.WhenWaypointReached([this](int index) { Note("waypoint " + std::to_string(index)); })
        .WhenUpdated([this] { Note("update"); })
        .WhenCompleted([this] { Note("complete"); });
  }
  void Note(const std::string& event) { journal.push_back(std::to_string(frame) + ":" + event); }

  void Step(float dt) {
    // Counted before the player steps, so callbacks run by that step note its number. Events
    // caused between steps carry the number of the last one.
    ++frame;
    player->Step(dt);
  }
  Vector3 Position() const { return mover->GetTransform().Position(); }

  void ExpectAt(Vector3 expected) {
    const Vector3 at = Position();
    // The tolerance is needed because deltas such as 0.05 have no exact float form and their
    // errors add up over the frames.
    EXPECT_NEAR(at.x, expected.x, 1e-4f);
    EXPECT_NEAR(at.y, expected.y, 1e-4f);
    EXPECT_NEAR(at.z, expected.z, 1e-4f);
  }

  SceneObject* mover = nullptr;
  int frame = 0;
  std::vector<std::string> journal;
};

TEST_F(PathTweenTest, MovesAtConstantSpeedAndReportsEachWaypointAsItIsReached) {
  // 6 units in 0.6 s: 0.5 units per frame of 0.05 s.
  const Tween tween = Recorded(Tweens::Path(mover->GetTransform(), kPath, 0.6f));
  // One point for each frame. At 0.5 units a frame the legs end 1, 3 and 6 units along, in frames
  // 2, 6 and 12.
  const Vector3 expected[] = {{0.5f, 0, 0}, {1, 0, 0},  {1, 0.5f, 0}, {1, 1, 0},  {1, 1.5f, 0}, {1, 2, 0},
                              {1.5f, 2, 0}, {2, 2, 0}, {2.5f, 2, 0}, {3, 2, 0}, {3.5f, 2, 0}, {4, 2, 0}};
  for (const Vector3& point : expected) {
    Step(0.05f);
    SCOPED_TRACE(frame);
    ExpectAt(point);
  }
  // One frame beyond the end, to show that nothing is noted after completion.
  Step(0.05f);
  // Within a frame the waypoint comes first, then a single update, then completion. Waypoint 0 is
  // reported in the first step, not when the tween is made.
  EXPECT_THAT(journal, ElementsAre("1:waypoint 0", "1:update", "2:waypoint 1", "2:update", "3:update", "4:update",
                                   "5:update", "6:waypoint 2", "6:update", "7:update", "8:update", "9:update",
                                   "10:update", "11:update", "12:waypoint 3", "12:update", "12:complete"));
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(PathTweenTest, WaypointsPassedInOneFrameAreEachReportedOnTheirPoint) {
  std::vector<Vector3> set;
  std::vector<int> reported;
  Tweens::Path(mover, [&](Vector3 point) { set.push_back(point); }, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 0.3f)
      .WhenWaypointReached([&](int index) {
        reported.push_back(index);
        EXPECT_EQ(set.back().x, static_cast<float>(index));  // the point sits on the waypoint reported
      });
  // 0.25 s of 0.3 s is 2.5 of 3 units, so this one step reaches waypoints 0, 1 and 2.
  Step(0.25f);
  EXPECT_THAT(reported, ElementsAre(0, 1, 2));
  // The setter ran once for each of the three waypoints and once more for the point where the
  // frame ends.
  ASSERT_EQ(set.size(), 4u);
  EXPECT_NEAR(set.back().x, 2.5f, 1e-5f);
  // Far longer than the 0.05 s left; the point must stop at the last waypoint and not run past it.
  Step(1);
  EXPECT_THAT(reported, ElementsAre(0, 1, 2, 3));
  EXPECT_EQ(set.back().x, 3);
}

TEST_F(PathTweenTest, PausingAtAWaypointStopsExactlyThereUntilPlayed) {
  // Declared before it is assigned so that the callback can capture it by reference. Waypoints are
  // reported only in later steps, when the variable already holds the running tween.
  Tween tween;
  tween = Recorded(Tweens::Path(mover->GetTransform(), kPath, 0.6f)).WhenWaypointReached([&](int index) {
    Note("waypoint " + std::to_string(index));
    if (index == 1) tween.Pause();
  });
  Step(0.05f);
  // This frame would reach 1.3 units along; it stops at the waypoint 1 unit along.
  Step(0.08f);
  ExpectAt({1, 0, 0});
  EXPECT_TRUE(tween.IsPaused());
  for (int i = 0; i < 5; ++i) Step(0.05f);
  ExpectAt({1, 0, 0});
  // The frame that pauses still gives its update, at the waypoint; the five held frames give
  // nothing.
  EXPECT_THAT(journal, ElementsAre("1:waypoint 0", "1:update", "2:waypoint 1", "2:update"));
  tween.Play();
  // The 0.3 units cut off by the pause are not made up for: this frame moves 0.5 units on from the
  // waypoint.
  Step(0.05f);
  ExpectAt({1, 0.5f, 0});
  // From waypoint 1 there are 5 units left, which take 10 frames: the one above and these nine.
  for (int i = 0; i < 9; ++i) Step(0.05f);
  ExpectAt({4, 2, 0});
  EXPECT_EQ(journal.back(), std::to_string(frame) + ":complete");
}

TEST_F(PathTweenTest, PausedAtTheLastWaypointItCompletesOnlyAfterPlay) {
  int completions = 0;
  Tween tween;
  tween = Tweens::Path(mover->GetTransform(), kPath, 0.6f)
              .WhenWaypointReached([&](int index) {
                if (index == 3) tween.Pause();
              })
              .WhenCompleted([&] { ++completions; });
  // The path needs 12 frames, so the pause at its end has held for several frames by the time
  // completion is checked.
  for (int i = 0; i < 20; ++i) Step(0.05f);
  ExpectAt({4, 2, 0});
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(tween.IsActive());
  tween.Play();
  Step(0.05f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tween.IsActive());
  // One more step, to show that completion is not reported twice.
  Step(0.05f);
  EXPECT_EQ(completions, 1);
}

TEST_F(PathTweenTest, TimeScaleSetsTheSpeedAndZeroHoldsItStill) {
  const Tween tween = Recorded(Tweens::Path(mover->GetTransform(), kPath, 0.6f));
  Step(0.05f);
  // A Tween is a handle: even a const one can change the tween that is running.
  tween.WithTimeScale(0);
  for (int i = 0; i < 10; ++i) Step(0.05f);
  ExpectAt({0.5f, 0, 0});
  tween.WithTimeScale(2);
  Step(0.05f);
  ExpectAt({1, 0.5f, 0});  // 1 unit on: past waypoint 1, up the y leg
  tween.WithTimeScale(1);
  Step(0.05f);
  ExpectAt({1, 1, 0});
  // Frame 1 ran at normal speed and frames 2 to 11 at scale 0, so the doubled frame that passes
  // waypoint 1 is number 12.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "12:waypoint 1"), 1);
  EXPECT_THAT(std::count_if(journal.begin(), journal.end(),
                            [](const std::string& e) { return e.find("complete") != std::string::npos; }),
              0);
}

TEST_F(PathTweenTest, KillWithCompleteReportsTheRestAndCompletesOnceEvenIfAWaypointPauses) {
  Tween tween;
  tween = Recorded(Tweens::Path(mover->GetTransform(), kPath, 0.6f)).WhenWaypointReached([&](int index) {
    Note("waypoint " + std::to_string(index));
    // Pauses at every waypoint, including those that Kill(true) runs through, where a pause must
    // not keep the tween from completing.
    tween.Pause();
  });
  Step(0.05f);  // waypoint 0 pauses it at the start
  ExpectAt({0, 0, 0});
  tween.Kill(true);
  ExpectAt({4, 2, 0});
  // Kill runs between steps, so its events still carry frame 1. It reports the waypoints left in
  // order, then gives one update and one completion.
  EXPECT_THAT(journal, ElementsAre("1:waypoint 0", "1:update", "1:waypoint 1", "1:waypoint 2", "1:waypoint 3",
                                   "1:update", "1:complete"));
  EXPECT_FALSE(tween.IsActive());
  Step(0.05f);
  EXPECT_EQ(journal.size(), 7u);
}

TEST_F(PathTweenTest, KillWithoutCompleteLeavesThePointWhereItIs) {
  const Tween tween = Recorded(Tweens::Path(mover->GetTransform(), kPath, 0.6f));
  Step(0.05f);
  tween.Kill();
  Step(0.05f);
  ExpectAt({0.5f, 0, 0});
  EXPECT_THAT(journal, ElementsAre("1:waypoint 0", "1:update"));
}

TEST_F(PathTweenTest, FromModeRunsThePathBackwards) {
  Recorded(Tweens::Path(mover->GetTransform(), kPath, 0.6f)).AsFrom();
  ExpectAt({4, 2, 0});  // at once
  // Seven frames are 3.5 units back from the end: 3 along x to (1, 2), then 0.5 down to (1, 1.5).
  for (int i = 0; i < 7; ++i) Step(0.05f);
  ExpectAt({1, 1.5f, 0});
  for (int i = 0; i < 5; ++i) Step(0.05f);
  ExpectAt({0, 0, 0});
  std::vector<std::string> waypoints;
  for (const std::string& event : journal) {
    if (event.find("waypoint") != std::string::npos) waypoints.push_back(event);
  }
  // Waypoints keep their indices from the path, so they count down here. Measured from the end
  // they lie at 0, 3, 5 and 6 units, reached in frames 1, 6, 10 and 12.
  EXPECT_THAT(waypoints, ElementsAre("1:waypoint 3", "6:waypoint 2", "10:waypoint 1", "12:waypoint 0"));
}

TEST_F(PathTweenTest, AnEasedPathHeldAtAWaypointGoesOnFromTheWaypointsTime) {
  // Two units along x in 1 s with a quadratic start: waypoint 1 (half the way) is reached at
  // progress sqrt(0.5). The frame to 0.8 s passes it; held there, the next 0.1 s ends at
  // progress sqrt(0.5) + 0.1.
  Tween tween;
  tween = Tweens::Path(mover->GetTransform(), {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 1)
              .WithEasing(Easing::QuadIn)
              .WhenWaypointReached([&](int index) {
                if (index == 1) tween.Pause();
              });
  // At 0.7 s the eased point is at 2 * 0.49 = 0.98, just short of waypoint 1. At 0.8 s it would be
  // at 1.28, but the pause holds it at 1.
  for (int i = 0; i < 8; ++i) Step(0.1f);
  ExpectAt({1, 0, 0});
  tween.Play();
  Step(0.1f);
  const double progress = std::sqrt(0.5) + 0.1;
  // About 1.303. Going on from 0.8 s instead would give 2 * 0.81 = 1.62, so the two cases are easy
  // to tell apart.
  EXPECT_NEAR(Position().x, 2 * progress * progress, 1e-4);
}

TEST_F(PathTweenTest, SpeedPlanarAndSinglePointPaths) {
  // Speed: 6 units at 3 per second take 2 s.
  int completedIn = 0;
  Tweens::PathAtSpeed(mover->GetTransform(), kPath, 3).WhenCompleted([&] { completedIn = frame; });
  // Planar: the transform keeps its depth.
  SceneObject* flat = SceneObject::Create("flat");
  flat->GetTransform().SetPosition({0, 0, 7});
  // Naming the vector's type selects the planar overload, whose points have no z to write.
  Tweens::Path(flat->GetTransform(), std::vector<Vector2>{{0, 0}, {2, 2}}, 1);
  // One waypoint: reported at the start, held until the duration is over.
  std::vector<int> single;
  int singleCompletedIn = 0;
  // A path that feeds a setter may have no owning object; the null here is accepted, whereas a
  // null setter is refused in the next test.
  Tweens::Path(nullptr, [](Vector3) {}, {{5, 5, 5}}, 0.5f)
      .WhenWaypointReached([&](int index) { single.push_back(index); })
      .WhenCompleted([&] { singleCompletedIn = frame; });
  // 45 frames are 2.25 s, enough for the longest of the three tweens. At 0.05 s a frame, 2 s end
  // in frame 40 and 0.5 s in frame 10.
  for (int i = 0; i < 45; ++i) Step(0.05f);
  EXPECT_EQ(completedIn, 40);
  EXPECT_EQ(flat->GetTransform().Position().z, 7);
  EXPECT_EQ(flat->GetTransform().Position().x, 2);
  EXPECT_THAT(single, ElementsAre(0));
  EXPECT_EQ(singleCompletedIn, 10);
}

TEST_F(PathTweenTest, DestroyedTargetEndsThePathSilentlyAndBadArgumentsAreRefused) {
  const Tween tween = Recorded(Tweens::Path(mover->GetTransform(), kPath, 0.6f));
  Step(0.05f);
  SceneObject::Destroy(mover);
  // The step after the destruction ends the tween with neither an update nor a completion.
  Step(0.05f);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_THAT(journal, ElementsAre("1:waypoint 0", "1:update"));

  // The mover is gone, so the refused calls get a live object, which leaves the bad argument as
  // the only cause of the exception.
  SceneObject* other = SceneObject::Create("other");
  EXPECT_THROW(Tweens::Path(other->GetTransform(), std::vector<Vector3>{}, 1), std::invalid_argument);
  EXPECT_THROW(Tweens::Path(other, nullptr, kPath, 1), std::invalid_argument);
  EXPECT_THROW(Tweens::PathAtSpeed(other->GetTransform(), kPath, 0), std::invalid_argument);
}

}  // namespace
}  // namespace Engine
