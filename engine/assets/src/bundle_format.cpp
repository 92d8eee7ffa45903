// [SECTION] Sources: memory and files
// [SECTION] Reader: header, index, payloads
// [SECTION] Writer
#include "engine/assets/bundle_format.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <system_error>
#include <tuple>

namespace Engine {
namespace {

constexpr std::array<uint8_t, 8> kMagic{'V', 'B', 'U', 'N', 'D', 'L', 'E', 0x1A};
// Eight bytes of magic, four of format version and four of index size. The index follows at once,
// then the payload area.
constexpr uint64_t kHeaderSize = 16;

// ---------------------------------------------------------------------------------------------
// [SECTION] Sources: memory and files

class MemorySource final : public BundleSource {
 public:
  explicit MemorySource(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
  uint64_t Size() const override { return m_bytes.size(); }
  void Read(uint64_t offset, std::span<uint8_t> out) const override {
    // Compares with the bytes left instead of adding offset and size, which could overflow. With
    // 10 bytes held, reading 3 from offset 8 fails because only 2 are left.
    if (offset > m_bytes.size() || out.size() > m_bytes.size() - offset) {
      throw std::runtime_error("read past the end of the bundle bytes");
    }
    std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
  }
  bool InMemory() const override { return true; }

 private:
  std::vector<uint8_t> m_bytes;
};

// Owns its descriptor from construction to destruction, which is why it can not be copied: a
// second copy would close the same descriptor again. Reads use pread, which leaves the shared file
// position alone, so they do not depend on each other's order.
class FileSource final : public BundleSource {
 public:
  explicit FileSource(const std::filesystem::path& path) : m_path(path.string()) {
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) Fail("cannot open");
    struct stat status {};
    if (::fstat(m_fd, &status) != 0) {
      // The destructor does not run when a constructor throws, so the descriptor is closed here.
      // close may change errno, so the value from fstat is kept for Fail to report.
      const int error = errno;
      ::close(m_fd);
      errno = error;
      Fail("cannot read the size of");
    }
    // The size is taken once; the reader checks all its ranges against this value, even if the
    // file changes later.
    m_size = static_cast<uint64_t>(status.st_size);
  }
  ~FileSource() override { ::close(m_fd); }
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  uint64_t Size() const override { return m_size; }
  void Read(uint64_t offset, std::span<uint8_t> out) const override {
    size_t done = 0;
    while (done < out.size()) {
      // pread may return fewer bytes than asked for, so the loop continues from where the last
      // call stopped.
      const ssize_t got = ::pread(m_fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
      // A signal interrupted the call before it read anything; try the same range again.
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) Fail("cannot read");
      // Someone cut the file short after it was opened.
      if (got == 0) throw std::runtime_error("bundle file " + m_path + " ended before byte " + std::to_string(offset + out.size()));
      done += static_cast<size_t>(got);
    }
  }

 private:
  // Reports the current errno, so it must be called before anything else can change it.
  [[noreturn]] void Fail(const char* what) const {
    throw std::system_error(errno, std::generic_category(), std::string(what) + " bundle file " + m_path);
  }

  std::string m_path;
  int m_fd = -1;
  uint64_t m_size = 0;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] Reader: header, index, payloads

[[noreturn]] void Invalid(const std::string& problem) { throw BundleFormatError(problem); }

// The smallest entry: a one-byte name, the type code, offset and size.
constexpr uint64_t kMinEntrySize = 2 + 1 + 1 + 8 + 8;

// The type codes, in the order of AssetType; the format fixes them, whatever the enum becomes.
constexpr std::array kTypeCodes{AssetType::TextAsset, AssetType::ObjectTemplate, AssetType::Sprite,    AssetType::SpriteAtlas,
                                AssetType::Material,  AssetType::Texture,        AssetType::AudioClip, AssetType::DataAsset,
                                AssetType::Scene,     AssetType::BundleManifest};

// The code is the type's position in the table: TextAsset is 0, Sprite is 2. New types belong at
// the end of the table, since inserting one earlier would change the meaning of codes in existing
// bundles. A type left out would get the table's size as its code, which ReadIndexEntry refuses.
uint8_t TypeCode(AssetType type) {
  return static_cast<uint8_t>(std::ranges::find(kTypeCodes, type) - kTypeCodes.begin());
}

// Starts at the last byte, the most significant one: the bytes 2C 01 give 1, then 1 * 256 + 44 =
// 300. The size may be at most 8.
uint64_t ReadLittleEndian(const uint8_t* bytes, int size) {
  uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

// The inverse of ReadLittleEndian: 300 in two bytes becomes 2C 01. Bits beyond the given size are
// dropped, so callers check the range where a value might not fit.
void WriteLittleEndian(std::vector<uint8_t>& out, uint64_t value, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Reads the index front to back; every read checks that the bytes are there.
class IndexCursor {
 public:
  // Only borrows the bytes, so the index buffer must outlive the cursor.
  explicit IndexCursor(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

  uint64_t Number(int size, const std::string& where) { return ReadLittleEndian(Take(size, where).data(), size); }
  std::string Text(size_t size, const std::string& where) {
    const std::span<const uint8_t> text = Take(size, where);
    return {text.begin(), text.end()};
  }
  size_t Left() const { return m_bytes.size() - m_position; }

 private:
  std::span<const uint8_t> Take(size_t size, const std::string& where) {
    // The position moves only after this check, so it can not pass the end and Left can not wrap
    // around.
    if (size > Left()) Invalid("truncated: " + where + " is cut short by the end of the index");
    const std::span<const uint8_t> taken = m_bytes.subspan(m_position, size);
    m_position += size;
    return taken;
  }

  std::span<const uint8_t> m_bytes;
  size_t m_position = 0;
};

// Reads one entry in the order WriteBundle stores it: name length, name, type code, payload
// offset, payload size. The position serves only the messages.
BundleIndexEntry ReadIndexEntry(IndexCursor& cursor, uint64_t position, uint64_t payloadSize) {
  const std::string where = "index entry " + std::to_string(position);
  BundleIndexEntry entry;
  const uint64_t nameSize = cursor.Number(2, where);
  if (nameSize == 0) Invalid(where + " has an empty name");
  entry.name = cursor.Text(nameSize, where);
  const uint64_t code = cursor.Number(1, where);
  // Must come before the table lookup below, which does no bounds check of its own.
  if (code >= kTypeCodes.size()) Invalid(where + " (\"" + entry.name + "\") has the unknown type code " + std::to_string(code));
  entry.type = kTypeCodes[code];
  entry.offset = cursor.Number(8, where);
  entry.size = cursor.Number(8, where);
  // Offsets count from the start of the payload area. In an area of 100 bytes, offset 90 with size
  // 20 is refused because only 10 remain, while offset 100 with size 0 is fine. Subtracting avoids
  // an overflow with huge values.
  if (entry.offset > payloadSize || entry.size > payloadSize - entry.offset) {
    Invalid(where + " (\"" + entry.name + "\") spans " + std::to_string(entry.size) + " bytes from offset " + std::to_string(entry.offset) +
            " of a payload area of " + std::to_string(payloadSize) + " bytes");
  }
  return entry;
}

// Name first, then type. The result refers to the entry's own fields, so it must not outlive the
// entry.
auto Key(const BundleIndexEntry& entry) { return std::tie(entry.name, entry.type); }

}  // namespace

std::unique_ptr<BundleSource> BundleSource::FromMemory(std::vector<uint8_t> bytes) {
  return std::make_unique<MemorySource>(std::move(bytes));
}

std::unique_ptr<BundleSource> BundleSource::FromFile(const std::filesystem::path& path) {
  return std::make_unique<FileSource>(path);
}

// Reads and checks the header and index only; payloads stay in the source until ReadPayload asks
// for them. Each check guards the step after it, so their order matters. Malformed data raises
// BundleFormatError, while a failing source raises its own error.
BundleReader::BundleReader(std::unique_ptr<BundleSource> source) : m_source(std::move(source)) {
  const uint64_t size = m_source->Size();
  if (size < kHeaderSize) {
    Invalid("truncated: " + std::to_string(size) + " bytes, shorter than the " + std::to_string(kHeaderSize) + "-byte header");
  }
  std::array<uint8_t, kHeaderSize> header{};
  m_source->Read(0, header);
  if (!std::equal(kMagic.begin(), kMagic.end(), header.begin())) Invalid("not a bundle file (wrong magic)");
  const uint64_t version = ReadLittleEndian(header.data() + 8, 4);
  if (version != kBundleFormatVersion) {
    Invalid("format version " + std::to_string(version) + " is not supported (this reader knows version " +
            std::to_string(kBundleFormatVersion) + ")");
  }
  const uint64_t indexSize = ReadLittleEndian(header.data() + 12, 4);
  // Done before the buffer is allocated, and it also keeps the payload size computed below from
  // wrapping around.
  if (indexSize > size - kHeaderSize) {
    Invalid("truncated: the index of " + std::to_string(indexSize) + " bytes ends past the end of the file (" + std::to_string(size) +
            " bytes)");
  }
  std::vector<uint8_t> index(indexSize);
  m_source->Read(kHeaderSize, index);
  m_payloadStart = kHeaderSize + indexSize;
  const uint64_t payloadSize = size - m_payloadStart;

  IndexCursor cursor(index);
  const uint64_t count = cursor.Number(4, "the entry count");
  // Checked before reserving room, so a wild count can not ask for gigabytes.
  if (count > cursor.Left() / kMinEntrySize) {
    Invalid("truncated: the index claims " + std::to_string(count) + " entries but has room for " +
            std::to_string(cursor.Left() / kMinEntrySize));
  }
  m_entries.reserve(count);
  for (uint64_t i = 0; i < count; ++i) m_entries.push_back(ReadIndexEntry(cursor, i, payloadSize));
  // Leftover bytes mean that the count and the index size disagree, so the index is refused as a
  // whole.
  if (cursor.Left() != 0) Invalid("the index has " + std::to_string(cursor.Left()) + " bytes after its last entry");

  // Sorting lets Find use a binary search and puts entries with equal keys side by side for the
  // duplicate check. The same name may appear under different types.
  std::ranges::sort(m_entries, {}, Key);
  const auto twin = std::ranges::adjacent_find(m_entries, {}, Key);
  if (twin != m_entries.end()) Invalid("the index lists \"" + twin->name + "\" (" + std::string(ToString(twin->type)) + ") twice");
}

// The result points into the reader's own index, so it is valid only as long as the reader is.
// Null means there is no such name with that type.
const BundleIndexEntry* BundleReader::Find(std::string_view name, AssetType type) const {
  // Must order entries exactly as Key does, or the search would miss some. Comparing views avoids
  // building a string for each lookup. lower_bound gives the first entry not less than the key,
  // hence the equality test after it.
  const auto found = std::ranges::lower_bound(m_entries, std::tuple{name, type}, {},
                                              [](const BundleIndexEntry& entry) { return std::tuple<std::string_view, AssetType>{entry.name, entry.type}; });
  return found != m_entries.end() && found->name == name && found->type == type ? &*found : nullptr;
}

// The entry must come from this reader: its range was checked against this source when the index
// was read, and is not checked against the payload area again here.
std::vector<uint8_t> BundleReader::ReadPayload(const BundleIndexEntry& entry) const {
  std::vector<uint8_t> payload(entry.size);
  m_source->Read(m_payloadStart + entry.offset, payload);
  return payload;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Writer

std::vector<uint8_t> WriteBundle(std::vector<BundleAssetInput> assets) {
  auto key = [](const BundleAssetInput& asset) { return std::tie(asset.name, asset.type); };
  // Sorting makes the file independent of the order in which the assets were passed in, and lets
  // the twin check compare neighbours only.
  std::ranges::sort(assets, {}, key);
  if (const auto twin = std::ranges::adjacent_find(assets, {}, key); twin != assets.end()) {
    throw std::invalid_argument("two assets named \"" + twin->name + "\" of type " + std::string(ToString(twin->type)));
  }
  std::vector<uint8_t> index;
  WriteLittleEndian(index, assets.size(), 4);
  // Counts the payload bytes placed so far: payloads of 10 and 5 bytes get the offsets 0 and 10.
  uint64_t offset = 0;
  for (const BundleAssetInput& asset : assets) {
    // The length is stored in two bytes, and the reader refuses an empty name.
    if (asset.name.empty() || asset.name.size() > UINT16_MAX) throw std::invalid_argument("an asset name must have 1 to 65535 bytes");
    WriteLittleEndian(index, asset.name.size(), 2);
    index.insert(index.end(), asset.name.begin(), asset.name.end());
    WriteLittleEndian(index, TypeCode(asset.type), 1);
    WriteLittleEndian(index, offset, 8);
    WriteLittleEndian(index, asset.payload.size(), 8);
    offset += asset.payload.size();
  }
  // The header stores the index size in four bytes. As an entry takes at least 20 bytes, this
  // limit also ensures that the entry count written above fits its four bytes.
  if (index.size() > UINT32_MAX) throw std::invalid_argument("too many assets for one bundle index");

  std::vector<uint8_t> file(kMagic.begin(), kMagic.end());
  WriteLittleEndian(file, kBundleFormatVersion, 4);
  WriteLittleEndian(file, index.size(), 4);
  file.insert(file.end(), index.begin(), index.end());
  // Has to follow the same order as the index loop, since the offsets were summed in that order.
  for (const BundleAssetInput& asset : assets) file.insert(file.end(), asset.payload.begin(), asset.payload.end());
  return file;
}

}  // namespace Engine
