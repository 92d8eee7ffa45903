#pragma once
// A named pool of scene objects cloned from one object template. It is filled when it is made and
// never grows: taking from an empty pool gives null. Parked objects are inactive and sit under the
// pool root; taken ones are active and belong wherever their user puts them. The pool destroys
// nothing: objects it holds go with the pool root.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_types.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace Veltra {

class GameObjectPool {
 public:
  // Clones `poolObjectPrefab` `initCount` times (none below 1) and parks the clones under `pool`'s
  // root `poolRoot`. `maxSize` is kept for callers; the pool's size is its initial count.
  GameObjectPool(std::string poolName, Engine::Ref<Engine::ObjectTemplate> poolObjectPrefab, int32_t initCount, int32_t maxSize,
                 Engine::SceneObject* poolRoot);

  // The last parked object, activated; null (with a warning) when none is parked.
  Engine::SceneObject* NextAvailableObject();
  // Parks `po` when `pool` is this pool's name; otherwise reports the mistake and leaves `po` be.
  void ReturnObjectToPool(std::string_view pool, Engine::SceneObject* po);

  int32_t maxSize;
  int32_t poolSize;
  std::string poolName;
  Engine::Ref<Engine::SceneObject> poolRoot;
  Engine::Ref<Engine::ObjectTemplate> poolObjectPrefab;
  // Parked objects, the last parked at the back (the top). Its capacity is reserved for the whole
  // initial count, so parking and taking do not allocate.
  std::vector<Engine::Ref<Engine::SceneObject>> availableObjStack;

 private:
  void AddObjectToPool(Engine::SceneObject* go);
  Engine::SceneObject* NewObjectInstance();
};

}  // namespace Veltra
