#pragma once
// The pool manager: named pools of scene objects and pools of other objects keyed by the simple
// name of their type (the name without namespaces, so two types of one name share a key). It is a
// manager on the manager host, but not one of the registry's: its users make it with
// BaseMgr<PoolMgr>::Create().
//
//   PoolMgr* pools = BaseMgr<PoolMgr>::Create();
//   pools->CreatePool("Bullet", 32, 32, bulletTemplate);
//   Engine::SceneObject* bullet = pools->Get("Bullet");      // null once all 32 are out
//   pools->Release("Bullet", bullet);
//
// Taking and giving back look pools up without allocating, so steady-state use allocates nothing.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/assets/asset_types.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "pool/game_object_pool.h"
#include "pool/object_pool.h"
#include "shell/mgr.h"

namespace Veltra {

// The name of `T` without namespaces or template arguments, e.g. "Bullet" for Game::Bullet.
// Worked out once per type.
std::string_view SimpleTypeName(const std::type_info& type);

class PoolMgr : public BaseMgr<PoolMgr> {
 public:
  // Makes a pool named `poolName` holding `initSize` clones of `prefab`, replacing any pool of
  // that name (whose objects stay where they are).
  GameObjectPool& CreatePool(const std::string& poolName, int32_t initSize, int32_t maxSize, Engine::Ref<Engine::ObjectTemplate> prefab);
  GameObjectPool* GetPool(std::string_view poolName);
  // An object of the named pool; null when there is no such pool or it is empty (both logged).
  Engine::SceneObject* Get(std::string_view poolName);
  void Release(std::string_view poolName, Engine::SceneObject* go);

  template <class T>
  ObjectPool<T>& CreatePool(typename ObjectPool<T>::Action actionOnGet, typename ObjectPool<T>::Action actionOnRelease) {
    auto pool = std::make_unique<ObjectPool<T>>(std::move(actionOnGet), std::move(actionOnRelease));
    ObjectPool<T>& created = *pool;
    m_ObjectPools.insert_or_assign(std::string(SimpleTypeName(typeid(T))), std::move(pool));
    return created;
  }
  // The pool stored under T's simple name when it is a pool of T, else null.
  template <class T>
  ObjectPool<T>* GetPool() {
    const auto found = m_ObjectPools.find(SimpleTypeName(typeid(T)));
    return found == m_ObjectPools.end() ? nullptr : dynamic_cast<ObjectPool<T>*>(found->second.get());
  }
  // An element of T's pool, or T's default value when there is no pool of T.
  template <class T>
  T Get() {
    ObjectPool<T>* pool = GetPool<T>();
    return pool ? pool->Get() : T{};
  }
  template <class T>
  void Release(T obj) {
    if (ObjectPool<T>* pool = GetPool<T>()) pool->Release(std::move(obj));
  }

 private:
  // The parent of every parked object, made under the manager's own object when missing.
  Engine::SceneObject* PoolRootObject();

  Engine::Ref<Engine::SceneObject> m_PoolRootObject;
  std::map<std::string, std::unique_ptr<ObjectPoolBase>, std::less<>> m_ObjectPools;
  std::map<std::string, std::unique_ptr<GameObjectPool>, std::less<>> m_GameObjectPools;
};

}  // namespace Veltra
