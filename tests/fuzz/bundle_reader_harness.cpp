/*
 * Opens arbitrary bytes as a bundle, checks that every listed entry can be looked up and read at
 * its stated size, and then decodes each payload as its type. A std::runtime_error counts as a
 * refusal when opening and is tolerated when decoding; anything else escapes to the caller, as
 * does BrokenPromise, which is a std::logic_error.
 */
#include <exception>

#include "asset_codec_private.h"
#include "engine/assets/bundle_format.h"
#include "harnesses.h"

namespace Veltra::Fuzz {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace

bool BundleReader(Input input) {
  std::unique_ptr<Engine::BundleReader> reader;
  try {
    reader = std::make_unique<Engine::BundleReader>(Engine::BundleSource::FromMemory({input.begin(), input.end()}));
  } catch (const std::runtime_error&) {
    return false;  // BundleFormatError, or bytes that cannot be read: refused
  }
  for (const Engine::BundleIndexEntry& entry : reader->Entries()) {
    // Compares addresses, so two entries with the same name and type would fail here, as Find can
    // return only one of them.
    if (reader->Find(entry.name, entry.type) != &entry) throw BrokenPromise("a listed entry is not found: " + entry.name);
    // Outside any handler: once the bundle has opened, a payload that cannot be read is a failure,
    // not a refusal.
    std::vector<uint8_t> payload = reader->ReadPayload(entry);
    if (payload.size() != entry.size) throw BrokenPromise("a payload read has another size than its entry: " + entry.name);
    try {
      Engine::Internal::AssetCodec::Decode(entry.type, entry.name, std::move(payload), "fuzz");
    } catch (const std::runtime_error&) {
      // a payload that does not decode as its type is refused with the reason
    }
  }
  // Acceptance concerns the container alone, so a bundle whose payloads all fail to decode still
  // counts.
  return true;
}

Seeds BundleReaderSeeds() {
  // "Logo" is both a texture and a sprite, so a lookup by name alone would not be enough.
  const std::vector<Engine::BundleAssetInput> assets = {
      {"Notes", Engine::AssetType::TextAsset, Bytes("plain text")},
      {"Root", Engine::AssetType::ObjectTemplate, Bytes(R"({ "name": "Root", "children": [ { "name": "A", "position": [1, 2, 3] } ] })")},
      {"Battle", Engine::AssetType::Scene, Bytes(R"({ "name": "Battle", "objects": [ { "name": "Ground" } ] })")},
      {"Logo", Engine::AssetType::Texture, Bytes(R"({ "width": 8, "height": 4 })")},
      {"Logo", Engine::AssetType::Sprite, Bytes(R"({ "atlas": "Common", "rect": [1, 2, 3, 4] })")},
      {"Common", Engine::AssetType::SpriteAtlas, Bytes(R"({ "sprites": [ { "name": "Logo", "rect": [0, 0, 4, 4] } ] })")},
      {"Glow", Engine::AssetType::Material, Bytes(R"({ "shader": "Sprites/Additive", "color": [1, 0.5, 0, 1] })")},
      {"Click", Engine::AssetType::AudioClip, Bytes(R"({ "length": 0.25 })")},
      {"Level3", Engine::AssetType::DataAsset, Bytes(R"({ "spawns": [1, 2, 3] })")},
      {"AssetBundleManifest", Engine::AssetType::BundleManifest,
       Bytes(R"({ "bundles": { "a": { "hash": "h", "dependencies": [], "allDependencies": [] } } })")},
  };
  // One bundle with all ten assets, then one for each asset: eleven seeds.
  Seeds seeds = {Engine::WriteBundle(assets)};
  for (const Engine::BundleAssetInput& asset : assets) seeds.push_back(Engine::WriteBundle({asset}));
  return seeds;
}

}  // namespace Veltra::Fuzz
