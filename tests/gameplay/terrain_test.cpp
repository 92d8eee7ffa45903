// The terrain of a level built from a map template document, stepped frame by frame: its set-up,
// the path with each waypoint type, keeping the main player on the map, and the point queries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "gameplay/terrain_component.h"
#include "gameplay_test_support.h"
#include "shell/managers.h"
#include "terrain_support.h"

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Builds a level from a template document, plays its path and checks positions, pauses and the
// order of callbacks after a counted number of frames. MakeLevel comes first in most tests: it
// fills the fixture's pointers, hooks the callbacks that write to the shared event list and runs
// one frame before the path plays. Tests clear that list between phases to look at new events
// alone. A frame of 0.25 s is exact in binary, so frame counts turn into exact times: 12 frames
// are 3 s.
constexpr float kFrame = 0.25f;

Vector2 WorldXY(const SceneObject& object) {
  const Vector3 position = object.GetTransform().Position();
  return {position.x, position.y};
}

class TerrainTest : public GameplayTest {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    Screen::SetResolution(1080, 1920);
    Veltra::Mgr::Task = Veltra::BaseMgr<Veltra::CTaskMgr>::Create();
  }

  // Builds the level and runs its first frame.
  void MakeLevel(float pathSeconds = 3) {
    level = Build(LevelDocument(pathSeconds));
    terrain = level->GetComponent<TerrainComponent>();
    // ASSERT_NE returns from MakeLevel only, not from the test that called it, and needs a
    // function returning void.
    ASSERT_NE(terrain, nullptr);
    path = level->FindDescendant("@Path");
    terrain->onStartWaypoint = [this](int index) { events.push_back("start " + std::to_string(index)); };
    terrain->onArriveWaypoint = [this](int index) {
      // Reads the pause state during the callback, so the text shows whether the path had already
      // stopped when the arrival was told.
      events.push_back("arrive " + std::to_string(index) + (terrain->PathIsPause() ? " paused" : ""));
    };
    terrain->onWaypointComplete = [this] { events.push_back("complete"); };
    // The path is not playing yet, so this frame leaves it at its first waypoint.
    player->Step(kFrame);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) player->Step(kFrame);
  }
  // Steps until `done` holds (at most `limit` frames); returns how many frames it took.
  template <class Done>
  int FramesUntil(Done done, int limit = 100) {
    int frames = 0;
    // The condition is tested before each step: if it already holds the result is 0, and a result
    // equal to `limit` can mean that it never held. Callers should compare with a bound below the
    // limit.
    while (!done() && frames < limit) {
      player->Step(kFrame);
      ++frames;
    }
    return frames;
  }
  float PathY() const { return WorldXY(*path).y; }

  // Type 0 lets the path run on, type 1 stops it until PathContinue, and type 2 stops it for `arg`
  // seconds, or until PathContinue when `arg` is 0.
  static PathWaypointData Waypoint(int index, int type, float arg = 0) {
    PathWaypointData waypoint(index);
    waypoint.Type = type;
    waypoint.Arg = arg;
    return waypoint;
  }

  // MakeLevel sets these three pointers. They belong to the scene, so they must not be used once
  // the level is destroyed.
  SceneObject* level = nullptr;
  SceneObject* path = nullptr;
  TerrainComponent* terrain = nullptr;
  std::vector<std::string> events;
};

// [SECTION] Set-up and map control

TEST_F(TerrainTest, CreationFindsTheMapsPartsAndGivesFlyersAMapWithoutObstacles) {
  MakeLevel();
  EXPECT_EQ(&terrain->NavMap()->Owner(), level->FindDescendant("@NavMap"));
  ASSERT_NE(terrain->NavMapNoObstacle(), nullptr);
  EXPECT_EQ(terrain->NavMapNoObstacle()->Owner().Parent(), level) << "the copy is re-parented under the terrain";
  EXPECT_EQ(terrain->TweenPath(), path->GetComponent<TweenPathComponent>());
  EXPECT_EQ(terrain->Gate.Get(), level->FindDescendant("@Gate"));
  EXPECT_EQ(terrain->Camera.Get(), level->FindDescendant("Camera")->GetComponent<Camera>());
  EXPECT_FALSE(level->FindDescendant("@Gate/Sign/Label")->ActiveFlag()) << "the level label starts hidden";
  EXPECT_FALSE(terrain->PathIsComplete());
  EXPECT_FALSE(terrain->PathIsPause());

  EXPECT_FALSE(terrain->NavMap()->Map().IsValid({3, 3})) << "walkers keep the rock";
  EXPECT_TRUE(terrain->NavMapNoObstacle()->Map().IsValid({3, 3})) << "flyers do not see it";
  // The template gives the mask as 256, which is bit 8, the rock's layer; zero here shows that the
  // set-up cleared it.
  EXPECT_EQ(terrain->NavMap()->ObstacleMask(), 0u) << "the walking map's mask is emptied after it gathered its obstacles";
}

TEST_F(TerrainTest, TheCameraShowsElevenAndAQuarterUnitsAcrossOnEveryScreen) {
  struct Case {
    int width, height;
    float orthographicSize;
  };
  // The half height is 11.25 * height / width / 2: for 1080x2400 that is 11.25 * 2.2222 / 2 =
  // 12.5, and for 1536x2048 it is 11.25 * 1.3333 / 2 = 7.5.
  for (const Case c : {Case{1080, 1920, 10}, Case{1080, 2400, 12.5f}, Case{1536, 2048, 7.5f}}) {
    // The resolution has to be set before the level is built, because the camera is fitted to it
    // during the set-up and first frame.
    Screen::SetResolution(c.width, c.height);
    MakeLevel();
    EXPECT_NEAR(terrain->Camera->OrthographicSize(), c.orthographicSize, 1e-4f) << c.width << "x" << c.height;
    EXPECT_NEAR(terrain->topRight.x - terrain->bottonLeft.x, 11.25f, 1e-4f);
    // The camera sits at the origin, so the view's top and bottom are plus and minus the half
    // height.
    EXPECT_NEAR(terrain->topRight.y, c.orthographicSize, 1e-4f);
    EXPECT_NEAR(terrain->bottonLeft.y, -c.orthographicSize, 1e-4f);
    SceneObject::Destroy(level);
  }
}

TEST_F(TerrainTest, ATemplateWithoutAPartFailsCreationNamingIt) {
  for (const char* part : {"@NavMap", "@Path", "@Gate", "@Obstacle", "Camera"}) {
    LogCapture log;
    SceneObject* broken = Build(LevelDocument(3, part));
    std::vector<std::string> failures;
    for (const auto& [type, message] : log.Lines()) {
      // Other log lines are ignored here; exactly one exception has to be reported for each part
      // left out.
      if (type == LogType::Exception) failures.push_back(message);
    }
    ASSERT_EQ(failures.size(), 1u) << part;
    // Comparing with a std::string compares the text, where two char pointers would compare
    // addresses. The camera's message is matched in lower case, the others by the object's name.
    EXPECT_THAT(failures[0], HasSubstr(part == std::string("Camera") ? "camera" : part));
    SceneObject::Destroy(broken);
  }
}

// The engine still gives a component whose creation threw its frames: such a terrain keeps still,
// leaving its camera as the template made it and logging nothing beyond its creation's error.
TEST_F(TerrainTest, ATerrainWhoseSetUpFailedDoesNothingInItsFrames) {
  // The camera is not among the parts left out, because its size is what the test compares before
  // and after the frames.
  for (const char* part : {"@NavMap", "@Path", "@Gate", "@Obstacle", "Label"}) {
    LogCapture log;
    SceneObject* broken = Build(LevelDocument(3, part));
    const Camera& camera = *broken->FindDescendant("Camera")->GetComponent<Camera>();
    const float templateSize = camera.OrthographicSize();
    // If the template's size were already 10, the comparison after the frames could not tell a
    // fitted camera from an untouched one.
    ASSERT_NE(templateSize, 10) << "a fitted camera would show 10 half-height units here";
    Frames(3);
    EXPECT_EQ(log.Lines().size(), 1u) << part << ": only the creation's error";
    EXPECT_FALSE(broken->GetComponent<TerrainComponent>()->IsSetUp()) << part;
    EXPECT_EQ(camera.OrthographicSize(), templateSize) << part << ": the camera is not fitted";
    SceneObject::Destroy(broken);
    Frames(1);
  }
}

TEST_F(TerrainTest, GateLabelAndObstacleControls) {
  MakeLevel();
  SceneObject* open = level->FindDescendant("@Gate/GateOpen");
  SceneObject* close = level->FindDescendant("@Gate/GateClose");
  terrain->SetGate(true);
  EXPECT_TRUE(open->ActiveFlag());
  EXPECT_FALSE(close->ActiveFlag());
  terrain->SetGate(false);
  EXPECT_FALSE(open->ActiveFlag());
  EXPECT_TRUE(close->ActiveFlag());

  terrain->SetLvNo(12);
  SceneObject* label = level->FindDescendant("@Gate/Sign/Label");
  EXPECT_EQ(label->GetComponent<TextLabel>()->Text(), "12");
  EXPECT_FALSE(label->ActiveFlag()) << "setting the number does not show it";

  SceneObject* obstacles = level->FindDescendant("@Obstacle");
  terrain->SetObstacleEnabled(false);
  EXPECT_FALSE(obstacles->ActiveFlag());
  terrain->SetObstacleEnabled(true);
  EXPECT_TRUE(obstacles->ActiveFlag());
  SceneObject::Destroy(obstacles);
  // No expectation follows: the call only has to return once its object is destroyed.
  terrain->SetObstacleEnabled(false);  // nothing left to switch
}

// [SECTION] Path following

TEST_F(TerrainTest, EachWaypointTypeBehavesOnArrivalFrameByFrame) {
  MakeLevel();  // 2 units a second: half a unit a frame, a waypoint every 4 frames
  // One entry fewer than the path's waypoints: the last waypoint has no behaviour.
  terrain->pathWaypointDataList = std::vector{Waypoint(0, 0), Waypoint(1, 1), Waypoint(2, 2, 3)};
  Frames(3);
  EXPECT_FLOAT_EQ(PathY(), 0) << "the path waits for PathPlay";
  EXPECT_TRUE(events.empty());

  terrain->PathPlay();
  // The start is told inside PathPlay itself, before any frame runs.
  EXPECT_THAT(events, ElementsAre("start 0"));
  Frames(1);
  EXPECT_THAT(events, ElementsAre("start 0", "arrive 0"));
  // The first frame both reports waypoint 0 and moves on by half a unit.
  EXPECT_FLOAT_EQ(PathY(), 0.5f);

  // Type 1: paused exactly on the waypoint, before the arrival is told, until the script continues.
  Frames(3);
  EXPECT_THAT(events, ElementsAre("start 0", "arrive 0", "arrive 1 paused"));
  EXPECT_FLOAT_EQ(PathY(), 2);
  // Five seconds pass, so this stop does not end with time.
  Frames(20);
  EXPECT_FLOAT_EQ(PathY(), 2);
  EXPECT_TRUE(terrain->PathIsPause());
  events.clear();
  terrain->PathContinue();
  EXPECT_FALSE(terrain->PathIsPause());
  // The start carries the index of the waypoint being left, not of the one ahead.
  EXPECT_THAT(events, ElementsAre("start 1"));

  // Type 2 with 3 seconds: paused, then continued by itself 3 seconds of game time later.
  Frames(4);
  EXPECT_THAT(events, ElementsAre("start 1", "arrive 2 paused"));
  EXPECT_FLOAT_EQ(PathY(), 4);
  // The wait counts from the arrival, so its 3 s are the next 12 frames: after 11 it must still
  // hold, and the twelfth ends it.
  Frames(11);  // 2.75 s
  EXPECT_TRUE(terrain->PathIsPause());
  EXPECT_FLOAT_EQ(PathY(), 4);
  Frames(1);  // 3 s
  EXPECT_FALSE(terrain->PathIsPause());
  EXPECT_THAT(events, ElementsAre("start 1", "arrive 2 paused", "start 2"));

  // The last waypoint, beyond the list: only the arrival, then the completion.
  events.clear();
  const int frames = FramesUntil([&] { return terrain->PathIsComplete(); });
  // The last 2 units take four frames, which leaves one to spare. As the bound is far below the
  // limit of 100, a path that never completes fails here too.
  EXPECT_LE(frames, 5);
  EXPECT_THAT(events, ElementsAre("arrive 3", "complete"));
  EXPECT_FLOAT_EQ(PathY(), 6);

  // Continuing a completed path tells the script but moves nothing.
  events.clear();
  terrain->PathContinue();
  Frames(4);
  EXPECT_THAT(events, ElementsAre("start 3"));
  EXPECT_FALSE(terrain->PathIsPause());
  EXPECT_TRUE(terrain->PathIsComplete());
  EXPECT_FLOAT_EQ(PathY(), 6);
}

TEST_F(TerrainTest, APathPlayedInTheFrameItsMapIsMadeStillReportsItsFirstWaypoint) {
  // MakeLevel is not used because it would run a frame before PathPlay. The first waypoint must be
  // reported even though nothing has been stepped yet.
  level = Build(LevelDocument());
  terrain = level->GetComponent<TerrainComponent>();
  terrain->pathWaypointDataList = std::vector{Waypoint(0, 1)};
  terrain->onArriveWaypoint = [this](int index) { events.push_back("arrive " + std::to_string(index)); };
  terrain->PathPlay();
  // Half of the 11.25 units across, available before the first frame.
  EXPECT_NEAR(terrain->topRight.x, 5.625f, 1e-4f) << "the camera is fitted for the queries too";
  player->Step(kFrame);
  EXPECT_THAT(events, ElementsAre("arrive 0"));
  EXPECT_TRUE(terrain->PathIsPause());
}

TEST_F(TerrainTest, AWaitOfNoSecondsStaysPaused) {
  MakeLevel();
  terrain->pathWaypointDataList = std::vector{Waypoint(0, 0), Waypoint(1, 2, 0)};
  terrain->PathPlay();
  Frames(4);
  EXPECT_THAT(events, ElementsAre("start 0", "arrive 0", "arrive 1 paused"));
  // Ten seconds without a continuation: a wait of 0 means no timer, not one that ends at once.
  Frames(40);
  EXPECT_TRUE(terrain->PathIsPause());
  EXPECT_FLOAT_EQ(PathY(), 2);
}

TEST_F(TerrainTest, ContinuingDuringATimedWaitCancelsTheTimedContinuation) {
  // Six units in 30 s is 0.2 units a second, so the next waypoint is 10 s away. The whole test
  // plays about 5.5 s, and no other arrival can add events.
  MakeLevel(30);  // slow: the next waypoint is far off
  terrain->pathWaypointDataList = std::vector{Waypoint(0, 2, 3)};
  terrain->PathPlay();
  Frames(1);
  EXPECT_THAT(events, ElementsAre("start 0", "arrive 0 paused"));
  Frames(4);  // 1 s into the wait
  terrain->PathContinue();
  EXPECT_FALSE(terrain->PathIsPause());
  Frames(1);
  EXPECT_GT(PathY(), 0) << "it moves at once";
  // The script pauses again; the wait it cut short must not continue the path at its end.
  terrain->PathPause();
  events.clear();
  // The cut wait had run for 1.25 s, so its end would have come 1.75 s on, in the seventh of these
  // 16 frames.
  Frames(16);  // past the 3 s of the original wait
  EXPECT_TRUE(terrain->PathIsPause());
  EXPECT_TRUE(events.empty());
}

TEST_F(TerrainTest, ALevelDestroyedDuringATimedWaitIsNeverContinued) {
  MakeLevel();
  terrain->pathWaypointDataList = std::vector{Waypoint(0, 2, 1)};
  terrain->PathPlay();
  Frames(2);
  ASSERT_TRUE(terrain->PathIsPause());
  events.clear();
  bool continued = false;
  // Replaced only now, as PathPlay has already told its own start and would have set the flag. The
  // flag is captured by reference and outlives the frames below.
  terrain->onStartWaypoint = [&continued](int) { continued = true; };
  // These bring the 1 s wait to 0.75 s, so the level is destroyed one frame before its end, and
  // the 8 frames after that run well past it.
  Frames(2);  // the wait is not over yet
  SceneObject::Destroy(level);
  Frames(8);
  EXPECT_FALSE(continued);
}

TEST_F(TerrainTest, PlaySpeedScalesThePath) {
  MakeLevel();
  terrain->PlaySpeed = 2;
  terrain->PathPlay();
  // Twice 2 units a second is one unit a frame. No waypoint data is set, so nothing but the later
  // PathPause stops the path.
  Frames(2);
  EXPECT_FLOAT_EQ(PathY(), 2);
  terrain->PathPause();
  EXPECT_TRUE(terrain->PathIsPause());
  Frames(2);
  EXPECT_FLOAT_EQ(PathY(), 2);
}

TEST_F(TerrainTest, TheMainPlayerTravelsWithThePathAndIsPutBackOnTheMapEveryTwentyFirstUpdate) {
  MakeLevel(30);  // 0.2 units a second
  SceneObject* hero = SceneObject::Create("Hero");
  hero->GetTransform().SetPosition({3, 2, 0});  // inside the rock
  terrain->SetMainPlayer(hero);
  // The path object becomes the parent, which is how the player is carried along. The path is
  // still at the origin, so keeping the local position leaves the world position unchanged.
  EXPECT_EQ(hero->Parent(), path);
  EXPECT_FLOAT_EQ(hero->GetTransform().LocalPosition().y, 2) << "local placement kept";
  terrain->PathPlay();

  Frames(20);
  EXPECT_FALSE(terrain->NavMap()->Map().IsValid(WorldXY(*hero))) << "no check for 20 updates";
  EXPECT_NEAR(WorldXY(*hero).y, 3, 1e-3f) << "carried along the path";
  // The path rises 0.05 a frame, which puts the player at (3, 3.05) on the 21st. The rock's right
  // edge is 1 unit away, its top 1.95, its left 2 and its bottom 2.05, so the player is moved to x
  // = 4.
  Frames(1);
  const Vector2 placed = WorldXY(*hero);
  EXPECT_TRUE(terrain->NavMap()->Map().IsValid(placed));
  EXPECT_NEAR(placed.x, 4, 1e-3f) << "the nearest edge of the rock";
  EXPECT_NEAR(placed.y, 3.05f, 1e-3f);
  EXPECT_EQ(hero->GetTransform().Position().z, 0);
}

TEST_F(TerrainTest, AFlyingPlayerIsLeftOverTheRock) {
  MakeLevel(30);
  SceneObject* bird = SceneObject::Create("Bird");
  bird->GetTransform().SetPosition({3, 2, 0});
  terrain->SetMainPlayer(bird, true);
  terrain->PathPlay();
  // This goes past the 21st update, when a walker would be moved. At 0.05 a frame the bird ends
  // near y = 3.5, still over the rock.
  Frames(30);
  EXPECT_NEAR(WorldXY(*bird).x, 3, 1e-4f);
  EXPECT_GT(WorldXY(*bird).y, 2);
}

TEST_F(TerrainTest, APlayerOnTheMapIsLeftWhereItIsEvenOffScreen) {
  MakeLevel(30);
  SceneObject* hero = SceneObject::Create("Hero");
  hero->GetTransform().SetPosition({0, 0, 0});
  terrain->SetMainPlayer(hero);
  terrain->PathPlay();
  Frames(21);  // the first check finds it well
  hero->GetTransform().SetPosition({18, 0, 0});  // on the map, far off the screen: never moved
  // Enough frames to include the next check, 21 updates after the first. The walkable square
  // reaches x = 20, so 18 is valid although the view ends at 5.625.
  Frames(25);
  EXPECT_NEAR(WorldXY(*hero).x, 18, 1e-4f) << "a valid place is left alone, even off screen";
}

// [SECTION] Queries (screen 11.25 x 20 around the camera at the origin; shrunk by 0.75 it spans
// x in [-4.875, 4.875] and y in [-9.25, 9.25])

TEST_F(TerrainTest, ScreenClampingAndCorrection) {
  MakeLevel();
  Vector2 inside{1, 1};
  // The point is passed by reference and corrected in place; the result tells whether it had to
  // change.
  EXPECT_FALSE(terrain->LimitScreenPoint(inside));
  EXPECT_EQ(inside, (Vector2{1, 1}));
  Vector2 right{7, 2};
  EXPECT_TRUE(terrain->LimitScreenPoint(right));
  EXPECT_EQ(right, (Vector2{4.875f, 2}));
  Vector2 corner{-9, -30};
  // An explicit margin of 0 clamps to the full view, 5.625 by 10, where the calls without one use
  // 0.75.
  EXPECT_TRUE(terrain->LimitScreenPoint(corner, 0));
  EXPECT_EQ(corner, (Vector2{-5.625f, -10}));

  EXPECT_FALSE(terrain->IsOutScreen({4.875f, 9.25f})) << "the border is inside";
  EXPECT_TRUE(terrain->IsOutScreen({4.876f, 0}));
  EXPECT_FALSE(terrain->IsOutScreen({5.5f, 0}, 0));

  Vector2 outside{10, 0};
  EXPECT_TRUE(terrain->ScreenCorrectionPoint(outside));
  EXPECT_NEAR(outside.x, 9.8f, 1e-5f) << "0.2 units towards the camera, though still outside";
  EXPECT_NEAR(outside.y, 0, 1e-5f);
  Vector2 diagonal{6, 8};
  EXPECT_TRUE(terrain->ScreenCorrectionPoint(diagonal, 3));
  // The camera is 10 units from (6, 8), so a step of 0.2 towards it is 0.2 * (0.6, 0.8) = (0.12,
  // 0.16).
  EXPECT_NEAR(diagonal.x, 6 - 0.12f, 1e-5f);
  EXPECT_NEAR(diagonal.y, 8 - 0.16f, 1e-5f);
  Vector2 kept{2, 2};
  EXPECT_FALSE(terrain->ScreenCorrectionPoint(kept));
  EXPECT_EQ(kept, (Vector2{2, 2}));
}

TEST_F(TerrainTest, DirectionsPointsAndChecksAgainstMapAndScreen) {
  MakeLevel();
  struct DirectionCase {
    Vector2 origin, dir;
    bool isFly;
    Vector2 expected;
    const char* what;
  };
  // A direction longer than 1 is first cut to length 1, then shortened by whatever is in the way.
  // From x = 0.9 the rock at x = 1 leaves 0.1; from x = 4.5 the shrunk screen's edge at 4.875
  // leaves 0.375. Flying skips the rock.
  const DirectionCase directions[] = {
      {{0, -3}, {0.5f, 0}, false, {0.5f, 0}, "a short free direction keeps its length"},
      {{0, -3}, {3, 0}, false, {1, 0}, "a long one is normalized"},
      {{0.9f, 3}, {2, 0}, false, {0.1f, 0}, "the probe hits the rock: up to its edge"},
      {{0.9f, 3}, {2, 0}, true, {1, 0}, "a flyer passes over it"},
      {{4.1f, 3}, {-2, 0}, false, {-0.1f, 0}, "into the rock from its right side"},
      {{4.5f, -3}, {0.5f, 0}, false, {0.375f, 0}, "clamped to the screen"},
  };
  for (const DirectionCase& c : directions) {
    const Vector2 result = terrain->GetValidDirection(c.origin, c.dir, 0.75f, c.isFly);
    EXPECT_NEAR(result.x, c.expected.x, 1e-4f) << c.what;
    EXPECT_NEAR(result.y, c.expected.y, 1e-4f) << c.what;
  }

  EXPECT_EQ(terrain->GetValidPoint({-2, 3}, 0.75f), (Vector2{-2, 3}));
  // The point lies 0.2 inside the rock's left edge, which is the nearest way out.
  const Vector2 edge = terrain->GetValidPoint({1.2f, 3}, 0.75f);
  EXPECT_NEAR(edge.x, 1, 1e-3f);
  EXPECT_NEAR(edge.y, 3, 1e-3f);
  EXPECT_EQ(terrain->GetValidPoint({8, 0}, 0.75f), (Vector2{4.875f, 0})) << "valid on the map, clamped to the screen";
  EXPECT_EQ(terrain->GetValidPoint({3, 3}, 0.75f, true), (Vector2{3, 3}));

  EXPECT_TRUE(terrain->CheckDirection({0, 0}, {-2, 0}, 0.75f));
  EXPECT_FALSE(terrain->CheckDirection({0, 0}, {3, 3}, 0.75f)) << "into the rock";
  EXPECT_TRUE(terrain->CheckDirection({0, 0}, {3, 3}, 0.75f, true));
  // The direction counts at its full length here, unlike in GetValidDirection: cut to length 1 it
  // would end at x = 1, well on the screen.
  EXPECT_FALSE(terrain->CheckDirection({0, 0}, {5, 0}, 0.75f)) << "off the shrunk screen";
  EXPECT_TRUE(terrain->CheckInMap({-4, -9}, 0.75f));
  EXPECT_FALSE(terrain->CheckInMap({-4, -9.5f}, 0.75f));
  EXPECT_FALSE(terrain->CheckInMap({2, 2}, 0));
  EXPECT_TRUE(terrain->CheckInMap({2, 2}, 0, true));
}

TEST_F(TerrainTest, RaycastLenSamplesUntilTheScreenEdgeAnObstacleOrItsLimit) {
  MakeLevel();
  // Samples are 0.5 apart by default: the one at 5.5 is still on the screen, the one at 6 is not.
  EXPECT_FLOAT_EQ(terrain->RaycastLen({0, 0}, {1, 0}), 6) << "the first multiple of 0.5 past x = 5.625";
  // The direction's length does not matter. From x = -0.3 the samples fall at 0.2, 0.7 and 1.2,
  // and the third is in the rock, which starts at x = 1.
  EXPECT_FLOAT_EQ(terrain->RaycastLen({-0.3f, 3}, {2, 0}), 2) << "the rock at the third sample: 1.5 + 0.5";
  EXPECT_FLOAT_EQ(terrain->RaycastLen({-0.3f, 3}, {2, 0}, 0, true), 6) << "a flyer goes on to the screen's edge";
  EXPECT_FLOAT_EQ(terrain->RaycastLen({0, -2}, {0, -1}, 0, false, 0.5f, 3), 3) << "nothing in the way within the limit";
  EXPECT_FLOAT_EQ(terrain->RaycastLen({0, -2}, {0, -1}, 0, false, 0.5f, 0.2f), 0.2f) << "a limit below one step";
  // A step of 0 would never advance along the ray, so it is refused with an exception. The cast
  // discards the result on purpose.
  EXPECT_THROW(static_cast<void>(terrain->RaycastLen({0, 0}, {1, 0}, 0, false, 0)), std::invalid_argument);
}

TEST_F(TerrainTest, RandomPointsAreValidAndInsideTheShrunkScreen) {
  MakeLevel();
  // A fixed seed makes the 300 draws the same on each run.
  terrain->SeedRandom(7);
  bool someOverRockForFlyers = false;
  for (int i = 0; i < 300; ++i) {
    const Vector2 walker = terrain->RandomPoint(0.75f);
    EXPECT_TRUE(terrain->NavMap()->Map().IsValid(walker)) << walker.x << ", " << walker.y;
    EXPECT_FALSE(terrain->IsOutScreen(walker, 0.75f)) << walker.x << ", " << walker.y;
    const Vector2 flyer = terrain->RandomPoint(0.75f, true);
    EXPECT_FALSE(terrain->IsOutScreen(flyer, 0.75f));
    // The flag gathers over all draws. The margin of 0.05 keeps a point on the rock's border,
    // where walkers may stand, from counting as over it.
    someOverRockForFlyers |= flyer.x > 1.05f && flyer.x < 3.95f && flyer.y > 1.05f && flyer.y < 4.95f;
  }
  EXPECT_TRUE(someOverRockForFlyers);

  terrain->SeedRandom(11);
  const Vector2 first = terrain->RandomPoint(0.75f);
  // Seeding again restarts the sequence; without it the next call would give the second point.
  terrain->SeedRandom(11);
  EXPECT_EQ(terrain->RandomPoint(0.75f), first) << "a seed repeats its points";
}

TEST_F(TerrainTest, RandomPointsByThePlayerStayInItsRangeAndOnScreen) {
  MakeLevel();
  // With no main player set there is no centre to draw around, so the call throws instead of
  // choosing one.
  EXPECT_THROW(static_cast<void>(terrain->RandomPointByPlayer(2, 0.75f)), std::logic_error);
  SceneObject* hero = SceneObject::Create("Hero");
  // A range of 2 around (4, -4) spans x from 2 to 6 and y from -6 to -2; only the right side
  // passes the shrunk screen, whose edge at 4.875 becomes the limit.
  hero->GetTransform().SetPosition({4, -4, 0});
  terrain->SetMainPlayer(hero);
  for (int i = 0; i < 200; ++i) {
    const Vector2 point = terrain->RandomPointByPlayer(2, 0.75f);
    EXPECT_GE(point.x, 2);
    EXPECT_LE(point.x, 4.875f) << "the range is clamped to the shrunk screen";
    EXPECT_GE(point.y, -6);
    EXPECT_LE(point.y, -2);
    EXPECT_TRUE(terrain->NavMap()->Map().IsValid(point));
  }
}

}  // namespace
}  // namespace Engine::Testing
