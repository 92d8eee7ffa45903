#pragma once
// The bundle files a benchmark update fetches: generated from fixed seeds, so every run serves the
// same bytes, and written into the resource server's platform folder with the manifest that lists
// them.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace UpdateBench {

constexpr uint64_t KiB = 1024;
constexpr uint64_t MiB = 1024 * KiB;

struct BundleFile {
  std::string name;  // the bundle name, relative to the platform folder
  uint64_t size = 0;
  std::string md5;
};

struct ResourceSet {
  std::vector<BundleFile> files;
  [[nodiscard]] uint64_t TotalBytes() const;
};

// 200 sizes adding up to 256 MiB: 150 small files (8 to 256 KiB), 40 medium ones (1 to 4 MiB) and
// ten large ones sharing the rest.
[[nodiscard]] std::vector<uint64_t> MixedSizes();
// 2 000 sizes from 1 to 64 KiB (about 62 MiB): a game's many small bundles.
[[nodiscard]] std::vector<uint64_t> SmallSizes();

// Writes one file of each size into `platformDir`, named by its size class and index, and returns
// them with their digests.
[[nodiscard]] ResourceSet WriteBundles(const std::filesystem::path& platformDir, const std::vector<uint64_t>& sizes,
                                       const std::string& namePrefix);

// Writes a small file of the benchmark's set-up, making its folder; throws std::runtime_error.
void WriteText(const std::filesystem::path& path, const std::string& text);

// Writes ABFiles.txt listing `set` at resource `version`, and ABFiles.txt.sig signed with
// `secretKeyHex`, into `platformDir`.
void WriteSignedManifest(const std::filesystem::path& platformDir, const ResourceSet& set, int version,
                         const std::string& secretKeyHex);

}  // namespace UpdateBench
