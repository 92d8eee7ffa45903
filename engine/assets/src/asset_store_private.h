#pragma once
// The owner of every asset and bundle of the running player, of the work that waits for the
// frame's asset loads, and of the worker that reads bundle files off the main thread.
//
// The store is the player's AssetLoads service, installed on first use: at its point of the frame
// it runs the queued work, then the continuations of the bundle reads finished since; it (with
// every asset and bundle) is released when the player ends, its worker first.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "bundle_reads_private.h"
#include "engine/assets/asset.h"
#include "engine/assets/asset_bundle.h"
#include "engine/core/player.h"
#include "engine/core/ref.h"

namespace Engine::Internal {

class AssetStore final : public PlayerService {
 public:
  // The running player's store; throws std::logic_error when no player is running.
  static AssetStore& Current();
  // The store if one exists, without making one.
  static AssetStore* Existing();

  AssetStore() = default;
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

  // Runs `job` at this service's next point: the start of the next frame, or later in the same
  // point when queued by the point's own jobs and continuations (up to kRoundsPerFrame rounds).
  void RunNextFrame(std::function<void()> job);

  // Runs `readOnWorker` on the bundle-read worker, then `thenOnMainThread` at this service's point
  // of the first frame that begins after the read has finished (never inside this call). See
  // BundleReads for what each may touch.
  void ReadOffMainThread(std::function<void()> readOnWorker, std::function<void()> thenOnMainThread);

  // Runs the queued jobs, then the continuations of the finished reads, and again for the jobs
  // those queued.
  void Run() override;

  // Blocks until every read asked for so far has finished; its continuation still waits for Run.
  // For tests that count frames, which must not depend on how fast the worker is.
  void WaitForReads() { m_reads.WaitUntilIdle(); }

 private:
  static constexpr int kRoundsPerFrame = 4;
  void RunJobs();

  std::map<ObjectId, std::unique_ptr<Asset>> m_assets;
  std::vector<std::unique_ptr<AssetBundle>> m_bundles;  // in load order
  absl::flat_hash_map<std::string, AssetBundle*> m_bundlesByName;
  std::map<std::pair<std::string, AssetType>, Ref<Asset>> m_builtin;
  std::vector<std::function<void()>> m_jobs;
  BundleReads m_reads;  // last: it stops before the bundles its reads use go
};

}  // namespace Engine::Internal
