// The gameplay components and level data for scripts (sdk/Gameplay.cs): the terrain, the level
// data assets, pointer movement, the collision relays, the part lists and the engine's 2D collider.
//
// Level data records cross as JSON text of the shell's values, which the script maps onto its
// own plain classes (Veltra.JsonMapper): a script reading a list gets a copy, and a list it sets
// is parsed back into the shell's records. Vectors are written as the script's Vector2 reads them
// ({"x", "y"}), enumerations as their numbers.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "api_area.h"
#include "engine/physics2d/collider2d.h"
#include "gameplay/collider_relays.h"
#include "gameplay/level_data.h"
#include "gameplay/mouse_move_component.h"
#include "gameplay/navigation_components.h"
#include "gameplay/part_lists.h"
#include "gameplay/terrain_component.h"
#include "script_handler.h"
#include "script_runtime/engine_objects.h"
#include "script_runtime/interop.h"
#include "scripthost/script_math_types.h"

namespace Veltra::ScriptApi {
namespace {

namespace Interop = Scripting::Interop;
namespace EngineObjects = Scripting::EngineObjects;
using Engine::Vector2;
using Interop::Guarded;
using nlohmann::json;

MonoObject* Script(Engine::Object* object) { return EngineObjects::ToScript(object); }

// A component field read and written by scripts; a destroyed component has raised by the time
// the getter returns the default.
template <class C, class T, T C::*Field>
T GetField(uint64_t id) {
  // This resolves the component and nothing more. PlaySpeed of a terrain is bound through this
  // template, so unlike the calls that use TerrainOf it also works on a terrain that is not set
  // up.
  C* component = EngineObjects::Resolve<C>(id);
  return component ? component->*Field : T{};
}
// The field is a template argument, so each instantiation is a function of its own with just the
// script's parameters, and Bind can take its address. A new plain field needs only two lines in
// kCalls.
template <class C, class T, T C::*Field>
void SetField(uint64_t id, T value) {
  if (C* component = EngineObjects::Resolve<C>(id)) component->*Field = value;
}

// The engine object `id` names for a parameter that may be null (id 0). False when it is
// destroyed, with the script exception raised.
template <class T>
bool ResolveOptional(uint64_t id, T*& object) {
  // Three outcomes: id 0 gives null and true, a live object gives its pointer and true, a
  // destroyed one gives null and false.
  object = id == 0 ? nullptr : EngineObjects::Resolve<T>(id);
  // The id is tested again because a null object alone does not tell an intended null from a
  // destroyed object.
  return id == 0 || object != nullptr;
}

// [SECTION] Level data as JSON

json VectorJson(Vector2 v) { return {{"x", v.x}, {"y", v.y}}; }

// The keys are the contract with the script's class and with SetWaypointList, which reads the same
// record back. Renaming one here alone breaks the mapping.
json RecordJson(const PathWaypointData& waypoint) {
  // A braced list whose entries are all pairs starting with a string becomes a JSON object, not an
  // array.
  return {{"Index", waypoint.Index}, {"Type", waypoint.Type}, {"Arg", waypoint.Arg}};
}

json RecordJson(const SpawnPointData& spawn) {
  const SpawnPointData::AroundLength& around = spawn.SpawnSceneLen;
  // Vectors go through VectorJson, SpawnSceneDir is cast to its number, and SpawnSceneLen becomes
  // a nested object with its four sides. A field added to the record reaches scripts only when it
  // is added here too.
  return {{"TriggerType", spawn.TriggerType},
          {"TriggerPoint", spawn.TriggerPoint},
          {"TriggerDelay", spawn.TriggerDelay},
          {"SpawnType", spawn.SpawnType},
          {"SpawnRange", VectorJson(spawn.SpawnRange)},
          {"SpawnInitPoint", VectorJson(spawn.SpawnInitPoint)},
          {"SpawnPointCameraOffset", VectorJson(spawn.SpawnPointCameraOffset)},
          {"SpawnSceneDir", static_cast<int32_t>(spawn.SpawnSceneDir)},
          {"SpawnSceneDis", VectorJson(spawn.SpawnSceneDis)},
          {"SpawnSceneLen", {{"Up", around.Up}, {"Down", around.Down}, {"Left", around.Left}, {"Right", around.Right}}},
          {"SpawnWave", spawn.SpawnWave},
          {"WaveNum", spawn.WaveNum},
          {"WaveInterval", spawn.WaveInterval},
          {"WaveLeftMonster", spawn.WaveLeftMonster},
          {"IsRandomList", spawn.IsRandomList},
          {"MonsterList", spawn.MonsterList}};
}

json RecordJson(const ThingData& thing) {
  // "Postion" is spelled as the field is. The mapping goes by name, so the spelling can change
  // only together with the script's class.
  return {{"ConfigId", thing.ConfigId}, {"TriggerPoint", thing.TriggerPoint}, {"Rotate", thing.Rotate}, {"Postion", VectorJson(thing.Postion)}};
}

// RecordJson is chosen by the record's type. A new kind of record needs its overload above this
// template, where ordinary name lookup finds it.
template <class Record>
MonoString* ListJson(const std::vector<Record>& records) {
  // Building the text can throw, for example when dump() meets a string that is not valid UTF-8.
  // Guarded keeps the exception from passing into the script runtime and returns null.
  return Guarded<MonoString*>(nullptr, [&] {
    // Starts as an explicit array so that an empty list is written as "[]"; a default json value
    // would be written as "null".
    json list = json::array();
    for (const Record& record : records) list.push_back(RecordJson(record));
    return Interop::ToManaged(list.dump());
  });
}

// [SECTION] MapLevelSetting

MapLevelSetting* LevelOf(uint64_t id) { return EngineObjects::Resolve<MapLevelSetting>(id); }

// A 0 can be the level's own value or the default for a destroyed asset; only the raised exception
// tells them apart.
int32_t GetLevelId(uint64_t id) {
  const MapLevelSetting* level = LevelOf(id);
  return level ? level->LevelId : 0;
}
int32_t GetMapType(uint64_t id) {
  const MapLevelSetting* level = LevelOf(id);
  return level ? level->MapType : 0;
}
void GetStartPoint(uint64_t id, Vector2* point) {
  // For a destroyed level *point is left as it was passed in.
  if (const MapLevelSetting* level = LevelOf(id)) *point = level->StartPoint;
}
int32_t GetEnterDir(uint64_t id) {
  const MapLevelSetting* level = LevelOf(id);
  return level ? static_cast<int32_t>(level->EnterDir) : 0;
}
// Each call writes the list anew, so a script that reads it often should keep its copy. An empty
// list comes back as "[]", and null only when the level is destroyed or the writing failed.
MonoString* GetWaypoints(uint64_t id) {
  const MapLevelSetting* level = LevelOf(id);
  return level ? ListJson(level->Waypoints) : nullptr;
}
MonoString* GetSpawnPoints(uint64_t id) {
  const MapLevelSetting* level = LevelOf(id);
  return level ? ListJson(level->SpawnPoints) : nullptr;
}
MonoString* GetThingList(uint64_t id) {
  const MapLevelSetting* level = LevelOf(id);
  return level ? ListJson(level->ThingList) : nullptr;
}

// [SECTION] NavMapComponent

bool IsValidPoint(uint64_t id, const Vector2* point) {
  NavMapComponent* map = EngineObjects::Resolve<NavMapComponent>(id);
  // The map is tested first, so the query never runs on a destroyed component. False therefore
  // covers an invalid point, a destroyed map and a failed query; the last two also raise.
  return map && Guarded(false, [&] { return map->Map().IsValid(*point); });
}
void GetNearestEdgePoint(uint64_t id, const Vector2* point, Vector2* nearest) {
  if (NavMapComponent* map = EngineObjects::Resolve<NavMapComponent>(id)) {
    // The query finishes before the assignment, so when it throws, *nearest keeps its old value.
    Guarded([&] { *nearest = map->Map().NearestEdgePoint(*point); });
  }
}

// [SECTION] TerrainComponent

// The terrain behind `id`; raises, and gives null, for one whose map template lacked a part.
TerrainComponent* TerrainOf(uint64_t id) {
  TerrainComponent* terrain = EngineObjects::Resolve<TerrainComponent>(id);
  // A destroyed terrain has already raised in Resolve and must not reach Owner(), so the null test
  // comes first. Only a living terrain that is not set up raises here, and in both cases the
  // callers just see null.
  if (terrain && !terrain->IsSetUp()) {
    Interop::RaiseException("System.InvalidOperationException",
                            "the terrain on \"" + terrain->Owner().Name() + "\" is not set up: its map template lacks a part (see the log)");
    return nullptr;
  }
  return terrain;
}

// Runs `work` on the terrain `id`; a failure of the shell's work (a query before SetMainPlayer, a
// step that is not positive) becomes the script's exception.
template <class R, class Work>
R WithTerrain(uint64_t id, R fallback, Work work) {
  // The fallback serves two cases: no usable terrain, where work is not run at all, and work that
  // throws. R is deduced from the fallback unless the caller names it.
  TerrainComponent* terrain = TerrainOf(id);
  return terrain ? Guarded<R>(fallback, [&] { return work(*terrain); }) : fallback;
}
template <class Work>
void WithTerrain(uint64_t id, Work work) {
  // R cannot be void because the other overload needs a fallback value to return, so this one
  // passes a 0 that nobody reads.
  WithTerrain(id, 0, [&](TerrainComponent& terrain) {
    work(terrain);
    return 0;
  });
}

MonoObject* GetNavMap(uint64_t id, bool noObstacle) {
  // MonoObject* is named because a bare nullptr would make R std::nullptr_t, which cannot carry
  // the object back.
  return WithTerrain<MonoObject*>(id, nullptr, [&](TerrainComponent& t) { return Script(noObstacle ? t.NavMapNoObstacle() : t.NavMap()); });
}
MonoObject* GetTweenPath(uint64_t id) {
  return WithTerrain<MonoObject*>(id, nullptr, [](TerrainComponent& t) { return Script(t.TweenPath()); });
}
MonoObject* GetCamera(uint64_t id) {
  return WithTerrain<MonoObject*>(id, nullptr, [](TerrainComponent& t) { return Script(t.Camera.Get()); });
}
MonoObject* GetGate(uint64_t id) {
  return WithTerrain<MonoObject*>(id, nullptr, [](TerrainComponent& t) { return Script(t.Gate.Get()); });
}
bool GetPathIsComplete(uint64_t id) {
  return WithTerrain(id, false, [](TerrainComponent& t) { return t.PathIsComplete(); });
}
bool GetPathIsPause(uint64_t id) {
  return WithTerrain(id, false, [](TerrainComponent& t) { return t.PathIsPause(); });
}

// One template serves both corners: the member pointer is fixed at compile time, and kCalls binds
// one instantiation for bottonLeft and one for topRight.
template <Vector2 TerrainComponent::*Corner>
void GetCorner(uint64_t id, Vector2* value) {
  // Copies the corner out only if the terrain resolves and is set up; otherwise *value stays as it
  // was.
  WithTerrain(id, [&](TerrainComponent& t) { *value = t.*Corner; });
}
template <Vector2 TerrainComponent::*Corner>
void SetCorner(uint64_t id, const Vector2* value) {
  WithTerrain(id, [&](TerrainComponent& t) { t.*Corner = *value; });
}

// auto accepts a pointer to a member of any type, so events with different handler signatures can
// share this getter and the setter below.
template <auto Event>
MonoObject* GetTerrainEvent(uint64_t id) {
  return WithTerrain<MonoObject*>(id, nullptr, [](TerrainComponent& t) { return HandlerDelegate(t.*Event); });
}
template <auto Event>
void SetTerrainEvent(uint64_t id, MonoObject* handler, const char* name) {
  // Uses TerrainOf directly, so a destroyed or incomplete terrain raises and its handler stays
  // unchanged.
  if (TerrainComponent* terrain = TerrainOf(id)) SetHandler(terrain->*Event, handler, name);
}
// This wrapper and the two after it exist because name is no parameter of the script's call. They
// supply it and leave the (id, handler) signature that is bound; the getters need no name, so
// kCalls binds their template directly.
void SetOnStartWaypoint(uint64_t id, MonoObject* handler) {
  SetTerrainEvent<&TerrainComponent::onStartWaypoint>(id, handler, "TerrainComponent.onStartWaypoint");
}
void SetOnArriveWaypoint(uint64_t id, MonoObject* handler) {
  SetTerrainEvent<&TerrainComponent::onArriveWaypoint>(id, handler, "TerrainComponent.onArriveWaypoint");
}
void SetOnWaypointComplete(uint64_t id, MonoObject* handler) {
  SetTerrainEvent<&TerrainComponent::onWaypointComplete>(id, handler, "TerrainComponent.onWaypointComplete");
}

MonoString* GetWaypointList(uint64_t id) {
  TerrainComponent* terrain = TerrainOf(id);
  // A terrain without a list gives null, while one with an empty list gives "[]", so the script
  // can tell the two apart. SetWaypointList keeps the same distinction.
  return terrain && terrain->pathWaypointDataList ? ListJson(*terrain->pathWaypointDataList) : nullptr;
}
// `text` is the script's JSON of its list; null clears the list.
void SetWaypointList(uint64_t id, MonoString* text) {
  WithTerrain(id, [&](TerrainComponent& t) {
    // Null removes the list altogether, whereas the text "[]" goes on to the parser and sets a
    // list with no waypoints.
    if (!text) {
      t.pathWaypointDataList.reset();
      return;
    }
    // Parsing and conversion finish before the assignment. Malformed text or a value of the wrong
    // type throws first, so the old list stays in place and WithTerrain raises the error in the
    // script.
    t.pathWaypointDataList = json::parse(Interop::ToUtf8(text)).get<std::vector<PathWaypointData>>();
  });
}

void SetGateOpen(uint64_t id, bool isOpen) {
  WithTerrain(id, [&](TerrainComponent& t) { t.SetGate(isOpen); });
}
void SetLevelNumber(uint64_t id, int32_t lvNo) {
  WithTerrain(id, [&](TerrainComponent& t) { t.SetLvNo(lvNo); });
}
void SetObstaclesEnabled(uint64_t id, bool isEnabled) {
  WithTerrain(id, [&](TerrainComponent& t) { t.SetObstacleEnabled(isEnabled); });
}
void SetPlayer(uint64_t id, uint64_t player, bool isFly) {
  // The player is resolved before the terrain, so a destroyed player raises and the terrain keeps
  // the one it has. Plain Resolve is used and not ResolveOptional, so an id of 0 gets no special
  // meaning here.
  Engine::SceneObject* mainplayer = EngineObjects::Resolve<Engine::SceneObject>(player);
  if (mainplayer) WithTerrain(id, [&](TerrainComponent& t) { t.SetMainPlayer(mainplayer, isFly); });
}
void Play(uint64_t id) {
  WithTerrain(id, [](TerrainComponent& t) { t.PathPlay(); });
}
void Pause(uint64_t id) {
  WithTerrain(id, [](TerrainComponent& t) { t.PathPause(); });
}
void Continue(uint64_t id) {
  WithTerrain(id, [](TerrainComponent& t) { t.PathContinue(); });
}

// Unlike in IsOutOfScreen, point is not const: the terrain works on the script's own vector and
// may change it. The same holds for CorrectIntoScreen.
bool LimitToScreen(uint64_t id, Vector2* point, float offset) {
  return WithTerrain(id, false, [&](TerrainComponent& t) { return t.LimitScreenPoint(*point, offset); });
}
bool IsOutOfScreen(uint64_t id, const Vector2* point, float offset) {
  return WithTerrain(id, false, [&](TerrainComponent& t) { return t.IsOutScreen(*point, offset); });
}
bool CorrectIntoScreen(uint64_t id, Vector2* point, float offset) {
  return WithTerrain(id, false, [&](TerrainComponent& t) { return t.ScreenCorrectionPoint(*point, offset); });
}
// The input vectors are only read and the answer goes to result, which is left unwritten when the
// terrain is missing or the query throws. The other calls with a result pointer follow the same
// rule.
void ValidDirection(uint64_t id, const Vector2* origin, const Vector2* dir, float offset, bool isFly, Vector2* result) {
  WithTerrain(id, [&](TerrainComponent& t) { *result = t.GetValidDirection(*origin, *dir, offset, isFly); });
}
void ValidPoint(uint64_t id, const Vector2* point, float offset, bool isFly, Vector2* result) {
  WithTerrain(id, [&](TerrainComponent& t) { *result = t.GetValidPoint(*point, offset, isFly); });
}
// False is also the fallback, so after a failure it does not mean that the point lies outside; the
// exception has to be looked at first.
bool InMap(uint64_t id, const Vector2* point, float offset, bool isFly) {
  return WithTerrain(id, false, [&](TerrainComponent& t) { return t.CheckInMap(*point, offset, isFly); });
}
void RandomScreenPoint(uint64_t id, float offset, bool isFly, Vector2* result) {
  WithTerrain(id, [&](TerrainComponent& t) { *result = t.RandomPoint(offset, isFly); });
}
void RandomPlayerPoint(uint64_t id, float range, float offset, bool isFly, Vector2* result) {
  WithTerrain(id, [&](TerrainComponent& t) { *result = t.RandomPointByPlayer(range, offset, isFly); });
}
float FreeLength(uint64_t id, const Vector2* origin, const Vector2* dir, float offset, bool isFly, float step, float maxLen,
                 float obstacleOff) {
  // The fallback has to be 0.0f, since it decides R. A plain 0 would make R int, and a length of
  // 2.75 would come back as 2.
  return WithTerrain(id, 0.0f, [&](TerrainComponent& t) { return t.RaycastLen(*origin, *dir, offset, isFly, step, maxLen, obstacleOff); });
}

// [SECTION] MouseMoveComponent

MouseMoveComponent* MoverOf(uint64_t id) { return EngineObjects::Resolve<MouseMoveComponent>(id); }

// Null can mean a destroyed mover, which has raised, or whatever HandlerDelegate gives for an
// event without a script handler.
MonoObject* GetOnMove(uint64_t id) {
  MouseMoveComponent* mover = MoverOf(id);
  return mover ? HandlerDelegate(mover->onMove) : nullptr;
}
void SetOnMove(uint64_t id, MonoObject* handler) {
  if (MouseMoveComponent* mover = MoverOf(id)) SetHandler(mover->onMove, handler, "MouseMoveComponent.onMove");
}
MonoObject* GetOnDragState(uint64_t id) {
  MouseMoveComponent* mover = MoverOf(id);
  return mover ? HandlerDelegate(mover->onDragState) : nullptr;
}
void SetOnDragState(uint64_t id, MonoObject* handler) {
  if (MouseMoveComponent* mover = MoverOf(id)) SetHandler(mover->onDragState, handler, "MouseMoveComponent.onDragState");
}
void InitializeTarget(uint64_t id, uint64_t target) {
  MouseMoveComponent* mover = MoverOf(id);
  Engine::SceneObject* object = nullptr;
  // The mover is checked first, so with both objects destroyed only the mover is reported. A
  // target of 0 calls Initialize with null; a destroyed target skips the call and leaves the mover
  // as it was.
  if (mover && ResolveOptional(target, object)) mover->Initialize(object);
}
void TakeDistanceVector(uint64_t id) {
  // Guarded turns a failure inside SetDistanceVector into a script exception, so the call must
  // stay inside it.
  if (MouseMoveComponent* mover = MoverOf(id)) Guarded([&] { mover->SetDistanceVector(); });
}
void TakeMainCamera(uint64_t id) {
  if (MouseMoveComponent* mover = MoverOf(id)) mover->ResetMainCamera();
}

// [SECTION] Collision relays

template <class Relay>
MonoObject* GetOwnTag(uint64_t id) {
  Relay* relay = EngineObjects::Resolve<Relay>(id);
  // Goes through the relay's reference and hands the script its object for the tag, not a copy, so
  // a change made through SetLayer or SetGroup is seen by the relay as well.
  return relay ? Script(relay->ColliderData.Get()) : nullptr;
}
template <class Relay>
void SetOwnTag(uint64_t id, uint64_t tag) {
  Relay* relay = EngineObjects::Resolve<Relay>(id);
  ::ColliderData* data = nullptr;
  // A tag of 0 clears the relay's reference, while a destroyed tag raises and leaves the earlier
  // one in place.
  if (relay && ResolveOptional(tag, data)) relay->ColliderData = data;
}

// An event of a relay, with the name its log lines give.
template <class Relay, auto Event>
struct RelayEvent {
  // Get needs no name, so one function per event is enough, and kCalls binds it as it stands.
  static MonoObject* Get(uint64_t id) {
    Relay* relay = EngineObjects::Resolve<Relay>(id);
    return relay ? HandlerDelegate(relay->*Event) : nullptr;
  }
  // The name is a template argument so that the function keeps only the (id, handler) parameters
  // of the script's call. Each name thus gives a separate function for Bind.
  template <const char* Name>
  static void Set(uint64_t id, MonoObject* handler) {
    if (Relay* relay = EngineObjects::Resolve<Relay>(id)) SetHandler(relay->*Event, handler, Name);
  }
};

// These are named arrays because a string literal cannot be a template argument, while an array
// with static storage can. The spelling follows the fields, including onTriggeExit.
constexpr char kBulletEnter[] = "BulletCollider.onTriggerEnter";
constexpr char kBulletStay[] = "BulletCollider.onTriggerStay";
constexpr char kBulletExit[] = "BulletCollider.onTriggeExit";
constexpr char kBulletOther[] = "BulletCollider.onTriggerOther";
constexpr char kPlayerEnter[] = "PlayerCollider.onTriggerEnter";
constexpr char kPlayerExit[] = "PlayerCollider.onTriggeExit";

using BulletEnter = RelayEvent<BulletCollider, &BulletCollider::onTriggerEnter>;
using BulletStay = RelayEvent<BulletCollider, &BulletCollider::onTriggerStay>;
using BulletExit = RelayEvent<BulletCollider, &BulletCollider::onTriggeExit>;
using BulletOther = RelayEvent<BulletCollider, &BulletCollider::onTriggerOther>;
using PlayerEnter = RelayEvent<PlayerCollider, &PlayerCollider::onTriggerEnter>;
using PlayerExit = RelayEvent<PlayerCollider, &PlayerCollider::onTriggeExit>;

bool GetIsTrigger(uint64_t id) {
  const Engine::Collider2D* collider = EngineObjects::Resolve<Engine::Collider2D>(id);
  // False also stands for a destroyed collider, which has raised in Resolve.
  return collider && collider->IsTrigger();
}
void SetIsTrigger(uint64_t id, bool isTrigger) {
  if (Engine::Collider2D* collider = EngineObjects::Resolve<Engine::Collider2D>(id)) collider->SetTrigger(isTrigger);
}

// [SECTION] Part lists

MonoArray* ObjectArray(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, MonoObject* elementType) {
  std::vector<Engine::Object*> live;
  live.reserve(objects.size());
  // Every reference takes one slot, whatever Get() returns, so the length and the indexes match
  // the engine's list: a null in the middle of three still gives three elements.
  for (const Engine::Ref<Engine::SceneObject>& object : objects) live.push_back(object.Get());
  return EngineObjects::ToScriptArray(live, elementType);
}

// The script passes the element type because the managed array has to be created for a certain
// class, which the list of engine references does not tell.
MonoArray* GetAnchorList(uint64_t id, MonoObject* elementType) {
  const AnchorPointData* data = EngineObjects::Resolve<AnchorPointData>(id);
  return data ? ObjectArray(data->AnchorList, elementType) : nullptr;
}
MonoArray* GetEffectList(uint64_t id, MonoObject* elementType) {
  const EffectNodeData* data = EngineObjects::Resolve<EffectNodeData>(id);
  return data ? ObjectArray(data->EffectList, elementType) : nullptr;
}

// Part `index` of a combined monster; raises for an index out of range.
const CombineMonsterData::CombineMonsterParts* PartOf(uint64_t id, int32_t index) {
  const CombineMonsterData* data = EngineObjects::Resolve<CombineMonsterData>(id);
  if (!data) return nullptr;
  // With three parts the indexes 0 to 2 pass, and 3 raises "part 3 of 3". The sign is tested
  // first, so the cast to size_t only sees values it can hold unchanged.
  if (index < 0 || static_cast<size_t>(index) >= data->PartsList.size()) {
    Interop::RaiseException("System.ArgumentOutOfRangeException",
                            "part " + std::to_string(index) + " of " + std::to_string(data->PartsList.size()));
    return nullptr;
  }
  // Points into PartsList, so it is valid only until that list changes. The callers use it at once
  // and do not keep it.
  return &data->PartsList[static_cast<size_t>(index)];
}
// Gives the upper bound for the index of GetPartCollider and GetPartNodes. A destroyed component
// counts as 0 parts, so a loop over the parts does nothing.
int32_t GetPartCount(uint64_t id) {
  const CombineMonsterData* data = EngineObjects::Resolve<CombineMonsterData>(id);
  return data ? static_cast<int32_t>(data->PartsList.size()) : 0;
}
MonoObject* GetPartCollider(uint64_t id, int32_t index) {
  const CombineMonsterData::CombineMonsterParts* part = PartOf(id, index);
  // Null covers a part that could not be found, for which PartOf has raised, as well as a part
  // whose collider reference is empty.
  return part ? Script(part->Collider.Get()) : nullptr;
}
MonoArray* GetPartNodes(uint64_t id, int32_t index, MonoObject* elementType) {
  const CombineMonsterData::CombineMonsterParts* part = PartOf(id, index);
  return part ? ObjectArray(part->Nodes, elementType) : nullptr;
}

using Scripting::Bind;
// Templates appear here once per instantiation, and the field type given to GetField or SetField
// must be the exact type of the member, or the line does not compile. The names on the right are
// those of the script side and may differ from the function's, as in GetOwnTag for
// GetColliderData.
const Scripting::InternalCall kCalls[] = {
    Bind<&GetIsTrigger>("Engine.Collider2D::GetIsTrigger"),
    Bind<&SetIsTrigger>("Engine.Collider2D::SetIsTrigger"),
    Bind<&GetLevelId>("MapLevelSetting::GetLevelId"),
    Bind<&GetMapType>("MapLevelSetting::GetMapType"),
    Bind<&GetStartPoint>("MapLevelSetting::GetStartPoint"),
    Bind<&GetEnterDir>("MapLevelSetting::GetEnterDir"),
    Bind<&GetWaypoints>("MapLevelSetting::GetWaypoints"),
    Bind<&GetSpawnPoints>("MapLevelSetting::GetSpawnPoints"),
    Bind<&GetThingList>("MapLevelSetting::GetThingList"),
    Bind<&IsValidPoint>("NavMapComponent::IsValidPoint"),
    Bind<&GetNearestEdgePoint>("NavMapComponent::GetNearestEdgePoint"),
    Bind<&GetNavMap>("TerrainComponent::GetNavMap"),
    Bind<&GetTweenPath>("TerrainComponent::GetTweenPath"),
    Bind<&GetCamera>("TerrainComponent::GetCamera"),
    Bind<&GetGate>("TerrainComponent::GetGate"),
    Bind<&GetPathIsComplete>("TerrainComponent::GetPathIsComplete"),
    Bind<&GetPathIsPause>("TerrainComponent::GetPathIsPause"),
    Bind<&GetField<TerrainComponent, float, &TerrainComponent::PlaySpeed>>("TerrainComponent::GetPlaySpeed"),
    Bind<&SetField<TerrainComponent, float, &TerrainComponent::PlaySpeed>>("TerrainComponent::SetPlaySpeed"),
    Bind<&GetCorner<&TerrainComponent::bottonLeft>>("TerrainComponent::GetBottonLeft"),
    Bind<&SetCorner<&TerrainComponent::bottonLeft>>("TerrainComponent::SetBottonLeft"),
    Bind<&GetCorner<&TerrainComponent::topRight>>("TerrainComponent::GetTopRight"),
    Bind<&SetCorner<&TerrainComponent::topRight>>("TerrainComponent::SetTopRight"),
    Bind<&GetTerrainEvent<&TerrainComponent::onStartWaypoint>>("TerrainComponent::GetOnStartWaypoint"),
    Bind<&SetOnStartWaypoint>("TerrainComponent::SetOnStartWaypoint"),
    Bind<&GetTerrainEvent<&TerrainComponent::onArriveWaypoint>>("TerrainComponent::GetOnArriveWaypoint"),
    Bind<&SetOnArriveWaypoint>("TerrainComponent::SetOnArriveWaypoint"),
    Bind<&GetTerrainEvent<&TerrainComponent::onWaypointComplete>>("TerrainComponent::GetOnWaypointComplete"),
    Bind<&SetOnWaypointComplete>("TerrainComponent::SetOnWaypointComplete"),
    Bind<&GetWaypointList>("TerrainComponent::GetWaypointList"),
    Bind<&SetWaypointList>("TerrainComponent::SetWaypointList"),
    Bind<&SetGateOpen>("TerrainComponent::SetGateOpen"),
    Bind<&SetLevelNumber>("TerrainComponent::SetLevelNumber"),
    Bind<&SetObstaclesEnabled>("TerrainComponent::SetObstaclesEnabled"),
    Bind<&SetPlayer>("TerrainComponent::SetPlayer"),
    Bind<&Play>("TerrainComponent::Play"),
    Bind<&Pause>("TerrainComponent::Pause"),
    Bind<&Continue>("TerrainComponent::Continue"),
    Bind<&LimitToScreen>("TerrainComponent::LimitToScreen"),
    Bind<&IsOutOfScreen>("TerrainComponent::IsOutOfScreen"),
    Bind<&CorrectIntoScreen>("TerrainComponent::CorrectIntoScreen"),
    Bind<&ValidDirection>("TerrainComponent::ValidDirection"),
    Bind<&ValidPoint>("TerrainComponent::ValidPoint"),
    Bind<&InMap>("TerrainComponent::InMap"),
    Bind<&RandomScreenPoint>("TerrainComponent::RandomScreenPoint"),
    Bind<&RandomPlayerPoint>("TerrainComponent::RandomPlayerPoint"),
    Bind<&FreeLength>("TerrainComponent::FreeLength"),
    Bind<&GetOnMove>("MouseMoveComponent::GetOnMove"),
    Bind<&SetOnMove>("MouseMoveComponent::SetOnMove"),
    Bind<&GetOnDragState>("MouseMoveComponent::GetOnDragState"),
    Bind<&SetOnDragState>("MouseMoveComponent::SetOnDragState"),
    Bind<&InitializeTarget>("MouseMoveComponent::InitializeTarget"),
    Bind<&TakeDistanceVector>("MouseMoveComponent::TakeDistanceVector"),
    Bind<&TakeMainCamera>("MouseMoveComponent::TakeMainCamera"),
    Bind<&GetField<ColliderData, int, &ColliderData::Layer>>("ColliderData::GetLayer"),
    Bind<&SetField<ColliderData, int, &ColliderData::Layer>>("ColliderData::SetLayer"),
    Bind<&GetField<ColliderData, int, &ColliderData::Id>>("ColliderData::GetId"),
    Bind<&SetField<ColliderData, int, &ColliderData::Id>>("ColliderData::SetId"),
    Bind<&GetField<ColliderData, bool, &ColliderData::Invalid>>("ColliderData::GetInvalid"),
    Bind<&SetField<ColliderData, bool, &ColliderData::Invalid>>("ColliderData::SetInvalid"),
    Bind<&GetField<ColliderData, int, &ColliderData::Group>>("ColliderData::GetGroup"),
    Bind<&SetField<ColliderData, int, &ColliderData::Group>>("ColliderData::SetGroup"),
    Bind<&GetOwnTag<BulletCollider>>("BulletCollider::GetColliderData"),
    Bind<&SetOwnTag<BulletCollider>>("BulletCollider::SetColliderData"),
    Bind<&GetField<BulletCollider, float, &BulletCollider::stayCheckTime>>("BulletCollider::GetStayCheckTime"),
    Bind<&SetField<BulletCollider, float, &BulletCollider::stayCheckTime>>("BulletCollider::SetStayCheckTime"),
    Bind<&BulletEnter::Get>("BulletCollider::GetOnTriggerEnter"),
    Bind<&BulletEnter::Set<kBulletEnter>>("BulletCollider::SetOnTriggerEnter"),
    Bind<&BulletStay::Get>("BulletCollider::GetOnTriggerStay"),
    Bind<&BulletStay::Set<kBulletStay>>("BulletCollider::SetOnTriggerStay"),
    Bind<&BulletExit::Get>("BulletCollider::GetOnTriggeExit"),
    Bind<&BulletExit::Set<kBulletExit>>("BulletCollider::SetOnTriggeExit"),
    Bind<&BulletOther::Get>("BulletCollider::GetOnTriggerOther"),
    Bind<&BulletOther::Set<kBulletOther>>("BulletCollider::SetOnTriggerOther"),
    Bind<&GetOwnTag<PlayerCollider>>("PlayerCollider::GetColliderData"),
    Bind<&SetOwnTag<PlayerCollider>>("PlayerCollider::SetColliderData"),
    Bind<&PlayerEnter::Get>("PlayerCollider::GetOnTriggerEnter"),
    Bind<&PlayerEnter::Set<kPlayerEnter>>("PlayerCollider::SetOnTriggerEnter"),
    Bind<&PlayerExit::Get>("PlayerCollider::GetOnTriggeExit"),
    Bind<&PlayerExit::Set<kPlayerExit>>("PlayerCollider::SetOnTriggeExit"),
    Bind<&GetAnchorList>("AnchorPointData::GetAnchorList"),
    Bind<&GetEffectList>("EffectNodeData::GetEffectList"),
    Bind<&GetPartCount>("CombineMonsterData::GetPartCount"),
    Bind<&GetPartCollider>("CombineMonsterData::GetPartCollider"),
    Bind<&GetPartNodes>("CombineMonsterData::GetPartNodes"),
};

// MapConfigService and TweenPathComponent are registered although no entry of kCalls belongs to
// them: the table provides calls, while this list makes the classes known to scripts. As in the
// other areas, a base has to stand above the classes derived from it.
void RegisterClasses() {
  EngineObjects::Register<Engine::Collider2D>("Engine.Collider2D");
  EngineObjects::Register<MapLevelSetting>("MapLevelSetting");
  EngineObjects::Register<MapConfigService>("MapConfigService");
  EngineObjects::Register<NavMapComponent>("NavMapComponent");
  EngineObjects::Register<TweenPathComponent>("TweenPathComponent");
  EngineObjects::Register<TerrainComponent>("TerrainComponent");
  EngineObjects::Register<MouseMoveComponent>("MouseMoveComponent");
  EngineObjects::Register<ColliderData>("ColliderData");
  EngineObjects::Register<BulletCollider>("BulletCollider");
  EngineObjects::Register<PlayerCollider>("PlayerCollider");
  EngineObjects::Register<AnchorPointData>("AnchorPointData");
  EngineObjects::Register<EffectNodeData>("EffectNodeData");
  EngineObjects::Register<CombineMonsterData>("CombineMonsterData");
}

}  // namespace

// Hands out a view of the static table and the function to run, and registers nothing itself; that
// happens when registerClasses is called.
ApiArea GameplayArea() { return {kCalls, &RegisterClasses}; }

}  // namespace Veltra::ScriptApi
