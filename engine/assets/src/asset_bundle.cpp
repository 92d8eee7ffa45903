#include "engine/assets/asset_bundle.h"

#include <exception>
#include <set>
#include <utility>

#include "asset_codec_private.h"
#include "asset_store_private.h"
#include "engine/assets/bundle_format.h"
#include "engine/core/log.h"

namespace Engine {
namespace {

using Internal::AssetStore;

// A reader of the bundle's header and index, or the reason there is none; `what` starts the reason.
template <class MakeSource>
Result<std::unique_ptr<BundleReader>> OpenReader(MakeSource makeSource, const std::string& what) {
  AssetStore::Current();  // fails clearly without a player, before any work
  try {
    return std::make_unique<BundleReader>(makeSource());
  } catch (const std::exception& problem) {
    return Failure(what + ": " + problem.what());
  }
}

}  // namespace

void AssetBundleRequest::Finish(Asset* asset) {
  m_asset = asset;
  Complete();
}

AssetBundle::AssetBundle(std::string name, std::unique_ptr<BundleReader> reader) : m_name(std::move(name)), m_reader(std::move(reader)) {}

AssetBundle::~AssetBundle() = default;

Result<AssetBundle*> AssetBundle::Register(std::unique_ptr<BundleReader> reader, std::string name) {
  AssetStore& store = AssetStore::Current();
  if (store.FindBundle(name)) return Failure("a bundle named \"" + name + "\" is loaded already; unload it first");
  return store.Adopt(std::unique_ptr<AssetBundle>(new AssetBundle(std::move(name), std::move(reader))));
}

Result<AssetBundle*> AssetBundle::LoadFromMemory(std::vector<uint8_t> bytes, std::string name) {
  Result<std::unique_ptr<BundleReader>> reader =
      OpenReader([&bytes] { return BundleSource::FromMemory(std::move(bytes)); }, "bundle \"" + name + "\"");
  if (!reader) return Failure(reader.Error());
  return Register(std::move(reader).Value(), std::move(name));
}

Result<AssetBundle*> AssetBundle::LoadFromFile(const std::filesystem::path& path, std::string name) {
  Result<std::unique_ptr<BundleReader>> reader =
      OpenReader([&path] { return BundleSource::FromFile(path); }, "bundle \"" + name + "\" (" + path.string() + ")");
  if (!reader) return Failure(reader.Error());
  return Register(std::move(reader).Value(), std::move(name));
}

AssetBundle* AssetBundle::Find(std::string_view name) {
  const AssetStore* store = AssetStore::Existing();
  return store ? store->FindBundle(name) : nullptr;
}

std::vector<AssetBundle*> AssetBundle::AllLoaded() {
  const AssetStore* store = AssetStore::Existing();
  return store ? store->Bundles() : std::vector<AssetBundle*>{};
}

std::vector<std::string> AssetBundle::AssetNames() const {
  std::set<std::string> names;
  for (const BundleIndexEntry& entry : m_reader->Entries()) names.insert(entry.name);
  return {names.begin(), names.end()};
}

bool AssetBundle::Contains(std::string_view assetName) const {
  for (const BundleIndexEntry& entry : m_reader->Entries()) {
    if (entry.name == assetName) return true;
  }
  return false;
}

Asset* AssetBundle::LoadAsset(std::string_view assetName, AssetType type) { return Load(assetName, type, false); }

Asset* AssetBundle::Load(std::string_view assetName, AssetType type, bool reportMissing) {
  auto describe = [&] { return "bundle \"" + m_name + "\", asset \"" + std::string(assetName) + "\" (" + std::string(ToString(type)) + ")"; };
  const BundleIndexEntry* entry = m_reader->Find(assetName, type);
  if (!entry) {
    if (reportMissing) Log::Error(describe() + (Contains(assetName) ? ": the bundle holds that asset only as another type" : ": no such asset"));
    return nullptr;
  }
  Ref<Asset>& loaded = m_loaded[{entry->name, type}];
  if (Asset* alive = loaded.Get()) return alive;
  try {
    loaded = AssetStore::Current().Adopt(Internal::AssetCodec::Decode(type, entry->name, m_reader->ReadPayload(*entry), describe()));
  } catch (const std::exception& problem) {
    // A payload that can not be read or decoded is an error whoever asked.
    Log::Error(describe() + ": " + problem.what());
    return nullptr;
  }
  return loaded.Get();
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string assetName, AssetType type) {
  std::shared_ptr<AssetBundleRequest> request(new AssetBundleRequest());
  AssetStore::Current().RunNextFrame([request, bundle = Ref<AssetBundle>(this), name = std::move(assetName), type, bundleName = m_name] {
    AssetBundle* live = bundle.Get();
    if (!live) Log::Error("bundle \"" + bundleName + "\" was unloaded before asset \"" + name + "\" could be loaded from it");
    request->Finish(live ? live->Load(name, type, true) : nullptr);
  });
  return request;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  AssetStore& store = AssetStore::Current();
  if (unloadAllLoadedObjects) {
    for (auto& [key, asset] : m_loaded) store.Release(asset.Get());
  }
  store.Release(this);  // `this` is gone from here on
}

}  // namespace Engine
