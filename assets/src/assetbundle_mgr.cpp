/*
 * Turns project-style paths into bundle and asset names and wraps the bundle manager's polled
 * operations in tasks that can be awaited. Initialize has to finish before the loads, because
 * outside simulation the bundle manager needs the manifest it waits for. The load methods build a
 * bundle path from folder, name and file extension and by default take the asset name from the
 * last path part. LoadScene does the same for scenes and can report progress to a callback.
 */
#include "assets/assetbundle_mgr.h"

#include <stdexcept>

#include "engine/core/text.h"

namespace Veltra {
std::string AssetbundleMgr::BundleName(std::string_view path) { return Engine::AsciiLower(path) + AppSetting::ExtName(); }

std::string AssetbundleMgr::LastPathPart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string AssetbundleMgr::SceneBundleName(std::string_view sceneName) {
  std::string name = "scene/" + Engine::AsciiLower(sceneName) + std::string(SceneFileExtension);
  // "City/Main" has become "scene/city/main" plus the scene file extension by now. The bundle
  // extension is added only when the name does not already end with it, so it is not doubled.
  const std::string extension = AppSetting::ExtName();
  if (!name.ends_with(extension)) name += extension;
  return name;
}

void AssetbundleMgr::LogLoadFailure(std::string_view assetBundleName, std::string_view assetName) {
  CLog::Error("加载资源失败:" + std::string(assetBundleName) + "  AssName:" + std::string(assetName));
}

Tasks::CTask<> AssetbundleMgr::Initialize() {
  // Bundles here are stored unencrypted: there is no decryption key to clear.
  AssetBundles::AssetBundleManager::SetLogMode(AssetBundles::LogMode::JustErrors);
  // Has to come before the manager's Initialize, which builds the manifest's URL from this base at
  // once.
  AssetBundles::AssetBundleManager::SetBaseDownloadingURL(ResUtil::GetRelativePath());
  std::shared_ptr<AssetBundles::AssetBundleLoadAssetOperation> manifest = AssetBundles::AssetBundleManager::Initialize();
  // Null is the simulation case, where there is no manifest to wait for.
  if (!manifest) co_return;
  // Waiting for the manifest alone would wait forever, silently, when it cannot be loaded: the
  // operation is then done (its error logged) without an asset.
  const auto installed = [] { return AssetBundles::AssetBundleManager::AssetBundleManifestObject() != nullptr; };
  Tasks::CTask<> settled = Tasks::RoutineBase::WaitUntil(
      [manifest, installed] { return installed() || (manifest->IsDone() && manifest->GetAsset() == nullptr); });
  co_await settled;
  // The wait also ends on failure, so the outcome is tested again here and the failure reaches the
  // awaiting code as an exception.
  if (!installed())
    throw std::runtime_error("The bundle manifest " + AppSetting::PlatformName() + " could not be loaded: no bundle can load");
  CLog::Error("Initialize");
}

Tasks::CTask<Engine::Ref<Engine::SceneObject>> AssetbundleMgr::LoadPrefab(std::string assetBundleName,
                                                                         std::string assetName) {
  // Taken before ".prefab" is added: "UI/Shop" loads the asset "Shop" from the bundle
  // "ui/shop.prefab" plus the bundle extension.
  if (assetName.empty()) assetName = LastPathPart(assetBundleName);
  const std::string bundle = BundleName(assetBundleName + ".prefab");
  Tasks::CTask<Engine::Ref<Engine::ObjectTemplate>> load = _LoadAsset<Engine::ObjectTemplate>(bundle, assetName);
  Engine::Ref<Engine::ObjectTemplate> prefab = co_await load;
  if (!prefab) throw std::runtime_error("Cannot instantiate the missing object template " + assetName + " of " + bundle);
  Engine::Ref<Engine::SceneObject> instance = prefab->Instantiate();
  Utils::ResetShader(instance);
  co_return instance;
}

Tasks::CTask<Engine::Ref<Engine::SpriteAtlas>> AssetbundleMgr::LoadSpriteAtlas(std::string assetBundleName) {
  // "Maps/Map_1" gives the path "UIAtlas/Maps/Map_1.spriteatlas" and the asset name "Map_1".
  return LoadAsset<Engine::SpriteAtlas>("UIAtlas/" + assetBundleName + ".spriteatlas", LastPathPart(assetBundleName));
}

Tasks::CTask<Engine::Ref<Engine::Material>> AssetbundleMgr::LoadMaterial(std::string assetBundleName) {
  return LoadAsset<Engine::Material>("Materials/" + assetBundleName + ".mat", LastPathPart(assetBundleName));
}

Tasks::CTask<> AssetbundleMgr::LoadScene(std::string sceneName, bool isAdditive, std::function<void(float)> cbProgress) {
  Tasks::CTask<> load = _LoadScene(SceneBundleName(sceneName), LastPathPart(sceneName), isAdditive, std::move(cbProgress));
  co_await load;
}

Tasks::CTask<> AssetbundleMgr::_LoadScene(std::string sceneAssetBundle, std::string levelName, bool isAdditive,
                                          std::function<void(float)> cbProgress) {
  std::shared_ptr<AssetBundles::AssetBundleLoadOperation> operation =
      AssetBundles::AssetBundleManager::LoadLevelAsync(sceneAssetBundle, levelName, isAdditive);
  if (operation && cbProgress) {
    while (operation->Progress() < 1) {
      Tasks::CTask<> frame = Tasks::RoutineBase::WaitForNextFrame();
      co_await frame;
      cbProgress(operation->Progress());
      // A load that ends without reaching progress 1 would keep the loop running, so IsDone ends
      // it too. The callback gets a closing 1 either way.
      if (operation->IsDone()) break;
    }
    cbProgress(1);
  }
  Utils::ResetShader(nullptr);
}

}  // namespace Veltra
