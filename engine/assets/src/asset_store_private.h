#pragma once
// The owner of every asset and bundle of the running player, and of the work that waits for the
// start of the next frame.
//
// The store is made on first use and registers a FrameStart hook with the player; the hook holds
// the store, so the store, and with it every asset and bundle, is released when the player ends.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/asset_bundle.h"
#include "engine/core/ref.h"

namespace Engine::Internal {

class AssetStore {
 public:
  // The running player's store; throws std::logic_error when no player is running.
  static AssetStore& Current();
  // The store if one exists, without making one.
  static AssetStore* Existing();

  AssetStore() = default;
  ~AssetStore();
  AssetStore(const AssetStore&) = delete;
  AssetStore& operator=(const AssetStore&) = delete;

  Asset* Adopt(std::unique_ptr<Asset> asset);
  // Deletes the asset now when the store owns it.
  void Release(Asset* asset);

  AssetBundle* Adopt(std::unique_ptr<AssetBundle> bundle);
  void Release(AssetBundle* bundle);
  AssetBundle* FindBundle(std::string_view name) const;
  // In load order.
  std::vector<AssetBundle*> Bundles() const;

  // Built-in resources already loaded, by name and type.
  std::map<std::pair<std::string, AssetType>, Ref<Asset>>& BuiltinCache() { return m_builtin; }

  // Runs `job` at the start of the next frame that begins after this call; a job queued while the
  // jobs of a frame run waits for the following frame.
  void RunNextFrame(std::function<void()> job);

 private:
  void RunJobs();

  std::map<ObjectId, std::unique_ptr<Asset>> m_assets;
  std::vector<std::unique_ptr<AssetBundle>> m_bundles;
  std::map<std::pair<std::string, AssetType>, Ref<Asset>> m_builtin;
  std::vector<std::function<void()>> m_jobs;
};

}  // namespace Engine::Internal
