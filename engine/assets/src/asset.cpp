/*
 * Maps asset types to names and back, picks a type from a file extension, and implements the
 * lookups of sprite atlases and the instantiation of object templates. The type lookups are linear
 * scans over two constant tables, so they keep no changing state between calls. A template builds
 * its object tree into a scene, and an atlas answers from its own entry list.
 */
#include "engine/assets/asset.h"

#include <array>
#include <utility>

#include "engine/assets/asset_sources.h"
#include "engine/assets/asset_types.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace Engine {
namespace {

// Read in both directions, by ToString and AssetTypeFromName: a type without a row here prints as
// "Unknown" and can not be parsed back from its name.
constexpr std::array kTypeNames{
    std::pair{AssetType::TextAsset, std::string_view("TextAsset")},
    std::pair{AssetType::ObjectTemplate, std::string_view("ObjectTemplate")},
    std::pair{AssetType::Sprite, std::string_view("Sprite")},
    std::pair{AssetType::SpriteAtlas, std::string_view("SpriteAtlas")},
    std::pair{AssetType::Material, std::string_view("Material")},
    std::pair{AssetType::Texture, std::string_view("Texture")},
    std::pair{AssetType::AudioClip, std::string_view("AudioClip")},
    std::pair{AssetType::DataAsset, std::string_view("DataAsset")},
    std::pair{AssetType::Scene, std::string_view("Scene")},
    std::pair{AssetType::BundleManifest, std::string_view("BundleManifest")},
};

// Keys carry the leading dot and are compared exactly, so neither "prefab" nor ".Prefab" finds the
// ".prefab" row.
constexpr std::array kTypedExtensions{
    std::pair{std::string_view(".prefab"), AssetType::ObjectTemplate},
    std::pair{std::string_view(".scene"), AssetType::Scene},
    std::pair{std::string_view(".spriteatlas"), AssetType::SpriteAtlas},
    std::pair{std::string_view(".sprite"), AssetType::Sprite},
    std::pair{std::string_view(".mat"), AssetType::Material},
    std::pair{std::string_view(".texture"), AssetType::Texture},
    std::pair{std::string_view(".audio"), AssetType::AudioClip},
    std::pair{std::string_view(".asset"), AssetType::DataAsset},
};

}  // namespace

std::string_view ToString(AssetType type) {
  for (const auto& [value, name] : kTypeNames) {
    if (value == type) return name;
  }
  return "Unknown";
}

std::optional<AssetType> AssetTypeFromName(std::string_view name) {
  for (const auto& [value, typeName] : kTypeNames) {
    if (typeName == name) return value;
  }
  return std::nullopt;
}

AssetType AssetTypeForExtension(std::string_view extension) {
  for (const auto& [typedExtension, type] : kTypedExtensions) {
    if (typedExtension == extension) return type;
  }
  // An extension without a row, the empty one included, counts as text: ".json" gives TextAsset,
  // and so does a misspelt ".prefb", with nothing logged.
  return AssetType::TextAsset;
}

SceneObject* ObjectTemplate::Instantiate(SceneObject* parent) const {
  if (parent && parent->IsDestroyed()) {
    Log::Error(m_source + ": cannot instantiate under \"" + parent->Name() + "\", which is destroyed");
    return nullptr;
  }
  // A parent decides the scene, so the new tree lands in the scene its parent belongs to even when
  // another one is active.
  Scene& scene = parent ? parent->OwnerScene() : SceneManager::ActiveScene();
  return BuildObjectTree(m_root, scene, parent, m_source);
}

std::vector<std::string> SpriteAtlas::SpriteNames() const {
  std::vector<std::string> names;
  for (const Entry& sprite : m_sprites) names.push_back(sprite.name);
  return names;
}

std::optional<Rect> SpriteAtlas::SpriteRect(std::string_view spriteName) const {
  for (const Entry& sprite : m_sprites) {
    if (sprite.name == spriteName) return sprite.rect;
  }
  // An empty optional tells a missing sprite apart from one whose rectangle is empty.
  return std::nullopt;
}

}  // namespace Engine
