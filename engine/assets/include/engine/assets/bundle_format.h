#pragma once
// The bundle file format, version 1: a header, a binary index, then the payloads. All integers
// are unsigned little-endian.
//
//   offset   size  content
//   0        8     magic: the bytes "VBUNDLE" and 0x1A
//   8        4     format version: 1
//   12       4     index length N in bytes
//   16       N     index:
//                    4  entry count
//                    per entry:  2  name length L (at least 1)
//                                L  name, UTF-8, letter case kept
//                                1  type code (below)
//                                8  offset of the payload from the start of the payload area
//                                8  size of the payload
//   16 + N   ...   payload area
//
// Type codes: 0 TextAsset, 1 ObjectTemplate, 2 Sprite, 3 SpriteAtlas, 4 Material, 5 Texture,
// 6 AudioClip, 7 DataAsset, 8 Scene, 9 BundleManifest.
//
// An asset is keyed by name and type together, so one bundle may hold a texture and a sprite that
// are both named "Logo". Nothing is compressed. The writer sorts the entries by name and type, lays
// the payloads out in that order and writes no time stamps, so the same assets always give the
// same bytes.
//
// Payloads: text assets are their raw bytes; object templates one object tree and scenes one
// scene document (engine/serialize's JSON); the other types the JSON that asset_types.h and
// bundle_manifest.h describe.
//
// The reader trusts nothing it reads. A file shorter than its header, a wrong magic, an unknown
// version, an index that is cut short, has bytes left over or names an unknown type, an entry
// that reaches outside the payload area and a duplicate entry each make the reader fail with a
// text saying which. It reads the header and the index once; after that only the bytes of an
// asset asked for.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"

namespace Engine {

inline constexpr uint32_t kBundleFormatVersion = 1;

// A file that is no valid bundle; the text says what is wrong with it.
class BundleFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where a bundle's bytes come from: memory, or a file that is read at any offset on demand.
class BundleSource {
 public:
  virtual ~BundleSource() = default;
  virtual uint64_t Size() const = 0;
  // Fills `out` with the bytes starting at `offset`; throws std::runtime_error when they can not
  // all be read.
  virtual void Read(uint64_t offset, std::span<uint8_t> out) const = 0;
  // The bytes are in memory: reading them costs a copy, not a trip to the disk.
  virtual bool InMemory() const { return false; }

  static std::unique_ptr<BundleSource> FromMemory(std::vector<uint8_t> bytes);
  // Keeps the file open; throws std::runtime_error naming it when it can not be opened.
  static std::unique_ptr<BundleSource> FromFile(const std::filesystem::path& path);
};

struct BundleIndexEntry {
  std::string name;
  AssetType type = AssetType::TextAsset;
  uint64_t offset = 0;  // from the start of the payload area
  uint64_t size = 0;
};

class BundleReader {
 public:
  // Reads and checks the header and the index; throws BundleFormatError when they are not valid,
  // std::runtime_error when the source can not be read.
  explicit BundleReader(std::unique_ptr<BundleSource> source);

  // Sorted by name, then type.
  const std::vector<BundleIndexEntry>& Entries() const { return m_entries; }
  const BundleIndexEntry* Find(std::string_view name, AssetType type) const;
  // Reads just this asset's bytes; throws std::runtime_error when the source can not be read.
  // Safe to call from several threads at once.
  std::vector<uint8_t> ReadPayload(const BundleIndexEntry& entry) const;
  bool InMemory() const { return m_source->InMemory(); }

 private:
  std::unique_ptr<BundleSource> m_source;
  uint64_t m_payloadStart = 0;
  std::vector<BundleIndexEntry> m_entries;
};

struct BundleAssetInput {
  std::string name;
  AssetType type = AssetType::TextAsset;
  std::vector<uint8_t> payload;
};

// The bundle file holding `assets`. Throws std::invalid_argument on an empty name or two assets
// of the same name and type.
std::vector<uint8_t> WriteBundle(std::vector<BundleAssetInput> assets);

}  // namespace Engine
