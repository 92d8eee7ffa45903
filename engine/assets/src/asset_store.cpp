#include "asset_store_private.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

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
  m_bundles.push_back(std::move(bundle));
  return m_bundles.back().get();
}

void AssetStore::Release(AssetBundle* bundle) {
  std::erase_if(m_bundles, [bundle](const auto& owned) { return owned.get() == bundle; });
}

AssetBundle* AssetStore::FindBundle(std::string_view name) const {
  const auto found = std::ranges::find_if(m_bundles, [name](const auto& bundle) { return bundle->Name() == name; });
  return found == m_bundles.end() ? nullptr : found->get();
}

std::vector<AssetBundle*> AssetStore::Bundles() const {
  std::vector<AssetBundle*> bundles;
  for (const auto& bundle : m_bundles) bundles.push_back(bundle.get());
  return bundles;
}

void AssetStore::RunNextFrame(std::function<void()> job) { m_jobs.push_back(std::move(job)); }

void AssetStore::Run() {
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
