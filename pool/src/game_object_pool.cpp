/*
 * Runs a fixed set of clones as a stack. The constructor and ReturnObjectToPool both park through
 * AddObjectToPool, and NextAvailableObject pops from the back. The stack holds Refs, which read as
 * null once their object is destroyed.
 */
#include "pool/game_object_pool.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"

namespace Veltra {

GameObjectPool::GameObjectPool(std::string poolName, Engine::Ref<Engine::ObjectTemplate> poolObjectPrefab, int32_t initCount,
                               int32_t maxSize, Engine::SceneObject* poolRoot)
    : maxSize(maxSize),
      poolSize(initCount),
      poolName(std::move(poolName)),
      poolRoot(poolRoot),
      poolObjectPrefab(std::move(poolObjectPrefab)) {
  // The clamp matters because a count of -1 cast to size_t would ask for an enormous capacity.
  availableObjStack.reserve(static_cast<size_t>(std::max(initCount, 0)));
  // Without a prefab each clone is null and AddObjectToPool drops it, so the stack stays empty
  // while poolSize still holds initCount.
  for (int32_t i = 0; i < initCount; ++i) AddObjectToPool(NewObjectInstance());
}

Engine::SceneObject* GameObjectPool::NextAvailableObject() {
  // Objects destroyed while parked went with their hierarchy; they are skipped.
  while (!availableObjStack.empty()) {
    Engine::SceneObject* go = availableObjStack.back().Get();
    availableObjStack.pop_back();
    if (!go) continue;
    go->SetActive(true);
    return go;
  }
  Engine::Log::Warning("No object available & cannot grow pool: " + poolName);
  return nullptr;
}

void GameObjectPool::ReturnObjectToPool(std::string_view pool, Engine::SceneObject* po) {
  if (pool == poolName) {
    AddObjectToPool(po);
  } else {
    Engine::Log::Error("Trying to add object to incorrect pool " + poolName + " ");
  }
}

void GameObjectPool::AddObjectToPool(Engine::SceneObject* go) {
  if (!go || go->IsDestroyed()) return;
  go->SetActive(false);
  availableObjStack.emplace_back(go);
  go->SetParent(poolRoot.Get(), false);
}

Engine::SceneObject* GameObjectPool::NewObjectInstance() {
  const Engine::ObjectTemplate* prefab = poolObjectPrefab.Get();
  return prefab ? prefab->Instantiate() : nullptr;
}

}  // namespace Veltra
