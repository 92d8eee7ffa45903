#pragma once
// [SECTION] AssetBundleManager: turns bundle names into loaded bundles.
// [SECTION] The load operations it runs, one per asset, scene or bundle asked for.
//
// Each bundle file is downloaded once (through the engine's hash-keyed bundle cache, except the
// manifest bundle), kept loaded with a reference count, and loaded after the bundles it depends
// on. Where each file lives comes from the bundle URL map that the version check fills; a name
// missing from the map is fetched from the base downloading URL followed by the name. The
// dependencies come from the manifest bundle, named after the platform. Everything is static
// except the per-frame driver component on the persistent scene object "AssetBundleManager",
// which finishes downloads and advances the operations in progress.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_types.h"
#include "engine/assets/bundle_download.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/core/async_operation.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace AssetBundles {

enum class LogMode : int32_t { All = 0, JustErrors = 1 };
enum class LogType : int32_t { Info = 0, Warning = 1, Error = 2 };

class LoadedAssetBundle {
 public:
  explicit LoadedAssetBundle(Engine::AssetBundle* assetBundle) : m_AssetBundle(assetBundle) {}
  Engine::Ref<Engine::AssetBundle> m_AssetBundle;
  int32_t m_ReferencedCount = 1;
};

// Base of the operations. A task waits on one as on any custom wait: it keeps waiting while the
// operation is not done.
class AssetBundleLoadOperation : public Engine::CustomWait {
 public:
  // True: update me again next frame; false: I need no more updates.
  virtual bool Update() = 0;
  virtual bool IsDone() = 0;
  virtual float Progress() = 0;
  bool KeepWaiting() override { return !IsDone(); }
};

class AssetBundleLoadAssetOperation : public AssetBundleLoadOperation {
 public:
  // The loaded asset once the load is done; null before, and when it is missing.
  virtual Engine::Asset* GetAsset() = 0;
  template <class T>
  T* GetAsset() {
    return dynamic_cast<T*>(GetAsset());
  }
};

// Loads one asset from one bundle, once the bundle and its dependencies are loaded.
class AssetBundleLoadAssetOperationFull : public AssetBundleLoadAssetOperation {
 public:
  AssetBundleLoadAssetOperationFull(std::string bundleName, std::string assetName, Engine::AssetType type)
      : m_AssetBundleName(std::move(bundleName)), m_AssetName(std::move(assetName)), m_Type(type) {}
  bool Update() override;
  bool IsDone() override;
  float Progress() override { return m_Request ? m_Request->Progress() : 0.0f; }
  Engine::Asset* GetAsset() override;
  using AssetBundleLoadAssetOperation::GetAsset;

 protected:
  std::string m_AssetBundleName;
  std::string m_AssetName;
  std::string m_DownloadingError;
  Engine::AssetType m_Type;
  std::shared_ptr<Engine::AssetBundleRequest> m_Request;
};

// A load complete at creation, standing for the asset it was made with: the loads of simulated
// bundle loading, which take assets straight from the bundle sources and have no bundle to wait for.
class AssetBundleLoadAssetOperationSimulation : public AssetBundleLoadAssetOperation {
 public:
  explicit AssetBundleLoadAssetOperationSimulation(Engine::Asset* simulatedObject) : m_SimulatedObject(simulatedObject) {}
  bool Update() override { return false; }
  bool IsDone() override { return true; }
  float Progress() override { return 1; }
  // Null when the sources held no such asset (or it has been destroyed since).
  Engine::Asset* GetAsset() override { return m_SimulatedObject.Get(); }
  using AssetBundleLoadAssetOperation::GetAsset;

 private:
  Engine::Ref<Engine::Asset> m_SimulatedObject;
};

// Loads the manifest and installs it as the manager's manifest.
class AssetBundleLoadManifestOperation : public AssetBundleLoadAssetOperationFull {
 public:
  using AssetBundleLoadAssetOperationFull::AssetBundleLoadAssetOperationFull;
  bool Update() override;
};

// Loads one scene from one bundle.
class AssetBundleLoadLevelOperation : public AssetBundleLoadOperation {
 public:
  AssetBundleLoadLevelOperation(std::string bundleName, std::string levelName, bool isAdditive)
      : m_AssetBundleName(std::move(bundleName)), m_LevelName(std::move(levelName)), m_IsAdditive(isAdditive) {}
  bool Update() override;
  bool IsDone() override;
  float Progress() override { return m_Request ? m_Request->Progress() : 0.0f; }

 private:
  std::string m_AssetBundleName;
  std::string m_LevelName;
  bool m_IsAdditive;
  std::string m_DownloadingError;
  std::shared_ptr<Engine::AsyncOperation> m_Request;
};

// Waits for one bundle and its dependencies.
class AssetBundleLoadOperationFull : public AssetBundleLoadOperation {
 public:
  AssetBundleLoadOperationFull(std::string bundleName, std::shared_ptr<Engine::BundleDownload> download);
  bool Update() override;
  bool IsDone() override;
  float Progress() override;
  Engine::AssetBundle* GetAssetBundle() const { return bundle.Get(); }

 private:
  std::string m_AssetBundleName;
  std::string m_DownloadingError;
  std::shared_ptr<Engine::BundleDownload> www;
  Engine::Ref<Engine::AssetBundle> bundle;
  bool m_HasBundle = false;
};

class AssetBundleManager : public Engine::Component {
 public:
  static constexpr const char* DriverName = "AssetBundleManager";
  static constexpr const char* ManifestAssetName = "AssetBundleManifest";

  // [SECTION] Settings.
  static LogMode logMode() { return m_LogMode; }
  static void SetLogMode(LogMode mode) { m_LogMode = mode; }
  static const std::string& BaseDownloadingURL() { return m_BaseDownloadingURL; }
  static void SetBaseDownloadingURL(std::string url) { m_BaseDownloadingURL = std::move(url); }
  static const std::vector<std::string>& ActiveVariants() { return m_ActiveVariants; }
  static void SetActiveVariants(std::vector<std::string> variants) { m_ActiveVariants = std::move(variants); }
  static Engine::BundleManifest* AssetBundleManifestObject() { return m_AssetBundleManifest.Get(); }
  static void SetAssetBundleManifestObject(Engine::BundleManifest* manifest) { m_AssetBundleManifest = manifest; }

  // Bundle name to the full URL of its file, filled by the version check.
  static inline std::map<std::string, std::string, std::less<>> assetBundleURL;

  // [SECTION] Loading.
  // Creates the driver and starts loading the manifest bundle named after the platform.
  static std::shared_ptr<AssetBundleLoadAssetOperation> Initialize();
  static std::shared_ptr<AssetBundleLoadAssetOperation> Initialize(std::string manifestAssetBundleName);
  static std::shared_ptr<AssetBundleLoadAssetOperation> LoadAssetAsync(std::string assetBundleName,
                                                                       std::string assetName, Engine::AssetType type);
  static std::shared_ptr<AssetBundleLoadOperation> LoadLevelAsync(std::string assetBundleName, std::string levelName,
                                                                  bool isAdditive);
  static std::shared_ptr<AssetBundleLoadOperation> LoadAssetBundleAsync(std::string assetBundleName);

  // The bundle when it and every dependency are loaded. `error` gets the download error of the bundle
  // (then null is returned) or of a dependency (then the bundle is still returned); "" otherwise.
  static LoadedAssetBundle* GetLoadedAssetBundle(std::string_view assetBundleName, std::string& error);
  // Lowers the count of the bundle and of each of its dependencies; a bundle whose count reaches 0
  // is unloaded, keeping the assets already loaded from it.
  static void UnloadAssetBundle(std::string_view assetBundleName);
  // The download in flight for that name, or null.
  static Engine::BundleDownload* GetAssetBundleWWW(std::string_view assetBundleName);

  // [SECTION] Development set-ups.
  // Simulated bundle loading: with a source folder set, Initialize loads no manifest (it returns no
  // operation) and asset loads take the asset straight from the bundle sources below the folder (the
  // tree veltra-bundle builds the bundles from; files decode as built-in resources do), each through
  // an operation complete at creation; loading the same source again gives the same asset while it
  // lives. A bundle holds its file, or for a folder with the folder-bundle marker the files below
  // it, as veltra-bundle plans them. Variants and scenes are not simulated. An empty folder (the default) switches it off.
  static void SetSimulationSourceDirectory(std::filesystem::path folder) { m_SimulationSourceDirectory = std::move(folder); }
  static const std::filesystem::path& SimulationSourceDirectory() { return m_SimulationSourceDirectory; }
  static void SetSourceAssetBundleDirectory(std::string_view relativePath);
  static void SetSourceAssetBundleURL(std::string_view absolutePath);
  static void SetDevelopmentAssetBundleServer();

  // "[AssetBundleManager] " + text: errors always, the rest only in LogMode::All.
  static void Log(LogType logType, std::string_view text);

  // Back to the state at process start: no bundles, no manifest, empty maps. A process that runs the
  // shell more than once (the tests) calls it between runs.
  static void RestoreStartState();
  // Unloads every loaded bundle (the assets loaded from them stay) and forgets the manifest, the
  // registered locations, the downloads and their errors: a start-up that could not go on begins
  // again from its version check, which registers the locations anew.
  static void StartOver();

 protected:
  void OnUpdate() override;

 private:
  friend class AssetBundleLoadAssetOperationFull;
  friend class AssetBundleLoadManifestOperation;
  friend class AssetBundleLoadLevelOperation;
  friend class AssetBundleLoadOperationFull;

  static void LoadAssetBundle(const std::string& assetBundleName, bool isLoadingAssetBundleManifest = false);
  static bool LoadAssetBundleInternal(const std::string& assetBundleName, bool isLoadingAssetBundleManifest);
  static void LoadDependencies(const std::string& assetBundleName);
  static void UnloadAssetBundleInternal(std::string_view assetBundleName);
  static void UnloadDependencies(std::string_view assetBundleName);
  static std::string RemapVariantName(const std::string& assetBundleName);
  static std::string GetStreamingAssetsDirectoryForAssetBundleServer();
  static bool RequireManifest();
  static void RecordError(const std::string& assetBundleName, std::string error);
  // A download has finished: the driver takes it up in this frame's asset loads, as its next
  // frame update would, so that the operations waiting for it go on in this frame.
  static void OnDownloadFinished();
  // The frame update's work: finished downloads become loaded bundles (or errors), then every
  // operation in progress is updated.
  void TakeUpFinishedWork();
  template <class Operation>
  static std::shared_ptr<Operation> Track(std::shared_ptr<Operation> operation);
  static Engine::Asset* LoadSimulatedAsset(std::string_view assetBundleName, std::string_view assetName, Engine::AssetType type);

  std::vector<std::string> keysToRemove;

  // The driver created by Initialize, and whether a take-up of finished downloads is queued.
  static inline Engine::Ref<AssetBundleManager> m_Driver;
  static inline bool m_TakeUpScheduled = false;

  static inline LogMode m_LogMode = LogMode::All;
  static inline std::string m_BaseDownloadingURL;
  static inline std::vector<std::string> m_ActiveVariants;
  static inline Engine::Ref<Engine::BundleManifest> m_AssetBundleManifest;
  static inline std::map<std::string, LoadedAssetBundle, std::less<>> m_LoadedAssetBundles;
  static inline std::map<std::string, std::shared_ptr<Engine::BundleDownload>, std::less<>> m_DownloadingWWWs;
  static inline std::map<std::string, std::string, std::less<>> m_DownloadingErrors;
  static inline std::vector<std::shared_ptr<AssetBundleLoadOperation>> m_InProgressOperations;
  static inline std::map<std::string, std::vector<std::string>, std::less<>> m_Dependencies;
  static inline std::filesystem::path m_SimulationSourceDirectory;
  // Simulated assets by source file, so that loading one again gives the same asset.
  static inline std::map<std::filesystem::path, Engine::Ref<Engine::Asset>> m_SimulatedAssets;
};

}  // namespace AssetBundles
