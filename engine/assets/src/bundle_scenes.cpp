/*
 * Loads a scene by name out of the bundles that are loaded when the deferred work runs. The
 * returned operation completes on success and failure alike; failures show only in the log.
 */
#include "engine/assets/bundle_scenes.h"

#include <exception>

#include "asset_store_private.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_types.h"
#include "engine/core/log.h"

namespace Engine {
namespace {

class SceneLoad final : public AsyncOperation {
 public:
  void Finish() { Complete(); }
};

// If several bundles hold the name, the first in AllLoaded order wins.
SceneAsset* FindLoadedScene(const std::string& sceneName) {
  for (AssetBundle* bundle : AssetBundle::AllLoaded()) {
    if (auto* scene = bundle->LoadAsset<SceneAsset>(sceneName)) return scene;
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<AsyncOperation> BundleScenes::LoadSceneAsync(std::string sceneName, SceneLoadMode mode) {
  auto operation = std::make_shared<SceneLoad>();
  // Deferring the work lets the caller add completion handlers first, since handlers added after
  // completion are never called. The captured pointer keeps the operation alive until then.
  Internal::AssetStore::Current().RunNextFrame([operation, name = std::move(sceneName), mode] {
    // Whatever happens to the scene, whoever waits for the operation must hear that it ended.
    try {
      if (SceneAsset* scene = FindLoadedScene(name)) {
        scene->Document().Load(mode);
      } else {
        Log::Error("cannot load scene \"" + name + "\": no loaded bundle holds it");
      }
    } catch (...) {
      Log::Exception(std::current_exception());
    }
    operation->Finish();
  });
  return operation;
}

}  // namespace Engine
