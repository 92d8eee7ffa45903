#pragma once
// The concrete asset types. Each is made from one payload of a bundle (or one built-in resource
// file) and never changes afterwards:
//
//   TextAsset       raw bytes, also readable as text
//   ObjectTemplate  an object tree (engine/serialize's object record) to instantiate copies of
//   SceneAsset      a scene document, loaded through BundleScenes
//   Sprite, SpriteAtlas, Material, Texture, AudioClip   small metadata records
//   DataAsset       any JSON value, for the game's own data records; a record that names a data
//                   class registered with DataAssetClasses ({ "class": "BTNodeAsset", ... })
//                   decodes into that class, which derives from DataAsset
//
// The JSON shapes of the records (every field not marked optional is required):
//   Texture      { "width": 512, "height": 256, "png": "<base64>" (optional) }
//   Sprite       { "atlas": "Common", "rect": [x, y, width, height] }
//   SpriteAtlas  { "tag": "Common", "sprites": [ { "name": "ButtonOk", "rect": [x, y, w, h] } ],
//                  "png": "<base64>" (optional) }
// "png" holds the pixels as a PNG file in base64 (veltra-bundle writes it from an "image" file the
// source record names). It is decoded once, when the asset is made; a texture with pixels may leave
// out its size, which the image then gives. Records without pixels are drawn as flat colour.
// Sprite rects are in texture pixels counted from the texture's bottom-left corner.
//   Material     { "shader": "Sprites/Default", "color": [r, g, b, a] (optional, white) }
//   AudioClip    { "length": 1.25 }   (seconds)
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/asset.h"
#include "engine/assets/png_image.h"
#include "engine/core/math.h"
#include "engine/serialize/object_tree.h"
#include "engine/serialize/scene_document.h"

namespace Engine {

class SceneObject;

class TextAsset final : public Asset {
 public:
  static constexpr AssetType kType = AssetType::TextAsset;
  AssetType Type() const override { return kType; }

  std::string_view Text() const { return {reinterpret_cast<const char*>(m_bytes.data()), m_bytes.size()}; }
  const std::vector<uint8_t>& Bytes() const { return m_bytes; }

 private:
  friend struct Internal::AssetCodec;
  TextAsset(std::string name, std::vector<uint8_t> bytes) : Asset(std::move(name)), m_bytes(std::move(bytes)) {}

  std::vector<uint8_t> m_bytes;
};

class ObjectTemplate final : public Asset {
 public:
  static constexpr AssetType kType = AssetType::ObjectTemplate;
  AssetType Type() const override { return kType; }

  // A new copy of the object tree: under `parent` (in its scene) or as a root of the active scene.
  // Every component's fields are set before any component of the copy gets OnCreate. Returns
  // nullptr, with an error logged, when `parent` is destroyed.
  SceneObject* Instantiate(SceneObject* parent = nullptr) const;
  const ObjectRecord& Root() const { return m_root; }

 private:
  friend struct Internal::AssetCodec;
  ObjectTemplate(std::string name, ObjectRecord root, std::string source)
      : Asset(std::move(name)), m_root(std::move(root)), m_source(std::move(source)) {}

  ObjectRecord m_root;
  std::string m_source;  // where the template came from, to start messages about its copies with
};

class SceneAsset final : public Asset {
 public:
  static constexpr AssetType kType = AssetType::Scene;
  AssetType Type() const override { return kType; }

  const SceneDocument& Document() const { return m_document; }

 private:
  friend struct Internal::AssetCodec;
  SceneAsset(std::string name, SceneDocument document) : Asset(std::move(name)), m_document(std::move(document)) {}

  SceneDocument m_document;
};

class Texture final : public Asset {
 public:
  static constexpr AssetType kType = AssetType::Texture;
  AssetType Type() const override { return kType; }

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // Empty for a record without pixels.
  const PixelImage& Pixels() const { return m_pixels; }

 private:
  friend struct Internal::AssetCodec;
  Texture(std::string name, int width, int height, PixelImage pixels)
      : Asset(std::move(name)), m_width(width), m_height(height), m_pixels(std::move(pixels)) {}

  int m_width;
  int m_height;
  PixelImage m_pixels;
};

class Sprite final : public Asset {
 public:
  static constexpr AssetType kType = AssetType::Sprite;
  AssetType Type() const override { return kType; }

  // The tag of the sprite atlas that holds the sprite's pixels ("" for none).
  const std::string& AtlasTag() const { return m_atlasTag; }
  // Where the sprite lies in its texture, in pixels.
  Rect TextureRect() const { return m_rect; }

 private:
  friend struct Internal::AssetCodec;
  Sprite(std::string name, std::string atlasTag, Rect rect) : Asset(std::move(name)), m_atlasTag(std::move(atlasTag)), m_rect(rect) {}

  std::string m_atlasTag;
  Rect m_rect;
};

class SpriteAtlas final : public Asset {
 public:
  static constexpr AssetType kType = AssetType::SpriteAtlas;
  AssetType Type() const override { return kType; }

  struct Entry {
    std::string name;
    Rect rect;
  };

  // The tag sprites name their atlas by (see SpriteAtlasRequests).
  const std::string& Tag() const { return m_tag; }
  // In the order of the source.
  std::vector<std::string> SpriteNames() const;
  std::optional<Rect> SpriteRect(std::string_view spriteName) const;
  const std::vector<Entry>& Sprites() const { return m_sprites; }
  // The atlas texture's pixels; empty for a record without them.
  const PixelImage& Pixels() const { return m_pixels; }

 private:
  friend struct Internal::AssetCodec;
  SpriteAtlas(std::string name, std::string tag, std::vector<Entry> sprites, PixelImage pixels)
      : Asset(std::move(name)), m_tag(std::move(tag)), m_sprites(std::move(sprites)), m_pixels(std::move(pixels)) {}

  std::string m_tag;
  std::vector<Entry> m_sprites;
  PixelImage m_pixels;
};

class Material final : public Asset {
 public:
  static constexpr AssetType kType = AssetType::Material;
  AssetType Type() const override { return kType; }

  const std::string& ShaderName() const { return m_shader; }
  Color MainColor() const { return m_color; }

 private:
  friend struct Internal::AssetCodec;
  Material(std::string name, std::string shader, Color color) : Asset(std::move(name)), m_shader(std::move(shader)), m_color(color) {}

  std::string m_shader;
  Color m_color;
};

class AudioClip final : public Asset {
 public:
  static constexpr AssetType kType = AssetType::AudioClip;
  AssetType Type() const override { return kType; }

  // Seconds.
  float Length() const { return m_length; }

 private:
  friend struct Internal::AssetCodec;
  AudioClip(std::string name, float length) : Asset(std::move(name)), m_length(length) {}

  float m_length;
};

class DataAsset : public Asset {
 public:
  static constexpr AssetType kType = AssetType::DataAsset;
  AssetType Type() const override { return kType; }

  const nlohmann::json& Data() const { return m_data; }

 protected:
  DataAsset(std::string name, nlohmann::json data) : Asset(std::move(name)), m_data(std::move(data)) {}

 private:
  friend struct Internal::AssetCodec;

  nlohmann::json m_data;
};

// The game's own data classes: a data asset whose record has a string "class" naming one of them
// is made by that class's factory, which reads the record into typed fields (and throws
// std::runtime_error for a record of the wrong shape, which fails the load). A record naming a class
// nobody registered is a plain DataAsset, as tools that do not know the game's classes see it.
class DataAssetClasses {
 public:
  using Factory = std::function<std::unique_ptr<DataAsset>(std::string name, nlohmann::json data)>;

  // Replaces an earlier registration of the name. T is constructed from (name, data).
  template <class T>
    requires std::derived_from<T, DataAsset> && std::constructible_from<T, std::string, nlohmann::json>
  static void Register(std::string className) {
    Add(std::move(className), [](std::string name, nlohmann::json data) -> std::unique_ptr<DataAsset> {
      return std::make_unique<T>(std::move(name), std::move(data));
    });
  }
  static void Add(std::string className, Factory factory);
  // The factory for the class a record names, or nullptr.
  static const Factory* Find(const nlohmann::json& record);
};

}  // namespace Engine
