/*
 * Reads a level's settings from JSON into typed records. The MapLevelSetting constructor takes the
 * top-level members, and ReadList hands the elements of its three lists to the from_json of their
 * record type. Members are optional throughout: one left out keeps the value the record was built
 * with, while one that is present but unreadable throws std::runtime_error naming the record and
 * the member. Since this happens inside the constructor, a bad record anywhere means that no asset
 * is created.
 */
#include "gameplay/level_data.h"

#include <stdexcept>

#include "engine/serialize/json_values.h"

namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& record, const std::string& member, std::string_view expected) {
  throw std::runtime_error(record + ": \"" + member + "\" must be " + std::string(expected));
}

// Must run before the members are read: find on a JSON value that is not an object returns end(),
// so an array or a number would otherwise pass as a record with every member left out.
void RequireObject(const json& value, const std::string& record) {
  if (!value.is_object()) throw std::runtime_error(record + " must be a JSON object");
}

// A member left out keeps `out` as it is.
template <class T>
  requires Engine::JsonValueType<T>
void ReadMember(const json& record, const char* recordName, const char* member, T& out) {
  const auto value = record.find(member);
  if (value != record.end() && !Engine::ReadJsonValue(*value, out)) Fail(recordName, member, Engine::JsonTypeDescription<T>());
}

// An enumeration stored as its number; `isKnown` says which numbers it takes.
template <class E, class IsKnown>
void ReadEnum(const json& record, const char* recordName, const char* member, E& out, IsKnown isKnown, std::string_view expected) {
  // Starting from the current value lets an absent member go through the same check, so the
  // default in `out` must itself satisfy `isKnown`.
  int number = static_cast<int>(out);
  ReadMember(record, recordName, member, number);
  if (!isKnown(number)) Fail(recordName, member, expected);
  out = static_cast<E>(number);
}

// A list of records, each read by its from_json.
template <class T>
void ReadList(const json& record, const char* recordName, const char* member, std::vector<T>& out) {
  const auto value = record.find(member);
  if (value == record.end()) return;
  if (!value->is_array()) Fail(recordName, member, "an array of records");
  // Elements start from T{}, so a member left out of one record gets the type's default and
  // nothing from a neighbour or an earlier list. An empty array empties the list, while an absent
  // one keeps it.
  out.assign(value->size(), T{});
  for (size_t i = 0; i < value->size(); ++i) from_json((*value)[i], out[i]);
}

// Sides are optional one by one: {"Up": 3} sets Up and keeps the other three. Errors inside name
// "SpawnSceneLen" as the record, since the values sit one level deeper.
void ReadAroundLength(const json& record, SpawnPointData::AroundLength& out) {
  const auto value = record.find("SpawnSceneLen");
  if (value == record.end()) return;
  if (!value->is_object()) Fail("SpawnPointData", "SpawnSceneLen", "a record of Up, Down, Left and Right");
  ReadMember(*value, "SpawnSceneLen", "Up", out.Up);
  ReadMember(*value, "SpawnSceneLen", "Down", out.Down);
  ReadMember(*value, "SpawnSceneLen", "Left", out.Left);
  ReadMember(*value, "SpawnSceneLen", "Right", out.Right);
}

// Mask of the side bits that SpawnSceneDir may contain.
constexpr int kAllSides = static_cast<int>(SpawnPointData::ESpawnSceneDir::All);

}  // namespace

// Each label is paired with the number stored in Type: none, kill all monsters, wait (seconds).
// The numbers are those the terrain's path acts on, and for 2 the wait comes from Arg, so changing
// a number here changes what saved levels mean.
const std::vector<std::pair<std::string, int>> PathWaypointData::TypeDropdownList = {
    {"无", 0},
    {"杀死所有怪", 1},
    {"等待(秒)", 2},
};

void from_json(const json& value, PathWaypointData& waypoint) {
  RequireObject(value, "PathWaypointData");
  ReadMember(value, "PathWaypointData", "Index", waypoint.Index);
  ReadMember(value, "PathWaypointData", "Type", waypoint.Type);
  ReadMember(value, "PathWaypointData", "Arg", waypoint.Arg);
}

void from_json(const json& value, SpawnPointData& spawn) {
  const char* const record = "SpawnPointData";
  RequireObject(value, record);
  ReadMember(value, record, "TriggerType", spawn.TriggerType);
  ReadMember(value, record, "TriggerPoint", spawn.TriggerPoint);
  ReadMember(value, record, "TriggerDelay", spawn.TriggerDelay);
  ReadMember(value, record, "SpawnType", spawn.SpawnType);
  ReadMember(value, record, "SpawnRange", spawn.SpawnRange);
  ReadMember(value, record, "SpawnInitPoint", spawn.SpawnInitPoint);
  ReadMember(value, record, "SpawnPointCameraOffset", spawn.SpawnPointCameraOffset);
  // The sides are bits that add up: 6 is Up and Down together. 0, no side at all, is accepted too,
  // and a bit outside kAllSides throws.
  ReadEnum(value, record, "SpawnSceneDir", spawn.SpawnSceneDir, [](int sides) { return (sides & ~kAllSides) == 0; },
           "a set of the sides Up 2, Down 4, Left 8, Right 16");
  ReadMember(value, record, "SpawnSceneDis", spawn.SpawnSceneDis);
  ReadAroundLength(value, spawn.SpawnSceneLen);
  ReadMember(value, record, "SpawnWave", spawn.SpawnWave);
  ReadMember(value, record, "WaveNum", spawn.WaveNum);
  ReadMember(value, record, "WaveInterval", spawn.WaveInterval);
  ReadMember(value, record, "WaveLeftMonster", spawn.WaveLeftMonster);
  ReadMember(value, record, "IsRandomList", spawn.IsRandomList);
  // Same rule as ReadMember, called directly so that the error can say the elements must be
  // integers.
  const auto monsters = value.find("MonsterList");
  if (monsters != value.end() && !Engine::ReadJsonValue(*monsters, spawn.MonsterList)) Fail(record, "MonsterList", "an array of integers");
}

void from_json(const json& value, ThingData& thing) {
  RequireObject(value, "ThingData");
  ReadMember(value, "ThingData", "ConfigId", thing.ConfigId);
  ReadMember(value, "ThingData", "TriggerPoint", thing.TriggerPoint);
  ReadMember(value, "ThingData", "Rotate", thing.Rotate);
  ReadMember(value, "ThingData", "Postion", thing.Postion);
}

// `data` is moved into the base first, so everything below reads Data() and not the parameter.
MapLevelSetting::MapLevelSetting(std::string name, json data) : DataAsset(std::move(name), std::move(data)) {
  const json& record = Data();
  RequireObject(record, kClassName);
  ReadMember(record, kClassName, "LevelId", LevelId);
  ReadMember(record, kClassName, "MapType", MapType);
  ReadMember(record, kClassName, "StartPoint", StartPoint);
  ReadEnum(record, kClassName, "EnterDir", EnterDir, [](int dir) { return dir >= 0 && dir <= 3; }, "a direction from 0 to 3");
  ReadList(record, kClassName, "Waypoints", Waypoints);
  ReadList(record, kClassName, "SpawnPoints", SpawnPoints);
  ReadList(record, kClassName, "ThingList", ThingList);
}
