/*
 * Routes taking and giving back to scene object pools by name. CreatePool fills a pool whose
 * parked clones share one root object, and Get and Release look that pool up and leave the stack
 * handling to it.
 */
#include "pool/pool_mgr.h"

#include <utility>

#include "engine/core/log.h"

namespace Veltra {

Engine::SceneObject* PoolMgr::PoolRootObject() {
  if (!m_PoolRootObject) {
    Engine::SceneObject* root = Engine::SceneObject::Create("__PoolRoot__", Owner().OwnerScene());
    root->SetParent(&Owner(), true);
    // Scale and position are set after the parenting, so they count relative to the manager's
    // object.
    root->GetTransform().SetLocalScale({1, 1, 1});
    root->GetTransform().SetLocalPosition({0, 0, 0});
    m_PoolRootObject = root;
  }
  return m_PoolRootObject.Get();
}

GameObjectPool& PoolMgr::CreatePool(const std::string& poolName, int32_t initSize, int32_t maxSize,
                                    Engine::Ref<Engine::ObjectTemplate> prefab) {
  auto pool = std::make_unique<GameObjectPool>(poolName, std::move(prefab), initSize, maxSize, PoolRootObject());
  GameObjectPool& created = *pool;
  // Replacing an entry destroys the old pool object, so pointers and references to it end here.
  // The reference returned stays good because the map owns the pool by pointer and moving that
  // pointer does not move the pool.
  m_GameObjectPools.insert_or_assign(poolName, std::move(pool));
  return created;
}

GameObjectPool* PoolMgr::GetPool(std::string_view poolName) {
  const auto found = m_GameObjectPools.find(poolName);
  return found == m_GameObjectPools.end() ? nullptr : found->second.get();
}

Engine::SceneObject* PoolMgr::Get(std::string_view poolName) {
  GameObjectPool* pool = GetPool(poolName);
  if (!pool) {
    Engine::Log::Error("Invalid pool name specified: " + std::string(poolName));
    return nullptr;
  }
  Engine::SceneObject* go = pool->NextAvailableObject();
  if (!go) Engine::Log::Warning("No object available in pool. Consider setting fixedSize to false.: " + std::string(poolName));
  return go;
}

void PoolMgr::Release(std::string_view poolName, Engine::SceneObject* go) {
  if (GameObjectPool* pool = GetPool(poolName)) {
    pool->ReturnObjectToPool(poolName, go);
  } else {
    Engine::Log::Warning("No pool available with name: " + std::string(poolName));
  }
}

}  // namespace Veltra
