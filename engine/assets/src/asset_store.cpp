#include "asset_store_private.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/assets/asset_loads.h"
#include "engine/core/log.h"
#include "engine/core/player.h"

namespace Engine::Internal {

AssetStore& AssetStore::Current() {
  Player* player = Player::Current();
  if (!player) throw std::logic_error("no Player is running: assets and bundles need one");
  return player->UseService<AssetStore>(EngineService::AssetLoads);
}

AssetStore* AssetStore::Existing() {
  const Player* player = Player::Current();
  return player ? player->FindService<AssetStore>(EngineService::AssetLoads) : nullptr;
}

Asset* AssetStore::Adopt(std::unique_ptr<Asset> asset) {
  Asset* adopted = asset.get();
  m_assets.emplace(adopted->Id(), std::move(asset));
  return adopted;
}

void AssetStore::Release(Asset* asset) {
  if (asset) m_assets.erase(asset->Id());
}

AssetBundle* AssetStore::Adopt(std::unique_ptr<AssetBundle> bundle) {
  AssetBundle* adopted = m_bundles.emplace_back(std::move(bundle)).get();
  m_bundlesByName[adopted->Name()] = adopted;
  return adopted;
}

void AssetStore::Release(AssetBundle* bundle) {
  if (!bundle) return;
  const auto named = m_bundlesByName.find(bundle->Name());
  if (named != m_bundlesByName.end() && named->second == bundle) m_bundlesByName.erase(named);
  std::erase_if(m_bundles, [bundle](const auto& owned) { return owned.get() == bundle; });
}

AssetBundle* AssetStore::FindBundle(std::string_view name) const {
  // Debian's Abseil keeps a string_view type of its own.
  const auto found = m_bundlesByName.find(absl::string_view(name.data(), name.size()));
  return found == m_bundlesByName.end() ? nullptr : found->second;
}

std::vector<AssetBundle*> AssetStore::Bundles() const {
  std::vector<AssetBundle*> bundles;
  for (const auto& bundle : m_bundles) bundles.push_back(bundle.get());
  return bundles;
}

void AssetStore::RunNextFrame(std::function<void()> job) { m_jobs.push_back(std::move(job)); }

void AssetStore::ReadOffMainThread(std::function<void()> readOnWorker, std::function<void()> thenOnMainThread) {
  m_reads.Submit(std::move(readOnWorker), std::move(thenOnMainThread));
}

void AssetStore::Run() {
  // What the jobs and continuations make ready (a load from bytes already in memory, asked for by
  // the completion of a read) goes on in this frame; work they keep adding beyond a few rounds
  // waits for the next one.
  for (int round = 0; round < kRoundsPerFrame; ++round) {
    RunJobs();
    m_reads.DeliverFinished();
    if (m_jobs.empty()) break;
  }
}

void AssetStore::RunJobs() {
  const std::vector<std::function<void()>> jobs = std::exchange(m_jobs, {});
  for (const auto& job : jobs) {
    // One failing job is reported and the others still run, as a failing component would be.
    try {
      job();
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  }
}

}  // namespace Engine::Internal

namespace Engine {

void Asset::Destroy(Asset* asset) {
  if (Internal::AssetStore* store = Internal::AssetStore::Existing()) store->Release(asset);
}

}  // namespace Engine

namespace Engine::AssetLoads {

void RunAtNextPoint(std::function<void()> job) { Internal::AssetStore::Current().RunNextFrame(std::move(job)); }

}  // namespace Engine::AssetLoads
