#pragma once
// Loaded bundles and the assets in them. A bundle is an engine object owned by the running player:
// it lives until Unload or the end of the player, and keeps its file open (or its bytes in memory)
// to read each asset's payload the first time that asset is loaded. Loading the same asset again
// gives the same object while it lives.
//
// Only one bundle of a name can be loaded at a time; loading a second one of the same name fails.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/async_operation.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/result.h"

namespace Engine {

class AssetBundle;
class BundleDownload;
class BundleReader;
struct BundleIndexEntry;

// An asset's payload read along with its bundle, before anyone asked to load it.
struct ReadAheadPayload {
  std::string assetName;
  AssetType type;
  std::vector<uint8_t> bytes;
};

// An asynchronous asset load: it is carried out by the frame's asset loads, never inside the call
// that asks for it, and completes then. An asset whose bytes are in a file is read on the
// bundle-read worker and completes in the first frame that begins after the read; one whose bytes
// are there (already loaded, in a bundle held in memory, or read ahead with its bundle) completes
// at the next asset-load point: the start of the next frame, or the same point when asked from a
// completion raised there (so a chain of loads whose bytes are there takes one frame).
class AssetBundleRequest : public AsyncOperation {
 public:
  // The loaded asset once done; null before, when the asset was missing or of another type (an
  // error is logged then), and once the asset has been destroyed.
  Asset* GetAsset() const { return m_asset.Get(); }

 private:
  friend class AssetBundle;
  AssetBundleRequest() = default;
  void Finish(Asset* asset);

  Ref<Asset> m_asset;
};

class AssetBundle final : public Object {
 public:
  ~AssetBundle() override;

  // The bundle in `bytes`, registered under `name` (never null), or a failure with the reason on a
  // file that is no valid bundle or when a bundle of that name is loaded already. Needs a running
  // Player.
  static Result<AssetBundle*> LoadFromMemory(std::vector<uint8_t> bytes, std::string name);
  // The same for a bundle file; only its header and index are read now.
  static Result<AssetBundle*> LoadFromFile(const std::filesystem::path& path, std::string name);
  // The loaded bundle of that name, or null.
  static AssetBundle* Find(std::string_view name);
  // Every loaded bundle, in load order.
  static std::vector<AssetBundle*> AllLoaded();
  // Blocks until every bundle read asked for so far has finished on the bundle-read worker (its
  // completion still waits for the frame's asset loads). For tests that count frames: what they
  // count must not depend on how fast the worker runs.
  static void WaitForReadsInFlight();

  const std::string& Name() const { return m_name; }
  // The names of the assets in the bundle, sorted, each once.
  std::vector<std::string> AssetNames() const;
  // Whether the bundle holds an asset of that name, of any type.
  bool Contains(std::string_view assetName) const;

  // Loads the asset now. Null when the bundle holds no asset of that name and type; a payload that
  // can not be read or decoded gives null too, with an error logged.
  Asset* LoadAsset(std::string_view assetName, AssetType type);
  template <AssetClass T>
  T* LoadAsset(std::string_view assetName) {
    return AssetAs<T>(LoadAsset(assetName, T::kType));
  }
  std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string assetName, AssetType type);

  // Unloads the bundle: the bundle object is destroyed at once (refs to it turn null, its memory
  // is released before this returns). With false the assets loaded from it stay alive; with true
  // they are destroyed too. Requests still waiting complete with no asset.
  void Unload(bool unloadAllLoadedObjects);

 private:
  friend class BundleDownload;  // opens cached bundle files on the bundle-read worker

  AssetBundle(std::string name, std::shared_ptr<const BundleReader> reader);
  // A reader of the file's header and index, or the reason there is none. Touches nothing of the
  // player, so the bundle-read worker may call it.
  static Result<std::shared_ptr<const BundleReader>> OpenFile(const std::filesystem::path& path, const std::string& name);
  static Result<AssetBundle*> Register(std::shared_ptr<const BundleReader> reader, std::string name);
  // LoadAsset; with `reportMissing` a missing asset (or one of another type) is logged as an error.
  Asset* Load(std::string_view assetName, AssetType type, bool reportMissing);
  // The asset of `entry` as `type`, made from `payload` unless it is loaded already; null with an
  // error logged when the payload could not be read (`readError`) or decoded.
  Asset* Adopt(const BundleIndexEntry& entry, AssetType type, std::vector<uint8_t> payload, const std::string& readError);
  std::string Describe(std::string_view assetName, AssetType type) const;
  // Whether the asset of `entry` as `type` is loaded and alive.
  bool IsLoaded(const BundleIndexEntry& entry, AssetType type) const;
  void LoadFromFileAsync(const std::shared_ptr<AssetBundleRequest>& request, const BundleIndexEntry& entry, AssetType type);
  // Payloads read ahead with the bundle, used (and dropped) by the first load of each.
  void KeepReadAhead(std::vector<ReadAheadPayload> payloads);

  std::string m_name;
  // Shared with the reads in flight on the bundle-read worker, which may outlive the bundle.
  std::shared_ptr<const BundleReader> m_reader;
  std::map<std::pair<std::string, AssetType>, Ref<Asset>> m_loaded;
  std::map<std::pair<std::string, AssetType>, std::vector<uint8_t>> m_readAhead;
};

}  // namespace Engine
