#pragma once
// The one place through which the shell and the script code load assets from bundles. It turns a
// resource path into a bundle name (the path below the bundle resource folder, lower-cased, plus
// the bundle extension) and an asset name (letter case kept), waits for the bundle manager's
// operations as tasks, and logs loads that found nothing.
//
//   Tasks::CTask<Engine::Ref<Engine::SceneObject>> load = Mgr::Assetbundle->LoadPrefab("UI/UIRoot", "UIRoot");
//   Engine::Ref<Engine::SceneObject> root = co_await load;
#include <functional>
#include <string>
#include <string_view>

#include "assets/asset_bundle_manager.h"
#include "engine/assets/asset_bundle.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "shell/app_setting.h"
#include "shell/clog.h"
#include "shell/mgr.h"
#include "tasks/tasks.h"

namespace Veltra {

class AssetbundleMgr : public BaseMgr<AssetbundleMgr> {
 public:
  // The engine's file extension of scene documents.
  static constexpr std::string_view SceneFileExtension = ".scene";

  // Points the bundle manager at its files and waits until its manifest is loaded.
  Tasks::CTask<> Initialize();

  // The asset `assetName` of the bundle for `assetBundleName`; null when it could not be loaded.
  template <class T>
  Tasks::CTask<Engine::Ref<T>> LoadAsset(std::string assetBundleName, std::string assetName) {
    return _LoadAsset<T>(BundleName(assetBundleName), std::move(assetName));
  }
  // A new instance of the object template at `assetBundleName` (".prefab" is added); the asset
  // name defaults to the last part of the path. A template that cannot be loaded fails the task
  // (its tree stops with the error), as instantiating nothing would.
  Tasks::CTask<Engine::Ref<Engine::SceneObject>> LoadPrefab(std::string assetBundleName, std::string assetName = "");
  // The atlas at "UIAtlas/<path>.spriteatlas".
  Tasks::CTask<Engine::Ref<Engine::SpriteAtlas>> LoadSpriteAtlas(std::string assetBundleName);
  // The material at "Materials/<path>.mat".
  Tasks::CTask<Engine::Ref<Engine::Material>> LoadMaterial(std::string assetBundleName);
  // Loads the scene at "scene/<path>.scene". With a progress callback the task follows the load
  // to its end (reporting each frame's progress, then 1); without one it completes at once.
  Tasks::CTask<> LoadScene(std::string sceneName, bool isAdditive = false, std::function<void(float)> cbProgress = nullptr);

  // The naming rules, public for tools and tests.
  static std::string BundleName(std::string_view path);
  static std::string LastPathPart(std::string_view path);
  static std::string SceneBundleName(std::string_view sceneName);

 private:
  template <class T>
  Tasks::CTask<Engine::Ref<T>> _LoadAsset(std::string assetBundleName, std::string assetName);
  Tasks::CTask<> _LoadScene(std::string sceneAssetBundle, std::string levelName, bool isAdditive,
                            std::function<void(float)> cbProgress);
  static void LogLoadFailure(std::string_view assetBundleName, std::string_view assetName);
};

template <class T>
Tasks::CTask<Engine::Ref<T>> AssetbundleMgr::_LoadAsset(std::string assetBundleName, std::string assetName) {
  std::shared_ptr<AssetBundles::AssetBundleLoadAssetOperation> operation =
      AssetBundles::AssetBundleManager::LoadAssetAsync(assetBundleName, assetName, T::kType);
  if (!operation) co_return Engine::Ref<T>();
  Tasks::CTask<> done = Tasks::RoutineBase::WaitUntil([operation] { return operation->IsDone(); });
  co_await done;
  Engine::Ref<T> asset = operation->template GetAsset<T>();
  if (!asset) LogLoadFailure(assetBundleName, assetName);
  co_return asset;
}

}  // namespace Veltra
