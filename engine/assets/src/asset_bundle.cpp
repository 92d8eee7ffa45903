/*
 * Opens bundles, hands out their assets and gives the same object for a name and type while it
 * lives. Opening reads the index; a payload is read when its asset is asked for, or taken from
 * bytes that were read ahead. Synchronous loads read and decode at once, while asynchronous loads
 * from a file read on a worker and decode on the main thread. Both paths end in Adopt, which
 * records the object in m_loaded. The current AssetStore owns the bundles and assets, so
 * references to them can turn null and are checked before use.
 */
#include "engine/assets/asset_bundle.h"

#include <exception>
#include <set>
#include <stdexcept>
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
Result<std::shared_ptr<const BundleReader>> OpenReader(MakeSource makeSource, const std::string& what) {
  // makeSource runs inside the try, so a file that can not be opened and an invalid index both
  // come back as a Failure starting with `what`.
  try {
    return std::shared_ptr<const BundleReader>(std::make_shared<BundleReader>(makeSource()));
  } catch (const std::exception& problem) {
    return Failure(what + ": " + problem.what());
  }
}

}  // namespace

void AssetBundleRequest::Finish(Asset* asset) {
  // Stored before Complete, so whatever runs on completion already finds the asset. A failed load
  // completes too, with null.
  m_asset = asset;
  Complete();
}

AssetBundle::AssetBundle(std::string name, std::shared_ptr<const BundleReader> reader) : m_name(std::move(name)), m_reader(std::move(reader)) {}

AssetBundle::~AssetBundle() = default;

Result<AssetBundle*> AssetBundle::Register(std::shared_ptr<const BundleReader> reader, std::string name) {
  AssetStore& store = AssetStore::Current();
  // Names must be unique among loaded bundles because Find looks them up by name alone. The check
  // comes after the index was read, so a duplicate still pays for opening.
  if (store.FindBundle(name)) return Failure("a bundle named \"" + name + "\" is loaded already; unload it first");
  return store.Adopt(std::unique_ptr<AssetBundle>(new AssetBundle(std::move(name), std::move(reader))));
}

Result<AssetBundle*> AssetBundle::LoadFromMemory(std::vector<uint8_t> bytes, std::string name) {
  AssetStore::Current();  // fails clearly without a player, before any work
  // The lambda moves `bytes` out, which works because OpenReader calls it just once.
  Result<std::shared_ptr<const BundleReader>> reader =
      OpenReader([&bytes] { return BundleSource::FromMemory(std::move(bytes)); }, "bundle \"" + name + "\"");
  if (!reader) return Failure(reader.Error());
  return Register(std::move(reader).Value(), std::move(name));
}

// Touches neither the store nor a bundle, unlike Register, so the opening can be done apart from
// the registration.
Result<std::shared_ptr<const BundleReader>> AssetBundle::OpenFile(const std::filesystem::path& path, const std::string& name) {
  return OpenReader([&path] { return BundleSource::FromFile(path); }, "bundle \"" + name + "\" (" + path.string() + ")");
}

Result<AssetBundle*> AssetBundle::LoadFromFile(const std::filesystem::path& path, std::string name) {
  AssetStore::Current();  // fails clearly without a player, before any work
  Result<std::shared_ptr<const BundleReader>> reader = OpenFile(path, name);
  if (!reader) return Failure(reader.Error());
  return Register(std::move(reader).Value(), std::move(name));
}

AssetBundle* AssetBundle::Find(std::string_view name) {
  // Existing rather than Current: asking without a store gives null instead of failing.
  const AssetStore* store = AssetStore::Existing();
  return store ? store->FindBundle(name) : nullptr;
}

std::vector<AssetBundle*> AssetBundle::AllLoaded() {
  const AssetStore* store = AssetStore::Existing();
  return store ? store->Bundles() : std::vector<AssetBundle*>{};
}

void AssetBundle::WaitForReadsInFlight() {
  if (AssetStore* store = AssetStore::Existing()) store->WaitForReads();
}

void AssetBundle::KeepReadAhead(std::vector<ReadAheadPayload> payloads) {
  // A later payload for the same name and type replaces the earlier one. The bytes stay here until
  // Load takes them.
  for (ReadAheadPayload& payload : payloads) m_readAhead[{std::move(payload.assetName), payload.type}] = std::move(payload.bytes);
}

std::vector<std::string> AssetBundle::AssetNames() const {
  // The set folds entries that differ only in type: a texture and a sprite both named "Logo" give
  // one name.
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

std::string AssetBundle::Describe(std::string_view assetName, AssetType type) const {
  return "bundle \"" + m_name + "\", asset \"" + std::string(assetName) + "\" (" + std::string(ToString(type)) + ")";
}

// `reportMissing` covers only an asset the index does not hold: LoadAsset passes false and gets a
// silent null, the asynchronous path passes true. Read and decode failures are logged either way.
Asset* AssetBundle::Load(std::string_view assetName, AssetType type, bool reportMissing) {
  const BundleIndexEntry* entry = m_reader->Find(assetName, type);
  if (!entry) {
    if (reportMissing)
      Log::Error(Describe(assetName, type) + (Contains(assetName) ? ": the bundle holds that asset only as another type" : ": no such asset"));
    return nullptr;
  }
  // A record whose object has since been released does not count as loaded, so the asset is then
  // decoded afresh.
  if (IsLoaded(*entry, type)) return m_loaded.at({entry->name, type}).Get();
  std::vector<uint8_t> payload;
  std::string readError;
  // Read-ahead bytes serve one load: they are moved out and the record erased, so loading the
  // asset again after its release reads from the source.
  if (const auto readAhead = m_readAhead.find({entry->name, type}); readAhead != m_readAhead.end()) {
    payload = std::move(readAhead->second);
    m_readAhead.erase(readAhead);
  } else {
    try {
      payload = m_reader->ReadPayload(*entry);
    } catch (const std::exception& problem) {
      // Kept as text and handed to Adopt, so both loading paths report a failed read in the same
      // way.
      readError = problem.what();
    }
  }
  return Adopt(*entry, type, std::move(payload), readError);
}

bool AssetBundle::IsLoaded(const BundleIndexEntry& entry, AssetType type) const {
  const auto loaded = m_loaded.find({entry.name, type});
  return loaded != m_loaded.end() && loaded->second.Get() != nullptr;
}

Asset* AssetBundle::Adopt(const BundleIndexEntry& entry, AssetType type, std::vector<uint8_t> payload, const std::string& readError) {
  // Creates an empty record when there is none. After a failure it stays empty, which IsLoaded
  // takes as not loaded, so a later load tries again.
  Ref<Asset>& loaded = m_loaded[{entry.name, type}];
  if (Asset* alive = loaded.Get()) return alive;  // loaded meanwhile, while its bytes were read
  try {
    if (!readError.empty()) throw std::runtime_error(readError);
    loaded = AssetStore::Current().Adopt(Internal::AssetCodec::Decode(type, entry.name, std::move(payload), Describe(entry.name, type)));
  } catch (const std::exception& problem) {
    // A payload that can not be read or decoded is an error whoever asked.
    Log::Error(Describe(entry.name, type) + ": " + problem.what());
    return nullptr;
  }
  return loaded.Get();
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string assetName, AssetType type) {
  std::shared_ptr<AssetBundleRequest> request(new AssetBundleRequest());
  const BundleIndexEntry* entry = m_reader->Find(assetName, type);
  // The worker is used only when a disk read is really needed. Assets that are missing, in memory,
  // already loaded or read ahead go through Load in the next frame instead, so the request is
  // never completed inside this call.
  if (entry && !m_reader->InMemory() && !IsLoaded(*entry, type) && !m_readAhead.contains({entry->name, type})) {
    LoadFromFileAsync(request, *entry, type);
    return request;
  }
  // Holds a Ref instead of a bare `this`, since the bundle may be unloaded before that frame. Its
  // name is copied so the error can still tell which bundle it was.
  AssetStore::Current().RunNextFrame([request, bundle = Ref<AssetBundle>(this), name = std::move(assetName), type, bundleName = m_name] {
    AssetBundle* live = bundle.Get();
    if (!live) Log::Error("bundle \"" + bundleName + "\" was unloaded before asset \"" + name + "\" could be loaded from it");
    request->Finish(live ? live->Load(name, type, true) : nullptr);
  });
  return request;
}

// The payload is read on the bundle-read worker and decoded on the main thread.
void AssetBundle::LoadFromFileAsync(const std::shared_ptr<AssetBundleRequest>& request, const BundleIndexEntry& entry, AssetType type) {
  struct Read {
    std::vector<uint8_t> payload;
    std::string error;
  };
  // Shared by both callbacks: the first fills it on the worker, the second empties it on the main
  // thread.
  auto read = std::make_shared<Read>();
  // The reading callback captures the shared reader and a copy of the entry but not the bundle, so
  // unloading the bundle during the read does not pull the reader away from under it.
  AssetStore::Current().ReadOffMainThread(
      [read, reader = m_reader, entry] {
        try {
          read->payload = reader->ReadPayload(entry);
        } catch (const std::exception& problem) {
          read->error = problem.what();
        }
      },
      [read, request, bundle = Ref<AssetBundle>(this), entry, type, bundleName = m_name] {
        AssetBundle* live = bundle.Get();
        if (!live) Log::Error("bundle \"" + bundleName + "\" was unloaded before asset \"" + entry.name + "\" could be loaded from it");
        // Two requests for one asset can both be reading, as neither finds it loaded when it
        // starts. The first to arrive decodes it; the second gets that same object from Adopt and
        // its bytes are dropped.
        request->Finish(live ? live->Adopt(entry, type, std::move(read->payload), read->error) : nullptr);
      });
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  AssetStore& store = AssetStore::Current();
  if (unloadAllLoadedObjects) {
    // Must come before the bundle's own release, because m_loaded goes away with the bundle. When
    // the flag is false the assets are not released here and stay with the store.
    for (auto& [key, asset] : m_loaded) store.Release(asset.Get());
  }
  store.Release(this);  // `this` is gone from here on
}

}  // namespace Engine
