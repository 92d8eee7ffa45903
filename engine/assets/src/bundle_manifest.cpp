/*
 * Answers questions about bundles from a map of entries, and turns such a map into JSON.
 * CollectAllDependencies walks direct dependencies to the full list, while the manifest's getters
 * only copy what the entries hold, so allDependencies must be filled in before the entries reach
 * the constructor. Asking for an unknown bundle gives an empty result, not an error.
 */
#include "engine/assets/bundle_manifest.h"

#include <set>

namespace Engine {

std::vector<std::string> CollectAllDependencies(const BundleManifestEntries& entries, std::string_view bundle) {
  std::set<std::string, std::less<>> found;
  // The views point into the caller's name and the strings inside entries, so both must stay
  // unchanged during the walk.
  std::vector<std::string_view> pending{bundle};
  while (!pending.empty()) {
    const auto entry = entries.find(pending.back());
    pending.pop_back();
    // A dependency without an entry of its own stays in the result but leads no further.
    if (entry == entries.end()) continue;
    for (const std::string& dependency : entry->second.directDependencies) {
      // Only a name inserted for the first time is queued, which ends the walk on cycles. If A
      // needs B, and B needs A and C, the result for A is B, C.
      if (dependency != bundle && found.insert(dependency).second) pending.push_back(dependency);
    }
  }
  return {found.begin(), found.end()};
}

nlohmann::json EncodeBundleManifest(const BundleManifestEntries& entries) {
  nlohmann::json bundles = nlohmann::json::object();
  for (const auto& [name, entry] : entries) {
    bundles[name] = {{"hash", entry.hash},
                     {"variant", entry.variant},
                     {"dependencies", entry.directDependencies},
                     {"allDependencies", entry.allDependencies}};
  }
  return {{"bundles", std::move(bundles)}};
}

const BundleManifestEntry* BundleManifest::Find(std::string_view bundle) const {
  const auto entry = m_entries.find(bundle);
  return entry == m_entries.end() ? nullptr : &entry->second;
}

std::vector<std::string> BundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> names;
  for (const auto& [name, entry] : m_entries) names.push_back(name);
  return names;
}

// The loop must read m_entries, because the parameter has already been moved from.
BundleManifest::BundleManifest(std::string name, BundleManifestEntries entries) : Asset(std::move(name)), m_entries(std::move(entries)) {
  for (const auto& [bundle, entry] : m_entries) {
    if (!entry.variant.empty()) m_withVariant.push_back(bundle);
  }
}

std::vector<std::string> BundleManifest::GetDirectDependencies(std::string_view bundle) const {
  const BundleManifestEntry* entry = Find(bundle);
  return entry ? entry->directDependencies : std::vector<std::string>{};
}

std::vector<std::string> BundleManifest::GetAllDependencies(std::string_view bundle) const {
  const BundleManifestEntry* entry = Find(bundle);
  return entry ? entry->allDependencies : std::vector<std::string>{};
}

std::string BundleManifest::GetAssetBundleHash(std::string_view bundle) const {
  const BundleManifestEntry* entry = Find(bundle);
  return entry ? entry->hash : std::string{};
}

}  // namespace Engine
