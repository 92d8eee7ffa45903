#pragma once
// Helpers for the asset tests: bundles made in memory from a few assets, raw bundle files for the
// reader's error cases, and a player fixture.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/bundle_format.h"
#include "engine_test_support.h"

namespace Engine::Testing {

inline std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

struct TestAsset {
  std::string name;
  AssetType type;
  std::string payload;
};

inline std::vector<uint8_t> MakeBundle(const std::vector<TestAsset>& assets) {
  std::vector<BundleAssetInput> inputs;
  for (const TestAsset& asset : assets) inputs.push_back({asset.name, asset.type, Bytes(asset.payload)});
  return WriteBundle(std::move(inputs));
}

inline void PutLittleEndian(std::string& out, uint64_t value, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// One index entry as the file spells it; the type is its numeric code.
struct RawEntry {
  std::string name;
  uint8_t typeCode = 0;
  uint64_t offset = 0;
  uint64_t size = 0;
};

inline std::string IndexBytes(const std::vector<RawEntry>& entries, std::optional<uint32_t> count = std::nullopt) {
  std::string index;
  PutLittleEndian(index, count.value_or(static_cast<uint32_t>(entries.size())), 4);
  for (const RawEntry& entry : entries) {
    PutLittleEndian(index, entry.name.size(), 2);
    index += entry.name;
    PutLittleEndian(index, entry.typeCode, 1);
    PutLittleEndian(index, entry.offset, 8);
    PutLittleEndian(index, entry.size, 8);
  }
  return index;
}

// A bundle file put together by hand: header fields, index bytes and payload area as given.
struct RawBundle {
  std::string magic = std::string("VBUNDLE\x1A", 8);
  uint32_t version = 1;
  std::optional<uint32_t> indexSize;  // the real size when not given
  std::string index = IndexBytes({});
  std::string payloads;

  std::vector<uint8_t> Build() const {
    std::string file = magic;
    PutLittleEndian(file, version, 4);
    PutLittleEndian(file, indexSize.value_or(static_cast<uint32_t>(index.size())), 4);
    return Bytes(file + index + payloads);
  }
};

inline constexpr std::string_view kTextureJson = R"({ "width": 512, "height": 256 })";
inline constexpr std::string_view kAtlasJson =
    R"({ "tag": "Common", "sprites": [ { "name": "ButtonOk", "rect": [0, 0, 64, 32] },
                                       { "name": "Icon", "rect": [64, 0, 16, 16] } ] })";

}  // namespace Engine::Testing
