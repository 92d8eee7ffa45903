#pragma once
// The level data the map editor produces and the game's script reads: how each waypoint of a
// level's path behaves, where and how monsters spawn, the things placed in the level, and the
// data asset that holds one level's lists. In a bundle a level is a data asset record:
//
//   { "class": "MapLevelSetting", "LevelId": 3, "MapType": 1, "StartPoint": [0, -4], "EnterDir": 0,
//     "Waypoints":   [ { "Index": 0, "Type": 2, "Arg": 3 }, ... ],
//     "SpawnPoints": [ { "TriggerPoint": 1, "SpawnSceneDir": 30,
//                        "SpawnSceneLen": { "Up": 10, "Down": 10, "Left": 18, "Right": 18 },
//                        "MonsterList": [1001, 1002], ... }, ... ],
//     "ThingList":   [ { "ConfigId": 5, "TriggerPoint": -1, "Rotate": 90, "Postion": [1, 2] }, ... ] }
//
// Every member may be left out and then keeps its value at construction; a member of the wrong
// shape fails the load with a message naming it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_types.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

// What a waypoint of the level's path does when the path reaches it.
struct PathWaypointData {
  PathWaypointData() = default;
  explicit PathWaypointData(int index) : Index(index) {}

  int Index = 0;
  int Type = 0;    // a value of TypeDropdownList
  float Arg = 0;   // seconds to wait, for type 2

  // The types as the editor offers them: label and value. 0 goes on, 1 waits until the script
  // continues the path (all monsters killed), 2 waits Arg seconds.
  static const std::vector<std::pair<std::string, int>> TypeDropdownList;

  friend bool operator==(const PathWaypointData&, const PathWaypointData&) = default;
};

struct SpawnPointData {
  // The screen sides monsters may come in from; a flag set (Up | Left is 10).
  enum class ESpawnSceneDir : int32_t { Up = 2, Down = 4, Left = 8, Right = 16, All = 30 };

  struct AroundLength {
    AroundLength() = default;
    AroundLength(float up, float down, float left, float right) : Up(up), Down(down), Left(left), Right(right) {}
    float Up = 0;
    float Down = 0;
    float Left = 0;
    float Right = 0;
    friend bool operator==(const AroundLength&, const AroundLength&) = default;
  };

  int TriggerType = 0;
  int TriggerPoint = 0;
  float TriggerDelay = 0;
  int SpawnType = 1;
  Engine::Vector2 SpawnRange{10, 20};
  Engine::Vector2 SpawnInitPoint{0, 0};
  Engine::Vector2 SpawnPointCameraOffset{0, 0};
  ESpawnSceneDir SpawnSceneDir = ESpawnSceneDir::Up;
  Engine::Vector2 SpawnSceneDis{0.75f, 1};
  AroundLength SpawnSceneLen{10, 10, 18, 18};
  int SpawnWave = 1;
  int WaveNum = 1;
  float WaveInterval = 1.0f;
  int WaveLeftMonster = 0;
  bool IsRandomList = false;
  std::vector<int> MonsterList;

  friend bool operator==(const SpawnPointData&, const SpawnPointData&) = default;
};

// An object placed in the level.
struct ThingData {
  int ConfigId = 0;
  int TriggerPoint = -1;
  float Rotate = 0;
  Engine::Vector2 Postion;

  friend bool operator==(const ThingData&, const ThingData&) = default;
};

// Each throws std::runtime_error naming the member of the wrong shape.
void from_json(const nlohmann::json& json, PathWaypointData& waypoint);
void from_json(const nlohmann::json& json, SpawnPointData& spawn);
void from_json(const nlohmann::json& json, ThingData& thing);

// One level's data.
class MapLevelSetting : public Engine::DataAsset {
 public:
  static constexpr const char* kClassName = "MapLevelSetting";

  enum class EMoveDir : int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };

  MapLevelSetting(std::string name, nlohmann::json data);

  int LevelId = 0;
  int MapType = 0;
  Engine::Vector2 StartPoint;
  EMoveDir EnterDir = EMoveDir::Up;
  std::vector<PathWaypointData> Waypoints;
  std::vector<SpawnPointData> SpawnPoints;
  std::vector<ThingData> ThingList;

  // Kept for the game's script, which records the level it plays; the shell never reads them.
  static inline int NowMapType = 0;
  static inline int NowMapLevel = 0;
  static inline Engine::Ref<MapLevelSetting> Current;
};

// A data asset type without fields: the editor's marker for map configuration.
class MapConfigService : public Engine::DataAsset {
 public:
  static constexpr const char* kClassName = "MapConfigService";
  MapConfigService(std::string name, nlohmann::json data) : DataAsset(std::move(name), std::move(data)) {}
};
