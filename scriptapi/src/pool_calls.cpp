// The pool manager's scene-object pools for scripts (sdk/Pool.cs), and the managers scripts make
// themselves (BaseMgr<T>.Create). A script's GameObjectPool names a pool of a manager by its name.
// Pools of script objects live in the script domain (ObjectPool<T> in Pool.cs): their elements are
// the script's own objects.
#include <string>
#include <typeindex>

#include "api_area.h"
#include "engine/assets/asset_types.h"
#include "engine/core/scene_object.h"
#include "pool/pool_mgr.h"
#include "script_runtime/engine_objects.h"
#include "script_runtime/interop.h"

namespace Veltra::ScriptApi {
namespace {

namespace Interop = Scripting::Interop;
namespace EngineObjects = Scripting::EngineObjects;
using Engine::SceneObject;

MonoObject* Script(Engine::Object* object) { return EngineObjects::ToScript(object); }

// [SECTION] Managers made by scripts

struct ScriptMadeManager {
  std::type_index type;
  Engine::Component* (*create)();
};

const ScriptMadeManager kScriptMadeManagers[] = {
    {typeid(PoolMgr), []() -> Engine::Component* { return BaseMgr<PoolMgr>::Create(); }},
};

MonoObject* CreateManager(MonoObject* type) {
  const auto engineType = EngineObjects::EngineTypeForScriptType(type);
  for (const ScriptMadeManager& manager : kScriptMadeManagers) {
    if (engineType && manager.type == *engineType) return Interop::Guarded<MonoObject*>(nullptr, [&] { return Script(manager.create()); });
  }
  Interop::RaiseException("System.ArgumentException", "scripts make no manager of the type " + Interop::ClassNameOf(type) +
                                                          " (the shell makes those of Mgr)");
  return nullptr;
}

// [SECTION] PoolMgr

PoolMgr* PoolsOf(uint64_t id) { return EngineObjects::Resolve<PoolMgr>(id); }

void CreateObjectPool(uint64_t id, MonoString* poolName, int32_t initSize, int32_t maxSize, uint64_t prefab) {
  PoolMgr* pools = PoolsOf(id);
  if (!pools) return;
  Engine::ObjectTemplate* source = nullptr;
  if (prefab != 0 && !(source = EngineObjects::Resolve<Engine::ObjectTemplate>(prefab))) return;
  // A template whose components refuse their fields throws.
  Interop::Guarded([&] { pools->CreatePool(Interop::ToUtf8(poolName), initSize, maxSize, Engine::Ref<Engine::ObjectTemplate>(source)); });
}

bool HasPool(uint64_t id, MonoString* poolName) {
  PoolMgr* pools = PoolsOf(id);
  return pools && pools->GetPool(Interop::ToUtf8(poolName)) != nullptr;
}

MonoObject* TakeObject(uint64_t id, MonoString* poolName) {
  PoolMgr* pools = PoolsOf(id);
  return pools ? Script(pools->Get(Interop::ToUtf8(poolName))) : nullptr;
}

// `go` of id 0 is null; a destroyed one has raised and gives false.
bool ObjectArgument(uint64_t go, SceneObject*& object) {
  object = go == 0 ? nullptr : EngineObjects::Resolve<SceneObject>(go);
  return go == 0 || object != nullptr;
}

void ReleaseObject(uint64_t id, MonoString* poolName, uint64_t go) {
  PoolMgr* pools = PoolsOf(id);
  SceneObject* object = nullptr;
  if (pools && ObjectArgument(go, object)) pools->Release(Interop::ToUtf8(poolName), object);
}

// [SECTION] GameObjectPool

// The pool `poolName` of the manager `id`; raises when the manager has none of that name.
GameObjectPool* PoolOf(uint64_t id, MonoString* poolName) {
  PoolMgr* pools = PoolsOf(id);
  if (!pools) return nullptr;
  const std::string name = Interop::ToUtf8(poolName);
  GameObjectPool* pool = pools->GetPool(name);
  if (!pool) Interop::RaiseException("System.InvalidOperationException", "the pool manager has no pool " + name);
  return pool;
}

MonoObject* NextAvailableObject(uint64_t id, MonoString* poolName) {
  GameObjectPool* pool = PoolOf(id, poolName);
  return pool ? Script(pool->NextAvailableObject()) : nullptr;
}

void ReturnObjectToPool(uint64_t id, MonoString* poolName, MonoString* pool, uint64_t po) {
  GameObjectPool* own = PoolOf(id, poolName);
  SceneObject* object = nullptr;
  if (own && ObjectArgument(po, object)) own->ReturnObjectToPool(Interop::ToUtf8(pool), object);
}

int32_t GetPoolSize(uint64_t id, MonoString* poolName, bool max) {
  const GameObjectPool* pool = PoolOf(id, poolName);
  return pool ? (max ? pool->maxSize : pool->poolSize) : 0;
}

MonoObject* GetPoolRoot(uint64_t id, MonoString* poolName) {
  const GameObjectPool* pool = PoolOf(id, poolName);
  return pool ? Script(pool->poolRoot.Get()) : nullptr;
}

MonoObject* GetPoolPrefab(uint64_t id, MonoString* poolName) {
  const GameObjectPool* pool = PoolOf(id, poolName);
  return pool ? Script(pool->poolObjectPrefab.Get()) : nullptr;
}

using Scripting::Bind;
const Scripting::InternalCall kCalls[] = {
    Bind<&CreateManager>("Veltra.ManagerHost::CreateManager"),
    Bind<&CreateObjectPool>("Veltra.PoolMgr::CreateObjectPool"),
    Bind<&HasPool>("Veltra.PoolMgr::HasPool"),
    Bind<&TakeObject>("Veltra.PoolMgr::TakeObject"),
    Bind<&ReleaseObject>("Veltra.PoolMgr::ReleaseObject"),
    Bind<&NextAvailableObject>("Veltra.PoolMgr::NextAvailableObject"),
    Bind<&ReturnObjectToPool>("Veltra.PoolMgr::ReturnObjectToPool"),
    Bind<&GetPoolSize>("Veltra.PoolMgr::GetPoolSize"),
    Bind<&GetPoolRoot>("Veltra.PoolMgr::GetPoolRoot"),
    Bind<&GetPoolPrefab>("Veltra.PoolMgr::GetPoolPrefab"),
};

void RegisterClasses() { EngineObjects::Register<PoolMgr>("Veltra.PoolMgr"); }

}  // namespace

ApiArea PoolArea() { return {kCalls, &RegisterClasses}; }

}  // namespace Veltra::ScriptApi
