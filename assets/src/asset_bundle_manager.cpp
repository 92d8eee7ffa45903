/*
 * Loads asset bundles by name together with their dependencies and hands out operations that
 * callers poll for an asset, a scene or a whole bundle. The base URL is set first, then Initialize
 * fetches the manifest, which supplies hashes, variants and dependencies for later loads. A
 * request starts its downloads and tracks an operation; the driver component later moves finished
 * downloads into the loaded or the error table and steps the operations, which look up their
 * bundle through GetLoadedAssetBundle. The tables are static, so they are shared by the operations
 * and outlive a driver. With a simulation source directory set, assets come from project files
 * instead.
 */
#include "assets/asset_bundle_manager.h"

#include <algorithm>
#include <climits>
#include <filesystem>

#include "engine/assets/asset_sources.h"
#include "engine/assets/asset_loads.h"
#include "engine/assets/builtin_resources.h"
#include "engine/assets/bundle_scenes.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/player.h"
#include "engine/core/text.h"
#include "engine/core/scene_object.h"
#include "shell/app_setting.h"

namespace AssetBundles {
namespace {

const char* const kManifestMissing = "Please initialize AssetBundleManifest by calling AssetBundleManager.Initialize()";

// The pieces of a bundle name split at ".": "base.variant" gives "base" and "variant".
std::pair<std::string_view, std::string_view> BaseAndVariant(std::string_view name) {
  // Anything after a second dot is dropped: "ui.hd.bundle" gives "ui" and "hd". Both views point
  // into the caller's string, which has to outlive them.
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return {name, {}};
  std::string_view variant = name.substr(dot + 1);
  return {name.substr(0, dot), variant.substr(0, variant.find('.'))};
}

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return "";
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

// [SECTION] Logging and settings.

void AssetBundleManager::Log(LogType logType, std::string_view text) {
  const std::string line = "[AssetBundleManager] " + std::string(text);
  if (logType == LogType::Error)
    Engine::Log::Error(line);
  else if (m_LogMode == LogMode::All)
    Engine::Log::Info(line);
}

// Empties the shared tables and settings but leaves the driver's scene object alone. Engine
// bundles still open are not closed here, so StartOver unloads them before the table that lists
// them is cleared.
void AssetBundleManager::RestoreStartState() {
  assetBundleURL.clear();
  m_LogMode = LogMode::All;
  m_BaseDownloadingURL.clear();
  m_ActiveVariants.clear();
  m_AssetBundleManifest = {};
  m_LoadedAssetBundles.clear();
  m_DownloadingWWWs.clear();
  m_DownloadingErrors.clear();
  m_InProgressOperations.clear();
  m_Dependencies.clear();
  m_SimulationSourceDirectory.clear();
  m_SimulatedAssets.clear();
  m_Driver = {};
  m_TakeUpScheduled = false;
}

void AssetBundleManager::StartOver() {
  for (auto& [name, loaded] : m_LoadedAssetBundles) {
    if (Engine::AssetBundle* engineBundle = loaded.m_AssetBundle.Get()) engineBundle->Unload(false);
  }
  RestoreStartState();
}

std::string AssetBundleManager::GetStreamingAssetsDirectoryForAssetBundleServer() {
  if (Engine::Application::IsEditor()) {
    std::string directory = std::filesystem::current_path().string();
    std::replace(directory.begin(), directory.end(), '\\', '/');
    return "file://" + directory;
  }
  const Engine::PlatformKind platform = Engine::Application::Platform();
  if (platform == Engine::PlatformKind::Android || platform == Engine::PlatformKind::IOS)
    return Engine::Application::StreamingAssetsPath();
  return "file://" + Engine::Application::StreamingAssetsPath();
}

// Nothing here adds separators, and bundle names are later appended straight to the base URL, so
// relativePath brings its own slashes: "/Bundles/" and the bundle "ui" end in "/Bundles/ui".
void AssetBundleManager::SetSourceAssetBundleDirectory(std::string_view relativePath) {
  m_BaseDownloadingURL = GetStreamingAssetsDirectoryForAssetBundleServer() + std::string(relativePath);
}

// The platform name follows absolutePath directly, so absolutePath has to end in a slash.
void AssetBundleManager::SetSourceAssetBundleURL(std::string_view absolutePath) {
  m_BaseDownloadingURL = std::string(absolutePath) + Veltra::AppSetting::PlatformName() + "/";
}

// The text is trimmed because a line break at its end would become part of every bundle URL built
// from it. A missing or blank resource leaves the base URL as it was.
void AssetBundleManager::SetDevelopmentAssetBundleServer() {
  const Engine::TextAsset* resource = Engine::BuiltinResources::Load<Engine::TextAsset>("AssetBundleServerURL");
  const std::string url = resource ? Trim(resource->Text()) : "";
  if (url.empty()) {
    Log(LogType::Error, "Development Server URL could not be found.");
    return;
  }
  SetSourceAssetBundleURL(url);
}

// [SECTION] Bundles and their dependencies.

LoadedAssetBundle* AssetBundleManager::GetLoadedAssetBundle(std::string_view assetBundleName, std::string& error) {
  // Callers read result and error together: null with an empty error means not ready yet, null
  // with an error means the bundle itself failed, and a bundle with an error means a dependency
  // failed. Clearing the error first keeps a reused string from repeating an earlier answer.
  error.clear();
  if (auto failed = m_DownloadingErrors.find(assetBundleName); failed != m_DownloadingErrors.end()) {
    error = failed->second;
    return nullptr;
  }
  auto loaded = m_LoadedAssetBundles.find(assetBundleName);
  if (loaded == m_LoadedAssetBundles.end()) return nullptr;
  auto dependencies = m_Dependencies.find(assetBundleName);
  if (dependencies == m_Dependencies.end()) return &loaded->second;
  // The walk stops at the first dependency that failed or is absent. With a loaded, b downloading
  // and c failed, the answer is null without an error until b is in; after that the bundle comes
  // back with c's error.
  for (const std::string& dependency : dependencies->second) {
    if (auto failed = m_DownloadingErrors.find(dependency); failed != m_DownloadingErrors.end()) {
      error = failed->second;  // the bundle still counts as loaded: its own assets can load
      return &loaded->second;
    }
    if (!m_LoadedAssetBundles.contains(dependency)) return nullptr;
  }
  return &loaded->second;
}

bool AssetBundleManager::RequireManifest() {
  if (m_AssetBundleManifest) return true;
  Engine::Log::Error(kManifestMissing);
  return false;
}

void AssetBundleManager::LoadAssetBundle(const std::string& assetBundleName, bool isLoadingAssetBundleManifest) {
  Log(LogType::Info,
      "Loading Asset Bundle " + std::string(isLoadingAssetBundleManifest ? "Manifest: " : ": ") + assetBundleName);
  // The manifest's own bundle skips this check and the dependency lookup, as both need what it is
  // about to bring. For other bundles nothing is queued until the manifest is installed.
  if (!isLoadingAssetBundleManifest && !RequireManifest()) return;
  const bool alreadyThere = LoadAssetBundleInternal(assetBundleName, isLoadingAssetBundleManifest);
  if (!alreadyThere && !isLoadingAssetBundleManifest) LoadDependencies(assetBundleName);
}

// Returns true when there is no download to start: the bundle is loaded and gains a reference, is
// already downloading, or has no URL and gets an error recorded. False means this call started the
// download, which tells LoadAssetBundle to request the dependencies.
bool AssetBundleManager::LoadAssetBundleInternal(const std::string& assetBundleName,
                                                 bool isLoadingAssetBundleManifest) {
  if (auto loaded = m_LoadedAssetBundles.find(assetBundleName); loaded != m_LoadedAssetBundles.end()) {
    ++loaded->second.m_ReferencedCount;
    return true;
  }
  if (m_DownloadingWWWs.contains(assetBundleName)) return true;  // one download serves every request

  auto registered = assetBundleURL.find(assetBundleName);
  // A bundle name alone is no location: as a URL it would name a host.
  if (registered == assetBundleURL.end() && m_BaseDownloadingURL.empty()) {
    RecordError(assetBundleName, "Failed downloading bundle " + assetBundleName +
                                     ": no manifest lists it and there is no base URL to fetch it from");
    return true;
  }
  const std::string url = registered != assetBundleURL.end() ? registered->second : m_BaseDownloadingURL + assetBundleName;
  // A cached download needs the bundle's hash from the manifest. The manifest's own bundle is
  // fetched before there is a manifest to ask, so it takes the plain form.
  std::shared_ptr<Engine::BundleDownload> download =
      isLoadingAssetBundleManifest
          ? Engine::BundleDownload::Plain(url, assetBundleName)
          : Engine::BundleDownload::Cached(url, assetBundleName, m_AssetBundleManifest->GetAssetBundleHash(assetBundleName));
  download->AddCompleted([](Engine::AsyncOperation&) { OnDownloadFinished(); });
  m_DownloadingWWWs[assetBundleName] = std::move(download);
  return false;
}

void AssetBundleManager::LoadDependencies(const std::string& assetBundleName) {
  if (!RequireManifest()) return;
  std::vector<std::string> dependencies = m_AssetBundleManifest->GetAllDependencies(assetBundleName);
  if (dependencies.empty()) return;
  // Names are remapped before they are loaded and stored, because GetLoadedAssetBundle searches
  // the loaded table under exactly the names kept here. If "hd" is the active variant and the
  // manifest has "ui.hd", a listed "ui.sd" is loaded and remembered as "ui.hd".
  for (std::string& dependency : dependencies) dependency = RemapVariantName(dependency);
  // The manifest's list holds indirect dependencies too, so their own dependencies are not walked.
  for (const std::string& dependency : dependencies) LoadAssetBundleInternal(dependency, false);
  m_Dependencies[assetBundleName] = std::move(dependencies);
}

void AssetBundleManager::UnloadAssetBundle(std::string_view assetBundleName) {
  UnloadAssetBundleInternal(assetBundleName);
  UnloadDependencies(assetBundleName);
}

// Drops one reference and unloads at the last: a count of 2 goes to 1 and stops there, the next
// call reaches 0 and removes the entry. A name that GetLoadedAssetBundle answers with null is left
// alone.
void AssetBundleManager::UnloadAssetBundleInternal(std::string_view assetBundleName) {
  std::string error;
  LoadedAssetBundle* bundle = GetLoadedAssetBundle(assetBundleName, error);
  if (bundle == nullptr) return;
  if (--bundle->m_ReferencedCount > 0) return;
  if (Engine::AssetBundle* engineBundle = bundle->m_AssetBundle.Get()) engineBundle->Unload(false);
  m_LoadedAssetBundles.erase(m_LoadedAssetBundles.find(assetBundleName));
  Log(LogType::Info, std::string(assetBundleName) + " has been unloaded successfully");
}

// Works from the remapped list that LoadDependencies stored, so it releases the names that were
// requested. Indirect dependencies are in that list too, so no recursion is needed.
void AssetBundleManager::UnloadDependencies(std::string_view assetBundleName) {
  auto dependencies = m_Dependencies.find(assetBundleName);
  if (dependencies == m_Dependencies.end()) return;
  for (const std::string& dependency : dependencies->second) UnloadAssetBundleInternal(dependency);
  m_Dependencies.erase(dependencies);
}

Engine::BundleDownload* AssetBundleManager::GetAssetBundleWWW(std::string_view assetBundleName) {
  auto download = m_DownloadingWWWs.find(assetBundleName);
  return download == m_DownloadingWWWs.end() ? nullptr : download->second.get();
}

// Among the bundles sharing the base name, picks the one whose variant stands earliest in
// m_ActiveVariants. With "hd" and "sd" active in that order, "ui.sd" scores 1 and "ui.hd" scores
// 0, so a request for either gives "ui.hd". A base without variants, or a call before the manifest
// is installed, gives the name back unchanged.
std::string AssetBundleManager::RemapVariantName(const std::string& assetBundleName) {
  if (!m_AssetBundleManifest) return assetBundleName;
  const std::vector<std::string>& withVariant = m_AssetBundleManifest->GetAllAssetBundlesWithVariant();
  const std::string_view base = BaseAndVariant(assetBundleName).first;
  // One below the starting bestFit, so an inactive variant is still taken when nothing better
  // turns up. The comparison is strict, so the first such candidate stays.
  constexpr int32_t kNotActive = INT32_MAX - 1;
  int32_t bestFit = INT32_MAX;
  int32_t bestIndex = -1;
  for (std::size_t i = 0; i < withVariant.size(); ++i) {
    const auto [candidateBase, variant] = BaseAndVariant(withVariant[i]);
    if (candidateBase != base) continue;
    const auto active = std::find(m_ActiveVariants.begin(), m_ActiveVariants.end(), variant);
    const int32_t fit = active == m_ActiveVariants.end() ? kNotActive : static_cast<int32_t>(active - m_ActiveVariants.begin());
    if (fit < bestFit) {
      bestFit = fit;
      bestIndex = static_cast<int32_t>(i);
    }
  }
  if (bestIndex < 0) return assetBundleName;
  if (bestFit == kNotActive)
    Engine::Log::Warning("Ambigious asset bundle variant chosen because there was no matching active variant: " +
                         withVariant[bestIndex]);
  return withVariant[bestIndex];
}

// [SECTION] Starting operations.

template <class Operation>
std::shared_ptr<Operation> AssetBundleManager::Track(std::shared_ptr<Operation> operation) {
  // The list shares ownership, so an operation is still stepped after its caller lets go of it,
  // until its Update returns false.
  m_InProgressOperations.push_back(operation);
  return operation;
}

std::shared_ptr<AssetBundleLoadAssetOperation> AssetBundleManager::Initialize() {
  return Initialize(Veltra::AppSetting::PlatformName());
}

std::shared_ptr<AssetBundleLoadAssetOperation> AssetBundleManager::Initialize(std::string manifestAssetBundleName) {
  // After StartOver the driver of the first start is still there: one driver steps the downloads.
  if (Engine::SceneObject* existing = Engine::SceneObject::Find(DriverName)) {
    m_Driver = existing->GetComponent<AssetBundleManager>();
  } else {
    Engine::SceneObject* driver = Engine::SceneObject::Create(DriverName);
    m_Driver = driver->AddComponent<AssetBundleManager>();
    driver->MarkPersistent();
  }
  // Simulation needs no manifest, so a null result here means there is nothing to wait for, not a
  // failure.
  if (!m_SimulationSourceDirectory.empty()) return nullptr;
  LoadAssetBundle(manifestAssetBundleName, true);
  return Track(std::make_shared<AssetBundleLoadManifestOperation>(std::move(manifestAssetBundleName), ManifestAssetName,
                                                                  Engine::AssetType::BundleManifest));
}

std::shared_ptr<AssetBundleLoadAssetOperation> AssetBundleManager::LoadAssetAsync(std::string assetBundleName,
                                                                                 std::string assetName,
                                                                                 Engine::AssetType type) {
  Log(LogType::Info, "Loading " + assetName + " from " + assetBundleName + " bundle");
  if (!m_SimulationSourceDirectory.empty())
    return std::make_shared<AssetBundleLoadAssetOperationSimulation>(LoadSimulatedAsset(assetBundleName, assetName, type));
  // The remapped name is the key in the download, error and loaded tables, so the operation has to
  // wait under it and not under the name asked for.
  const std::string bundle = RemapVariantName(assetBundleName);
  LoadAssetBundle(bundle);
  // The bundle's own read from the cache takes the asset along: once the bundle is there, the
  // operation's load of it needs no second read.
  if (Engine::BundleDownload* download = GetAssetBundleWWW(bundle)) download->ReadAhead(assetName, type);
  return Track(std::make_shared<AssetBundleLoadAssetOperationFull>(bundle, std::move(assetName), type));
}

Engine::Asset* AssetBundleManager::LoadSimulatedAsset(std::string_view assetBundleName, std::string_view assetName,
                                                      Engine::AssetType type) {
  namespace fs = std::filesystem;
  const std::string extension = Veltra::AppSetting::ExtName();
  if (!assetBundleName.ends_with(extension)) return nullptr;
  const std::string_view bundlePath = assetBundleName.substr(0, assetBundleName.size() - extension.size());
  // A file makes a bundle of its own, unless folders above it hold the folder-bundle marker: then
  // it is in the outermost one's bundle.
  const auto inBundle = [&](const fs::path& relative) {
    fs::path bundleSource = relative;
    // The climb goes from the file upwards and a later hit replaces an earlier one, which is how
    // the outermost marked folder wins. It ends at the empty path, so a marker in the source
    // directory itself does not count.
    for (fs::path folder = relative.parent_path(); !folder.empty(); folder = folder.parent_path()) {
      if (fs::exists(m_SimulationSourceDirectory / folder / ".onebundle")) bundleSource = folder;
    }
    // Only the source's side is lowered, so the bundle name has to arrive in lower case.
    // "UI/Shop/Icon.png" belongs to "ui" when both "UI" and "UI/Shop" hold markers, and to
    // "ui/shop/icon.png" when neither does.
    return Engine::AsciiLower(bundleSource.generic_string()) == bundlePath;
  };
  // The first source in path order that the bundle holds under that name and type.
  std::vector<fs::path> matches;
  std::error_code error;
  for (fs::recursive_directory_iterator it(m_SimulationSourceDirectory, error), end; !error && it != end; it.increment(error)) {
    const fs::path& file = it->path();
    if (!it->is_regular_file(error) || file.stem() != assetName || Engine::AssetTypeForExtension(file.extension().string()) != type)
      continue;
    if (inBundle(file.lexically_relative(m_SimulationSourceDirectory))) matches.push_back(file);
  }
  if (matches.empty()) return nullptr;
  // Directory iteration has no specified order; taking the smallest path makes the choice
  // repeatable when several files match.
  const fs::path& source = *std::ranges::min_element(matches);
  Engine::Ref<Engine::Asset>& simulated = m_SimulatedAssets[source];
  if (!simulated) simulated = Engine::LoadSourceFile(source, std::string(assetName));
  return simulated.Get();
}

std::shared_ptr<AssetBundleLoadOperation> AssetBundleManager::LoadLevelAsync(std::string assetBundleName,
                                                                            std::string levelName, bool isAdditive) {
  Log(LogType::Info, "Loading " + levelName + " from " + assetBundleName + " bundle");
  const std::string bundle = RemapVariantName(assetBundleName);
  LoadAssetBundle(bundle);
  return Track(std::make_shared<AssetBundleLoadLevelOperation>(bundle, std::move(levelName), isAdditive));
}

std::shared_ptr<AssetBundleLoadOperation> AssetBundleManager::LoadAssetBundleAsync(std::string assetBundleName) {
  Log(LogType::Info, "Loading " + assetBundleName + " bundle");
  const std::string bundle = RemapVariantName(assetBundleName);
  LoadAssetBundle(bundle);
  // The operation shares the download, so progress and state stay readable after
  // TakeUpFinishedWork removes it from the table. A bundle that is already loaded has no download
  // to share.
  auto download = m_DownloadingWWWs.find(bundle);
  return Track(std::make_shared<AssetBundleLoadOperationFull>(
      bundle, download == m_DownloadingWWWs.end() ? nullptr : download->second));
}

// [SECTION] The frame update.

void AssetBundleManager::RecordError(const std::string& assetBundleName, std::string error) {
  m_DownloadingErrors.try_emplace(assetBundleName, std::move(error));  // the first error stays
}

void AssetBundleManager::OnDownloadFinished() {
  // Completions arrive in the engine's frame-start work, before any component's update. One
  // take-up at that point's next round serves every download that finished by then, so what they
  // make possible is done before the tasks waiting for it look in this frame.
  // Downloads in flight as the player ends complete while it is torn down: nobody takes them up.
  if (m_TakeUpScheduled || !Engine::Player::Current()) return;
  m_TakeUpScheduled = true;
  Engine::AssetLoads::RunAtNextPoint([] {
    // Cleared before the work starts, so a download completing during it can schedule another
    // take-up.
    m_TakeUpScheduled = false;
    if (AssetBundleManager* driver = m_Driver.Get()) driver->TakeUpFinishedWork();
  });
}

// Needed beside the scheduled take-up: an operation on a bundle that was loaded earlier starts no
// download, so no completion would step it.
void AssetBundleManager::OnUpdate() { TakeUpFinishedWork(); }

// Downloads are settled before operations are stepped, so an operation finds a bundle that arrived
// in the same call.
void AssetBundleManager::TakeUpFinishedWork() {
  // Finished names are collected first, because erasing the current entry inside the range loop
  // would invalidate its iterator.
  keysToRemove.clear();
  for (const auto& [name, download] : m_DownloadingWWWs) {
    if (!download->Error().empty()) {
      RecordError(name, "Failed downloading bundle " + name + " from " + download->Url() + ": " + download->Error());
      keysToRemove.push_back(name);
    } else if (download->IsDone()) {
      if (Engine::AssetBundle* bundle = download->GetAssetBundle())
        m_LoadedAssetBundles.try_emplace(name, bundle);
      else
        RecordError(name, name + " is not a valid asset bundle.");
      keysToRemove.push_back(name);
    }
  }
  for (const std::string& name : keysToRemove) m_DownloadingWWWs.erase(name);

  // Operations may start others while they update: walk by index and re-read the size. The ones
  // that go on are moved up over the finished ones in one pass, keeping their order, so finishing
  // many operations in one frame costs one walk of the list. An update that throws leaves the list
  // whole: the gap left so far is closed before the exception goes on.
  std::vector<std::shared_ptr<AssetBundleLoadOperation>>& operations = m_InProgressOperations;
  // Slots below kept hold the operations that go on, and i is the one being stepped. With A, B and
  // C where B finishes, C moves to slot 1, kept ends at 2 and the resize drops the last slot.
  std::size_t kept = 0;
  std::size_t i = 0;
  try {
    for (; i < operations.size(); ++i) {
      if (!operations[i]->Update()) continue;
      if (kept != i) operations[kept] = std::move(operations[i]);
      ++kept;
    }
  } catch (...) {
    // The operation that threw sits at i and stays listed. With A going on, B finished and C
    // throwing, kept is 1 and i is 2, so only slot 1 is erased and A and C remain.
    operations.erase(operations.begin() + static_cast<std::ptrdiff_t>(kept), operations.begin() + static_cast<std::ptrdiff_t>(i));
    throw;
  }
  operations.resize(kept);
}

// [SECTION] Operations.

bool AssetBundleLoadAssetOperationFull::Update() {
  // Returning true asks the driver to step the operation again. Once the request exists the
  // operation leaves the list, and callers follow the request through IsDone and GetAsset.
  if (m_Request) return false;
  LoadedAssetBundle* bundle = AssetBundleManager::GetLoadedAssetBundle(m_AssetBundleName, m_DownloadingError);
  Engine::AssetBundle* engineBundle = bundle ? bundle->m_AssetBundle.Get() : nullptr;
  if (engineBundle == nullptr) return true;
  m_Request = engineBundle->LoadAssetAsync(m_AssetName, m_Type);
  return false;
}

bool AssetBundleLoadAssetOperationFull::IsDone() {
  // A failure counts as done so that waiting callers get out; GetAsset then gives null. Once a
  // request exists the error no longer matters, as it can only be that of a dependency.
  if (!m_Request && !m_DownloadingError.empty()) {
    Engine::Log::Error(m_DownloadingError);
    return true;
  }
  return m_Request && m_Request->IsDone();
}

Engine::Asset* AssetBundleLoadAssetOperationFull::GetAsset() {
  return m_Request && m_Request->IsDone() ? m_Request->GetAsset() : nullptr;
}

bool AssetBundleLoadManifestOperation::Update() {
  const bool hadRequest = m_Request != nullptr;
  // The base result is ignored: it turns false as soon as the request exists, while this operation
  // has to stay listed until the manifest is installed.
  AssetBundleLoadAssetOperationFull::Update();
  // A request that is done at once gets no callback, since the block below installs its asset in
  // this same call.
  if (m_Request && !hadRequest && !m_Request->IsDone()) {
    // Installed as soon as the load completes, at the start of its frame: a task waiting for the
    // manifest then sees it in that frame, not one later, after this driver's next update.
    m_Request->AddCompleted([request = m_Request.get()](Engine::AsyncOperation&) {
      AssetBundleManager::SetAssetBundleManifestObject(dynamic_cast<Engine::BundleManifest*>(request->GetAsset()));
    });
  }
  if (m_Request && m_Request->IsDone()) {
    AssetBundleManager::SetAssetBundleManifestObject(GetAsset<Engine::BundleManifest>());
    return false;
  }
  return true;
}

bool AssetBundleLoadLevelOperation::Update() {
  if (m_Request) return false;
  // The bundle is only checked for presence here; the scene itself is requested by level name.
  LoadedAssetBundle* bundle = AssetBundleManager::GetLoadedAssetBundle(m_AssetBundleName, m_DownloadingError);
  if (bundle == nullptr) return true;
  m_Request = Engine::BundleScenes::LoadSceneAsync(m_LevelName, m_IsAdditive ? Engine::SceneLoadMode::Additive
                                                                             : Engine::SceneLoadMode::Single);
  return false;
}

bool AssetBundleLoadLevelOperation::IsDone() {
  if (!m_Request && !m_DownloadingError.empty()) {
    Engine::Log::Error(m_DownloadingError);
    return true;
  }
  return m_Request && m_Request->IsDone();
}

AssetBundleLoadOperationFull::AssetBundleLoadOperationFull(std::string bundleName,
                                                           std::shared_ptr<Engine::BundleDownload> download)
    : m_AssetBundleName(std::move(bundleName)), www(std::move(download)) {}

// Takes a reference to the engine bundle out of the table for the caller, and stays listed until
// GetLoadedAssetBundle hands the bundle out.
bool AssetBundleLoadOperationFull::Update() {
  LoadedAssetBundle* loaded = AssetBundleManager::GetLoadedAssetBundle(m_AssetBundleName, m_DownloadingError);
  m_HasBundle = loaded != nullptr;
  if (m_HasBundle) bundle = loaded->m_AssetBundle;
  return !m_HasBundle;
}

bool AssetBundleLoadOperationFull::IsDone() {
  // Tested before the error, so a bundle whose dependency failed still counts as done without an
  // error being logged.
  if (m_HasBundle) return true;
  if (!www) return false;
  if (!m_DownloadingError.empty()) {
    Engine::Log::Error(m_DownloadingError);
    return true;
  }
  return www->IsDone();
}

float AssetBundleLoadOperationFull::Progress() {
  if (m_HasBundle) return 1;
  return www ? www->Progress() : 0;
}

}  // namespace AssetBundles
