#pragma once
// The bundle manifest: what the build knows about every bundle it made. It is the one asset,
// named "AssetBundleManifest", of the manifest bundle, which is named after the platform
// ("Android", no extension) and is not listed in itself. Its payload is JSON:
//
//   { "bundles": {
//       "ui/uiroot.prefab.bundle": { "hash": "<hex MD5 of the bundle file>",
//                                    "variant": "",
//                                    "dependencies": ["uiatlas/common.spriteatlas.bundle"],
//                                    "allDependencies": ["uiatlas/common.spriteatlas.bundle"] },
//       ... } }
//
// "variant" is empty for a bundle without one; a variant bundle is named "<base>.<variant>"
// (e.g. "ui/logo.hd"), so splitting its name at the first "." gives the base and the variant.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/asset.h"

namespace Engine {

struct BundleManifestEntry {
  std::string hash;
  std::string variant;
  std::vector<std::string> directDependencies;  // sorted, each once
  std::vector<std::string> allDependencies;     // direct and indirect, sorted, each once
};

using BundleManifestEntries = std::map<std::string, BundleManifestEntry, std::less<>>;

// The name of the manifest's asset inside the manifest bundle.
inline constexpr std::string_view kBundleManifestAssetName = "AssetBundleManifest";

// Direct and indirect dependencies of `bundle` as the entries' direct lists give them, sorted and
// each once; `bundle` itself is never among them, even when the dependencies form a cycle.
std::vector<std::string> CollectAllDependencies(const BundleManifestEntries& entries, std::string_view bundle);

// The manifest payload for `entries`, in the shape above.
nlohmann::json EncodeBundleManifest(const BundleManifestEntries& entries);

class BundleManifest final : public Asset {
 public:
  static constexpr AssetType kType = AssetType::BundleManifest;
  AssetType Type() const override { return kType; }

  // Every bundle name, sorted.
  std::vector<std::string> GetAllAssetBundles() const;
  // The names of the bundles that have a variant, sorted. Listed once, when the manifest is made:
  // variant remapping asks for it on every load and every dependency.
  const std::vector<std::string>& GetAllAssetBundlesWithVariant() const { return m_withVariant; }
  // Empty for a bundle the manifest does not list.
  std::vector<std::string> GetDirectDependencies(std::string_view bundle) const;
  std::vector<std::string> GetAllDependencies(std::string_view bundle) const;
  // The bundle file's content hash (hex MD5); "" for a bundle the manifest does not list.
  std::string GetAssetBundleHash(std::string_view bundle) const;

  const BundleManifestEntries& Entries() const { return m_entries; }

 private:
  friend struct Internal::AssetCodec;
  BundleManifest(std::string name, BundleManifestEntries entries);

  const BundleManifestEntry* Find(std::string_view bundle) const;

  BundleManifestEntries m_entries;
  std::vector<std::string> m_withVariant;
};

}  // namespace Engine
