#pragma once
// Built-in resources: files below "<package>/Resources/" loaded by a name without extension, e.g.
// "VersionCheck/VersionCheckUI" for Resources/VersionCheck/VersionCheckUI.prefab. The extension
// decides the type by the rules of asset_sources.h; when several files of the type share the name,
// the first in name order wins. A loaded resource is kept, and loading it again gives the same
// object while it lives.
#include <string_view>

#include "engine/assets/asset.h"

namespace Engine {

class BuiltinResources {
 public:
  // Null when there is no such file of that type (or the name climbs out of the folder); a file
  // that does not decode as its type gives null too, with an error logged. Needs a running Player.
  static Asset* Load(std::string_view name, AssetType type);
  template <AssetClass T>
  static T* Load(std::string_view name) {
    return AssetAs<T>(Load(name, T::kType));
  }
};

}  // namespace Engine
