#pragma once
// Assets: the named pieces of content a game loads from bundles and from the package's built-in
// resources. Every asset is an engine object owned by the engine (by the running player), so a
// Ref<Asset> answers whether it still exists. Assets live until they are destroyed (Asset::Destroy,
// AssetBundle::Unload(true)) or the player ends.
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/object.h"

namespace Engine {

enum class AssetType { TextAsset, ObjectTemplate, Sprite, SpriteAtlas, Material, Texture, AudioClip, DataAsset, Scene, BundleManifest };

// The type's name as bundle indexes and messages spell it: "TextAsset", "ObjectTemplate", ...
std::string_view ToString(AssetType type);
std::optional<AssetType> AssetTypeFromName(std::string_view name);

namespace Internal {
struct AssetCodec;
}

class Asset : public Object {
 public:
  // The asset's name inside its bundle or below the built-in resources folder, letter case kept.
  const std::string& Name() const { return m_name; }
  virtual AssetType Type() const = 0;

  // Destroys an asset at once: refs to it turn null and its memory is released before this returns
  // (an asset has no frame callbacks to wait for, unlike a scene object). Loading it again from
  // its bundle makes a new object. Null or an asset the engine does not own is ignored.
  static void Destroy(Asset* asset);

 protected:
  explicit Asset(std::string name) : m_name(std::move(name)) {}

 private:
  std::string m_name;
};

// A concrete asset class: it names its AssetType as T::kType.
template <class T>
concept AssetClass = std::derived_from<T, Asset> && requires {
  { T::kType } -> std::convertible_to<AssetType>;
};

// The asset as T when it is one, else nullptr. Several classes share a type (the game's data
// classes are all data assets), so the class itself is checked.
template <AssetClass T>
T* AssetAs(Asset* asset) {
  return asset && asset->Type() == T::kType ? dynamic_cast<T*>(asset) : nullptr;
}

}  // namespace Engine
