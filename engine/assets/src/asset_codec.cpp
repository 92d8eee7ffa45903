// Decoding payloads into assets, one function per asset type.
#include "asset_codec_private.h"

#include <openssl/evp.h>

#include <map>
#include <set>
#include <stdexcept>
#include <utility>

#include "engine/assets/asset_sources.h"
#include "engine/assets/asset_types.h"
#include "engine/assets/bundle_manifest.h"
#include "json_payload_private.h"

namespace Engine::Internal {
namespace {

using nlohmann::json;

// Parses the payload and insists on an object at the top level, so callers can look up fields on
// the result without checking its shape again. The type only feeds the error text.
json RecordOf(std::span<const uint8_t> payload, AssetType type) {
  json record = ParseJsonPayload(payload);
  RequireObject(record, "a " + std::string(ToString(type)) + " record");
  return record;
}

// Zero passes. The value is handed back so that the check can wrap a read inside one expression,
// as TextureSide does.
int NonNegative(int value, const char* key) {
  if (value < 0) throw std::runtime_error("\"" + std::string(key) + "\" must not be negative");
  return value;
}

// Keeps the sprites in the order of the array. A missing or non-array "sprites" is an error, but
// an empty array is accepted and gives no entries.
std::vector<SpriteAtlas::Entry> ReadAtlasSprites(const json& record) {
  const auto sprites = record.find("sprites");
  if (sprites == record.end() || !sprites->is_array()) throw std::runtime_error("\"sprites\" must be an array");
  std::vector<SpriteAtlas::Entry> entries;
  std::set<std::string, std::less<>> seen;
  for (size_t i = 0; i < sprites->size(); ++i) {
    const json& sprite = (*sprites)[i];
    // Everything that can fail for one sprite happens inside this try, so the message gets the
    // sprite's position, counted from zero: a bad rect in the second sprite is reported as
    // "sprites[1]: ...".
    try {
      RequireObject(sprite, "a sprite");
      SpriteAtlas::Entry entry{RequiredField<std::string>(sprite, "name"), RequiredRect(sprite, "rect")};
      // The set takes its own copy of the name, so this has to come before the entry is moved into
      // the list. insert reports false when an earlier sprite already has the name.
      if (!seen.insert(entry.name).second) throw std::runtime_error("the name \"" + entry.name + "\" is used twice");
      entries.push_back(std::move(entry));
    } catch (const std::runtime_error& error) {
      throw std::runtime_error("sprites[" + std::to_string(i) + "]: " + error.what());
    }
  }
  return entries;
}

// The key may be absent, which means an empty list. When it is present it must be an array holding
// only strings; an explicit null is refused like any other wrong type.
std::vector<std::string> NameList(const json& entry, const std::string& key) {
  const auto list = entry.find(key);
  if (list == entry.end()) return {};
  if (!list->is_array()) throw std::runtime_error("\"" + key + "\" must be an array of bundle names");
  std::vector<std::string> names;
  for (const json& name : *list) {
    if (!name.is_string()) throw std::runtime_error("\"" + key + "\" must be an array of bundle names");
    names.push_back(name.get<std::string>());
  }
  return names;
}

// Works in two passes: the first reads each entry by itself, the second checks the dependencies.
// They can not be merged, because a bundle may name a dependency that comes later in the object.
BundleManifestEntries ReadManifestEntries(const json& record) {
  const auto bundles = record.find("bundles");
  if (bundles == record.end() || !bundles->is_object()) throw std::runtime_error("\"bundles\" must be an object");
  BundleManifestEntries entries;
  for (const auto& [name, value] : bundles->items()) {
    try {
      RequireObject(value, "an entry");
      BundleManifestEntry entry;
      entry.hash = RequiredField<std::string>(value, "hash");
      // A bundle without variants may leave the field out and gets the empty string.
      entry.variant = OptionalField<std::string>(value, "variant", "");
      entry.directDependencies = NameList(value, "dependencies");
      entry.allDependencies = NameList(value, "allDependencies");
      entries.emplace(name, std::move(entry));
    } catch (const std::runtime_error& error) {
      throw std::runtime_error("bundle \"" + name + "\": " + error.what());
    }
  }
  // A dependency nobody can look up would only fail later, far from the cause.
  for (const auto& [name, entry] : entries) {
    // Both lists have to resolve within the manifest; one unknown name in either refuses the whole
    // manifest.
    for (const auto* list : {&entry.directDependencies, &entry.allDependencies}) {
      for (const std::string& dependency : *list) {
        if (!entries.contains(dependency)) {
          throw std::runtime_error("bundle \"" + name + "\" depends on \"" + dependency + "\", which the manifest does not list");
        }
      }
    }
  }
  return entries;
}

// The record's "png" field decoded: base64 text, then a PNG file.
PixelImage ReadPixels(const json& record) {
  // A record without "png" is valid and gives an empty image, which lets a texture state its size
  // without carrying pixels.
  const auto field = record.find("png");
  if (field == record.end()) return {};
  if (!field->is_string()) throw std::runtime_error("\"png\" must be a base64 string");
  const std::string& text = field->get_ref<const std::string&>();
  // Base64 turns four characters into three bytes, so the length must be a multiple of four. That
  // also makes the buffer size below exact: 8 characters need 6 bytes.
  if (text.size() % 4 != 0) throw std::runtime_error("\"png\" is not base64");
  std::vector<uint8_t> bytes(text.size() / 4 * 3);
  const int written = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (written < 0) throw std::runtime_error("\"png\" is not base64");
  // EVP_DecodeBlock counts the padding as zero bytes.
  const size_t padding = text.ends_with("==") ? 2 : (text.ends_with('=') ? 1 : 0);
  // For example, "TQ==" has 4 characters, so 3 bytes are written; two of them stand for padding,
  // and 1 real byte is left for the PNG decoder.
  bytes.resize(static_cast<size_t>(written) - padding);
  try {
    return DecodePng(bytes);
  } catch (const std::runtime_error& error) {
    throw std::runtime_error("\"png\": " + std::string(error.what()));
  }
}

// A texture's size: from its record, from its pixels when the record leaves it out; both must agree.
int TextureSide(const json& record, const char* key, int fromPixels, bool hasPixels) {
  // Without pixels the record has to give the side, and RequiredField reports it when missing.
  // With pixels the field is optional but binding: a record saying 32 for an image 64 wide is
  // refused.
  if (hasPixels && !record.contains(key)) return fromPixels;
  const int side = NonNegative(RequiredField<int>(record, key), key);
  if (hasPixels && side != fromPixels) {
    throw std::runtime_error("\"" + std::string(key) + "\" is " + std::to_string(side) + " but the image's is " + std::to_string(fromPixels));
  }
  return side;
}

// The view borrows the payload's bytes, so the vector must stay alive and unchanged while the view
// is in use.
std::string_view AsText(const std::vector<uint8_t>& payload) {
  return {reinterpret_cast<const char*>(payload.data()), payload.size()};
}

}  // namespace

// Takes the payload by value so that a text asset can keep the bytes without copying them. The
// JSON-based types read it in place and build the asset from the parsed record.
std::unique_ptr<Asset> AssetCodec::Decode(AssetType type, std::string name, std::vector<uint8_t> payload, std::string source) {
  switch (type) {
    case AssetType::TextAsset:
      // The bytes are passed on as they are, with no check of encoding or content.
      return std::unique_ptr<Asset>(new TextAsset(std::move(name), std::move(payload)));
    case AssetType::ObjectTemplate: {
      ObjectRecord root = ParseObjectRecord(ParseJsonPayload(payload), "template");
      return std::unique_ptr<Asset>(new ObjectTemplate(std::move(name), std::move(root), std::move(source)));
    }
    case AssetType::Scene: {
      ParseJsonPayload(payload);  // the depth check; the document reader parses the text itself
      SceneDocument document = SceneDocument::Parse(AsText(payload), std::move(source));
      return std::unique_ptr<Asset>(new SceneAsset(std::move(name), std::move(document)));
    }
    case AssetType::Texture: {
      const json record = RecordOf(payload, type);
      // The pixels are decoded first because both sides are compared with them, and they are moved
      // into the texture only after both sides are known.
      PixelImage pixels = ReadPixels(record);
      const int width = TextureSide(record, "width", pixels.width, !pixels.Empty());
      const int height = TextureSide(record, "height", pixels.height, !pixels.Empty());
      return std::unique_ptr<Asset>(new Texture(std::move(name), width, height, std::move(pixels)));
    }
    case AssetType::Sprite: {
      const json record = RecordOf(payload, type);
      return std::unique_ptr<Asset>(new Sprite(std::move(name), OptionalField<std::string>(record, "atlas", ""), RequiredRect(record, "rect")));
    }
    case AssetType::SpriteAtlas: {
      const json record = RecordOf(payload, type);
      return std::unique_ptr<Asset>(
          new SpriteAtlas(std::move(name), RequiredField<std::string>(record, "tag"), ReadAtlasSprites(record), ReadPixels(record)));
    }
    case AssetType::Material: {
      const json record = RecordOf(payload, type);
      return std::unique_ptr<Asset>(
          new Material(std::move(name), RequiredField<std::string>(record, "shader"), OptionalField(record, "color", Color::White())));
    }
    case AssetType::AudioClip: {
      const json record = RecordOf(payload, type);
      const float length = RequiredField<float>(record, "length");
      // Written as a negated comparison so that NaN is refused too; "length < 0" would let it
      // through. Zero is accepted.
      if (!(length >= 0)) throw std::runtime_error("\"length\" must not be negative");
      return std::unique_ptr<Asset>(new AudioClip(std::move(name), length));
    }
    case AssetType::DataAsset: {
      json data = ParseJsonPayload(payload);
      // The factory is looked up while the record is still whole, then name and record are moved
      // into it. A record with no registered class keeps both and becomes a plain DataAsset below.
      if (const DataAssetClasses::Factory* factory = DataAssetClasses::Find(data)) return (*factory)(std::move(name), std::move(data));
      return std::unique_ptr<Asset>(new DataAsset(std::move(name), std::move(data)));
    }
    case AssetType::BundleManifest:
      return std::unique_ptr<Asset>(new BundleManifest(std::move(name), ReadManifestEntries(RecordOf(payload, type))));
  }
  // Reached only by a value that matches no case above, such as a number cast to the enum.
  throw std::runtime_error("unknown asset type");
}

}  // namespace Engine::Internal

namespace Engine {
namespace {

// Registrations are made once at start-up and outlive players, like the component registry's.
std::map<std::string, DataAssetClasses::Factory, std::less<>>& DataClasses() {
  // Built on the first call, so a registration made during another file's static initialisation
  // finds the map ready.
  static std::map<std::string, DataAssetClasses::Factory, std::less<>> classes;
  return classes;
}

}  // namespace

// Registering a class name again replaces the earlier factory.
void DataAssetClasses::Add(std::string className, Factory factory) { DataClasses().insert_or_assign(std::move(className), std::move(factory)); }

// Gives null, not an error, for a record that is no object, has no string "class", or names an
// unregistered class. The pointer leads into the map and stays valid when other classes are added,
// since map nodes do not move.
const DataAssetClasses::Factory* DataAssetClasses::Find(const nlohmann::json& record) {
  if (!record.is_object()) return nullptr;
  const auto className = record.find("class");
  if (className == record.end() || !className->is_string()) return nullptr;
  const auto found = DataClasses().find(className->get_ref<const std::string&>());
  return found == DataClasses().end() ? nullptr : &found->second;
}

// Runs the real decoder and drops the asset, so the check accepts exactly what a load would. The
// empty string means the payload decodes. For a data asset this includes running the registered
// factory, so the answer depends on which classes are registered.
std::string CheckAssetPayload(AssetType type, std::span<const uint8_t> payload) {
  try {
    Internal::AssetCodec::Decode(type, "", std::vector<uint8_t>(payload.begin(), payload.end()), "payload");
  } catch (const std::exception& error) {
    return error.what();
  }
  return "";
}

}  // namespace Engine
