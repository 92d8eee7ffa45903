/*
 * Generates pseudo-random bundle files and the signed manifest that describes them. A size list
 * goes into WriteBundles, which hashes each file while writing it and returns names, sizes and MD5
 * digests; WriteSignedManifest turns that set into text and signs it. A file's bytes depend only
 * on its name and size, so changing a name changes the content and the digest too.
 */
#include "resource_set.h"

#include <cstdio>
#include <fstream>
#include <numeric>
#include <span>
#include <stdexcept>

#include "engine/assets/content_hash.h"
#include "update/manifest_signature.h"

namespace UpdateBench {
namespace {

// splitmix64: fast, and the same stream for the same seed everywhere.
class Random {
 public:
  explicit Random(uint64_t seed) : m_state(seed) {}
  uint64_t Next() {
    uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // Both ends are included: Between(1, 4) is 1 + Next() % 4. high must not be below low.
  uint64_t Between(uint64_t low, uint64_t high) { return low + Next() % (high - low + 1); }

 private:
  uint64_t m_state;
};

std::string WriteFileOfSize(const std::filesystem::path& path, uint64_t size, uint64_t seed) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  Random random(seed);
  Engine::Md5Hasher hasher;
  std::vector<uint64_t> chunk(MiB / sizeof(uint64_t));
  for (uint64_t written = 0; written < size;) {
    for (uint64_t& word : chunk) word = random.Next();
    // A 2.5 MiB file takes two full chunks and one of 512 KiB; size 0 skips the loop and leaves an
    // empty file.
    const size_t length = static_cast<size_t>(std::min<uint64_t>(MiB, size - written));
    const std::span bytes(reinterpret_cast<const uint8_t*>(chunk.data()), length);
    hasher.Update(bytes);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(length));
    written += length;
  }
  // Stream errors stick, so this one check also catches a failed open or an earlier failed write.
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
  return hasher.FinishHex();
}

// FNV-1a: a seed per file name that is the same with every compiler.
uint64_t SeedOf(const std::string& name) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  // Reading bytes as unsigned char avoids sign extension above 127, which would change the seed.
  for (const unsigned char c : name) hash = (hash ^ c) * 0x100000001b3ULL;
  return hash;
}

}  // namespace

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  // Binary mode keeps line ends as given, so the manifest on disk matches the signed bytes.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!(out << text).flush()) throw std::runtime_error("cannot write " + path.string());
}

uint64_t ResourceSet::TotalBytes() const {
  return std::accumulate(files.begin(), files.end(), uint64_t{0}, [](uint64_t sum, const BundleFile& file) { return sum + file.size; });
}

std::vector<uint64_t> MixedSizes() {
  constexpr uint64_t kTotal = 256 * MiB;
  constexpr int kLarge = 10;
  Random random(20261230);
  std::vector<uint64_t> sizes;
  for (int i = 0; i < 150; ++i) sizes.push_back(random.Between(8 * KiB, 256 * KiB));
  for (int i = 0; i < 40; ++i) sizes.push_back(random.Between(1 * MiB, 4 * MiB));
  // Cannot wrap below zero: the largest draws add up to 37.5 + 160 MiB, leaving at least 58.5 MiB.
  const uint64_t rest = kTotal - std::accumulate(sizes.begin(), sizes.end(), uint64_t{0});
  // The first large file takes the division's remainder, so the sum is exact: a rest of 103 gives
  // 13, then nine tens.
  for (int i = 0; i < kLarge; ++i) sizes.push_back(rest / kLarge + (i == 0 ? rest % kLarge : 0));
  return sizes;
}

std::vector<uint64_t> SmallSizes() {
  Random random(20261231);
  std::vector<uint64_t> sizes;
  for (int i = 0; i < 2000; ++i) sizes.push_back(random.Between(1 * KiB, 64 * KiB));
  return sizes;
}

ResourceSet WriteBundles(const std::filesystem::path& platformDir, const std::vector<uint64_t>& sizes,
                         const std::string& namePrefix) {
  ResourceSet set;
  for (size_t i = 0; i < sizes.size(); ++i) {
    char index[24];
    // Pads to at least three digits: 7 becomes 007, 1999 stays 1999.
    std::snprintf(index, sizeof index, "%03zu", i);
    BundleFile file{namePrefix + index + ".bundle", sizes[i], {}};
    file.md5 = WriteFileOfSize(platformDir / file.name, file.size, SeedOf(file.name));
    set.files.push_back(std::move(file));
  }
  return set;
}

void WriteSignedManifest(const std::filesystem::path& platformDir, const ResourceSet& set, int version,
                         const std::string& secretKeyHex) {
  std::string manifest = std::to_string(version) + "|bench\n";
  for (const BundleFile& file : set.files) {
    manifest += file.name + "|" + file.md5 + "|" + std::to_string(file.size) + "|False|" + std::to_string(version) + "\n";
  }
  WriteText(platformDir / "ABFiles.txt", manifest);
  // Signs the same string that was written, so any edit to the manifest needs a new signature.
  WriteText(platformDir / "ABFiles.txt.sig", Veltra::SignManifest(manifest, secretKeyHex));
}

}  // namespace UpdateBench
