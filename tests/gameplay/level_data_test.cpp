// Level data assets and map templates written as bundle sources, built by veltra-bundle and loaded
// back from their bundle files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bundle_support.h"
#include "engine/core/screen.h"
#include "gameplay/level_data.h"
#include "gameplay/terrain_component.h"
#include "shell/managers.h"
#include "terrain_support.h"

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;

// Writes level assets and a map template as JSON sources, builds them into bundles and checks the
// objects that loading gives back. Each bundle test first writes all its sources, then builds
// once, then loads by source path and asks the bundle for the asset by its bare name. Fields left
// out must keep their defaults, and a field of the wrong shape must make the load return null with
// an error that names it. The last test also instantiates a map and plays its path, to show that
// the loaded data works in a running level.
class LevelDataTest : public BundleSourceTest {};

TEST_F(LevelDataTest, ALevelComesBackWithItsListsAndTheDefaultsOfWhatItLeavesOut) {
  // The "class" key picks the type to create. Each list but the waypoints pairs an empty record,
  // which shows the defaults, with one that sets fields to other values, so a field that is
  // skipped on reading shows up as a default in the second record.
  Source("Data/MapSetting/FB/Level7.asset", R"({ "class": "MapLevelSetting", "LevelId": 7, "MapType": 1,
    "StartPoint": [1.5, -4], "EnterDir": 3,
    "Waypoints": [ { "Index": 0 }, { "Index": 1, "Type": 2, "Arg": 2.5 } ],
    "SpawnPoints": [ {}, { "TriggerType": 1, "TriggerPoint": 2, "TriggerDelay": 0.5, "SpawnType": 3,
      "SpawnRange": [4, 6], "SpawnInitPoint": [1, 2], "SpawnPointCameraOffset": [0, 3], "SpawnSceneDir": 12,
      "SpawnSceneDis": [1, 2], "SpawnSceneLen": { "Up": 1, "Right": 4 }, "SpawnWave": 3, "WaveNum": 5,
      "WaveInterval": 2, "WaveLeftMonster": 1, "IsRandomList": true, "MonsterList": [1001, 1003] } ],
    "ThingList": [ {}, { "ConfigId": 5, "TriggerPoint": 2, "Rotate": 90, "Postion": [3, 4] } ] })");
  // With nothing but its class the asset must still load, with empty lists and the default
  // direction.
  Source("Data/MapSetting/FB/Empty.asset", R"({ "class": "MapLevelSetting" })");
  Source("Data/MapSetting/Service.asset", R"({ "class": "MapConfigService" })");
  BuildBundles();

  auto* level = LoadBuilt("Data/MapSetting/FB/Level7.asset")->LoadAsset<MapLevelSetting>("Level7");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->LevelId, 7);
  EXPECT_EQ(level->MapType, 1);
  EXPECT_EQ(level->StartPoint, (Vector2{1.5f, -4}));
  // The directions are stored as numbers from 0 to 3, and 3 is Right. The empty asset below gives
  // Up for a missing value.
  EXPECT_EQ(level->EnterDir, MapLevelSetting::EMoveDir::Right);
  ASSERT_EQ(level->Waypoints.size(), 2u);
  // A record with only an index must equal one made by the constructor, so reading and
  // constructing share the same defaults for Type and Arg.
  EXPECT_EQ(level->Waypoints[0], PathWaypointData(0));
  EXPECT_EQ(level->Waypoints[1].Type, 2);
  EXPECT_FLOAT_EQ(level->Waypoints[1].Arg, 2.5f);

  ASSERT_EQ(level->SpawnPoints.size(), 2u);
  const SpawnPointData& defaults = level->SpawnPoints[0];
  // Equality alone would still hold if a default changed in the type, so the values are also
  // spelled out one by one below.
  EXPECT_EQ(defaults, SpawnPointData{});
  EXPECT_EQ(defaults.SpawnType, 1);
  EXPECT_EQ(defaults.SpawnRange, (Vector2{10, 20}));
  EXPECT_EQ(defaults.SpawnSceneDir, SpawnPointData::ESpawnSceneDir::Up);
  EXPECT_EQ(defaults.SpawnSceneDis, (Vector2{0.75f, 1}));
  // The four lengths start with Up and end with Right, as the second spawn point shows by setting
  // just those two.
  EXPECT_EQ(defaults.SpawnSceneLen, (SpawnPointData::AroundLength(10, 10, 18, 18)));
  EXPECT_EQ(defaults.SpawnWave, 1);
  EXPECT_EQ(defaults.WaveNum, 1);
  EXPECT_FLOAT_EQ(defaults.WaveInterval, 1);
  EXPECT_TRUE(defaults.MonsterList.empty());
  const SpawnPointData& spawn = level->SpawnPoints[1];
  EXPECT_EQ(spawn.TriggerType, 1);
  EXPECT_EQ(spawn.TriggerPoint, 2);
  EXPECT_FLOAT_EQ(spawn.TriggerDelay, 0.5f);
  EXPECT_EQ(spawn.SpawnType, 3);
  EXPECT_EQ(spawn.SpawnRange, (Vector2{4, 6}));
  EXPECT_EQ(spawn.SpawnInitPoint, (Vector2{1, 2}));
  EXPECT_EQ(spawn.SpawnPointCameraOffset, (Vector2{0, 3}));
  // The sides are bit flags that can be combined, and 12 is 4 + 8.
  EXPECT_EQ(static_cast<int>(spawn.SpawnSceneDir), 12) << "Down | Left";
  EXPECT_EQ(spawn.SpawnSceneDis, (Vector2{1, 2}));
  // The nested record is merged side by side: Up becomes 1 and Right 4, while the two middle
  // lengths keep 10 and 18.
  EXPECT_EQ(spawn.SpawnSceneLen, (SpawnPointData::AroundLength(1, 10, 18, 4))) << "sides left out keep theirs";
  EXPECT_EQ(spawn.SpawnWave, 3);
  EXPECT_EQ(spawn.WaveNum, 5);
  EXPECT_FLOAT_EQ(spawn.WaveInterval, 2);
  EXPECT_EQ(spawn.WaveLeftMonster, 1);
  EXPECT_TRUE(spawn.IsRandomList);
  EXPECT_THAT(spawn.MonsterList, ElementsAre(1001, 1003));

  ASSERT_EQ(level->ThingList.size(), 2u);
  // A thing without a trigger point gets -1, which cannot be mistaken for the index of a waypoint,
  // as those start at 0.
  EXPECT_EQ(level->ThingList[0].TriggerPoint, -1);
  EXPECT_EQ(level->ThingList[1], (ThingData{5, 2, 90, {3, 4}}));

  auto* empty = LoadBuilt("Data/MapSetting/FB/Empty.asset")->LoadAsset<MapLevelSetting>("Empty");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->EnterDir, MapLevelSetting::EMoveDir::Up);
  EXPECT_TRUE(empty->Waypoints.empty());
  EXPECT_TRUE(empty->SpawnPoints.empty());
  EXPECT_TRUE(empty->ThingList.empty());
  EXPECT_NE(LoadBuilt("Data/MapSetting/Service.asset")->LoadAsset<MapConfigService>("Service"), nullptr);
}

TEST_F(LevelDataTest, AMemberOfTheWrongShapeFailsTheLoadNamingIt) {
  struct Case {
    const char* name;
    const char* record;
    const char* message;
  };
  // Each record has a single wrong member. They cover a number just past the range, a bit that
  // belongs to no side, a numeric string that must not be converted, an object in place of a list,
  // and a fraction that must not be cut to an integer.
  const Case cases[] = {
      {"BadDir", R"({ "class": "MapLevelSetting", "EnterDir": 4 })", "\"EnterDir\" must be a direction from 0 to 3"},
      {"BadSides", R"({ "class": "MapLevelSetting", "SpawnPoints": [ { "SpawnSceneDir": 1 } ] })", "\"SpawnSceneDir\" must be a set of the sides"},
      {"BadArg", R"({ "class": "MapLevelSetting", "Waypoints": [ { "Arg": "3" } ] })", "PathWaypointData: \"Arg\" must be a number"},
      {"BadList", R"({ "class": "MapLevelSetting", "ThingList": {} })", "\"ThingList\" must be an array of records"},
      {"BadMonsters", R"({ "class": "MapLevelSetting", "SpawnPoints": [ { "MonsterList": [1.5] } ] })", "\"MonsterList\" must be an array of integers"},
  };
  // The bundles build even with these records in them, so the shape is checked on loading and not
  // by the build.
  for (const Case& c : cases) Source(std::string("Data/Bad/") + c.name + ".asset", c.record);
  BuildBundles();
  for (const Case& c : cases) {
    // A fresh capture for each case makes the first error the one of this case and not left over
    // from the case before.
    LogCapture log;
    // Asking for the base class rules out a null that comes from a mismatch of the requested type.
    EXPECT_EQ(LoadBuilt(std::string("Data/Bad/") + c.name + ".asset")->LoadAsset<DataAsset>(c.name), nullptr) << c.name;
    ASSERT_FALSE(log.Errors().empty()) << c.name;
    EXPECT_THAT(log.Errors()[0], HasSubstr(c.message));
  }
}

TEST(WaypointTypes, TheEditorOffersThreeTypesUnderTheirLabels) {
  EXPECT_THAT(PathWaypointData::TypeDropdownList, ElementsAre(Pair("无", 0), Pair("杀死所有怪", 1), Pair("等待(秒)", 2)));
  EXPECT_EQ(PathWaypointData(4).Index, 4);
  // The sides use the bits 2, 4, 8 and 16, which makes 30 together. Bit 1 is not among them, and
  // that is why the BadSides record with the value 1 is refused.
  EXPECT_EQ(static_cast<int>(SpawnPointData::ESpawnSceneDir::All), 2 | 4 | 8 | 16);
}

TEST_F(LevelDataTest, AMapTemplateFromABundleCarriesItsMapsAndPath) {
  Source("Maps/Meadow.prefab", LevelDocument(3));
  BuildBundles();
  Screen::SetResolution(1080, 1920);
  Veltra::Mgr::Task = Veltra::BaseMgr<Veltra::CTaskMgr>::Create();
  auto* map = LoadBuilt("Maps/Meadow.prefab")->LoadAsset<ObjectTemplate>("Meadow");
  ASSERT_NE(map, nullptr);
  LogCapture log;
  SceneObject* level = map->Instantiate();
  // The streamed message is evaluated only when the assertion fails, so the index is never used on
  // an empty list.
  ASSERT_TRUE(log.Errors().empty()) << log.Errors()[0];
  auto* terrain = level->GetComponent<TerrainComponent>();
  ASSERT_NE(terrain, nullptr);
  // The terrain keeps two maps of the same ground. The cell (2, 2) is blocked in the one with
  // obstacles and free in the other, so mixing them up would fail one of the two checks.
  EXPECT_FALSE(terrain->NavMap()->Map().IsValid({2, 2})) << "the rock from the template";
  EXPECT_TRUE(terrain->NavMapNoObstacle()->Map().IsValid({2, 2}));
  EXPECT_THAT(terrain->TweenPath()->waypoints, ElementsAre(Vector3{0, 0, 0}, Vector3{0, 2, 0}, Vector3{0, 4, 0}, Vector3{0, 6, 0}));

  player->Step(0.25f);
  // The list is optional on the component and is assigned whole before an element is changed. Its
  // entries refer to the path's points by index, so entry 1 belongs to the point at y = 2.
  terrain->pathWaypointDataList = std::vector{PathWaypointData(0), PathWaypointData(1)};
  (*terrain->pathWaypointDataList)[1].Type = 1;
  terrain->PathPlay();
  // Eight frames of 0.25 s give the path two seconds to reach the second point. Type 1 waits for
  // all monsters to be killed, which nothing here reports, so the path must stand paused at y = 2
  // and not go on towards y = 6.
  for (int frame = 0; frame < 8; ++frame) player->Step(0.25f);
  EXPECT_TRUE(terrain->PathIsPause());
  EXPECT_FLOAT_EQ(terrain->TweenPath()->GetTransform().Position().y, 2);
}

}  // namespace
}  // namespace Engine::Testing
