// The sample's level through the bundle facade: its data asset and its map template, from bundles
// built by veltra-bundle out of sample/bundles and served on loopback, then its path played with
// the level's waypoint behaviour.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assets/map_setting.h"
#include "bundle_test_support.h"
#include "engine/core/screen.h"
#include "engine/render/registry.h"
#include "gameplay/level_data.h"
#include "gameplay/terrain_component.h"

namespace Veltra::Testing {
namespace {

using ::testing::ElementsAre;

// Takes the sample level from its bundles to a finished path. The fixture brings up the
// server-backed facade, and one coroutine fetches the level's data and then its map, handing both
// back through pointers. The test must therefore run that coroutine to its end before it reads
// either. It then probes the map with fixed points, plays the path with the loaded waypoints and
// compares the recorded events, which pile up in one list for the whole run.
class SampleLevelTest : public BundleTest {
 protected:
  void SetUp() override {
    BundleTest::SetUp();
    Engine::RegisterRenderComponents();
    Engine::Screen::SetResolution(1080, 1920);
    InitializeFacadeFromServer();
  }
  // What the game's script does to enter a level: its data, then its map.
  static Tasks::CTask<> LoadLevel(Engine::Ref<MapLevelSetting>* setting, Engine::Ref<Engine::SceneObject>* map) {
    Tasks::CTask<Engine::Ref<MapLevelSetting>> loadSetting =
        Mgr::Assetbundle->LoadAsset<MapLevelSetting>(MapSetting::GetMapDataAssetBundle(1, 3), "Level3");
    // The map is asked for only after this await returns, so the two loads run one after the
    // other.
    Engine::Ref<MapLevelSetting> loadedSetting = co_await loadSetting;
    *setting = loadedSetting;
    Tasks::CTask<Engine::Ref<Engine::SceneObject>> loadMap = Mgr::Assetbundle->LoadPrefab("Maps/Forest01");
    Engine::Ref<Engine::SceneObject> loadedMap = co_await loadMap;
    *map = loadedMap;
  }
};

TEST_F(SampleLevelTest, TheSampleLevelLoadsAndItsPathStopsAtEachWaypointTypeInTurn) {
  Engine::Ref<MapLevelSetting> setting;
  Engine::Ref<Engine::SceneObject> map;
  LogCapture log;
  RunToEnd(LoadLevel(&setting, &map));
  ASSERT_TRUE(setting);
  ASSERT_TRUE(map);
  // The streamed text is evaluated only when the expectation fails, so an empty list is never
  // indexed.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
  EXPECT_EQ(setting->LevelId, 3);
  // The path arrives at five waypoints, 0 to 4, so these four entries leave the last one without
  // behaviour.
  ASSERT_EQ(setting->Waypoints.size(), 4u);
  EXPECT_EQ(setting->SpawnPoints.size(), 2u);
  EXPECT_EQ(setting->ThingList.size(), 1u);

  auto* terrain = map->GetComponent<TerrainComponent>();
  ASSERT_NE(terrain, nullptr);
  const Engine::NavMap& walkers = terrain->NavMap()->Map();
  EXPECT_FALSE(walkers.IsValid({-1.5f, 8})) << "inside the fallen log";
  EXPECT_TRUE(walkers.IsValid({0, 8})) << "in the log's bend";
  EXPECT_FALSE(walkers.IsValid({4, 16})) << "in the notch of the walkable area";
  // The same point is valid without obstacles, so it is the log that blocks walkers there and not
  // the outline of the walkable area.
  EXPECT_TRUE(terrain->NavMapNoObstacle()->Map().IsValid({-1.5f, 8}));
  std::vector<Engine::Vector2> corners;
  EXPECT_TRUE(walkers.FindPath({0, -5}, {1.5f, 42}, corners)) << "into the pond's bend";
  // A straight route needs no more than its two ends; a third corner shows that this one bends.
  EXPECT_GT(corners.size(), 2u);

  std::vector<std::string> events;
  // The suffix samples the pause state inside the callback, so "paused" shows that the path had
  // stopped before the arrival was told.
  terrain->onArriveWaypoint = [&](int index) { events.push_back("arrive " + std::to_string(index) + (terrain->PathIsPause() ? " paused" : "")); };
  terrain->onWaypointComplete = [&] { events.push_back("complete"); };
  terrain->pathWaypointDataList = setting->Waypoints;
  terrain->SetLvNo(setting->LevelId);
  terrain->PathPlay();
  const auto runUntilPaused = [&] { return StepUntil([&] { return terrain->PathIsPause(); }); };
  ASSERT_TRUE(runUntilPaused());
  EXPECT_THAT(events, ElementsAre("arrive 0", "arrive 1 paused")) << "kill all monsters";
  terrain->PathContinue();
  ASSERT_TRUE(runUntilPaused());
  EXPECT_THAT(events, ElementsAre("arrive 0", "arrive 1 paused", "arrive 2 paused")) << "wait 3 seconds";
  // No PathContinue here: the timed wait at waypoint 2 has to end by itself.
  ASSERT_TRUE(StepUntil([&] { return terrain->PathIsComplete(); }));
  EXPECT_THAT(events, ElementsAre("arrive 0", "arrive 1 paused", "arrive 2 paused", "arrive 3", "arrive 4", "complete"));
  terrain->SetGate(true);
  EXPECT_TRUE(map->FindDescendant("@Gate/GateOpen")->ActiveFlag());
  EXPECT_EQ(map->FindDescendant("@Gate/LevelNo")->GetComponent<Engine::TextLabel>()->Text(), "3");
}

}  // namespace
}  // namespace Veltra::Testing
