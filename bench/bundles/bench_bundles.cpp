// Loading bundles with their dependencies from the bundle cache, against reading the same bytes
// raw from disk, in one run: 200 and 2 000 bundles of mixed sizes (one large asset each, so both
// sides read every byte), in chains of ten dependencies, through the shell's bundle manager. Besides
// the whole time it reports the time spent issuing the loads (per load, which stays flat when
// issuing is linear) and the longest frame while they ran, frames stepped back to back.
//   bench_bundles [--rounds N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "assets/asset_bundle_manager.h"
#include "engine/assets/asset_types.h"
#include "engine/assets/bundle_download.h"
#include "engine/assets/bundle_format.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/assets/content_hash.h"
#include "engine/core/files.h"
#include "engine/core/player.h"
#include "engine/core/scene_object.h"
#include "test_support/frame_stepping.h"

namespace {

using AssetBundles::AssetBundleManager;
using Clock = std::chrono::steady_clock;

constexpr int kChain = 10;  // bundle k depends on k-1 inside each chain of ten

struct Fixture {
  std::filesystem::path root;
  std::vector<std::string> names;
  std::vector<std::filesystem::path> files;
  Engine::BundleManifestEntries entries;
  uint64_t bytes = 0;
};

std::string NameOf(int k) { return "bench/b" + std::to_string(k) + ".bundle"; }

// Sizes from 16 KiB to 1 MiB, the same every run.
std::vector<uint8_t> Payload(int k, std::mt19937& random) {
  const size_t size = size_t{16} << 10 << (k % 7);
  std::vector<uint8_t> bytes(size);
  for (auto& byte : bytes) byte = static_cast<uint8_t>(random());
  return bytes;
}

Fixture MakeFixture(const std::filesystem::path& root, int bundles) {
  Fixture fixture{root, {}, {}, {}, 0};
  const std::filesystem::path cache = root / "data" / "BundleCache";
  std::filesystem::create_directories(cache);
  std::mt19937 random(7);
  for (int k = 0; k < bundles; ++k) {
    const std::vector<uint8_t> file = Engine::WriteBundle({{"Data" + std::to_string(k), Engine::AssetType::TextAsset, Payload(k, random)}});
    Engine::BundleManifestEntry entry;
    entry.hash = Engine::Md5Hex(file);
    if (k % kChain != 0) entry.directDependencies = {NameOf(k - 1)};
    const std::filesystem::path path = cache / entry.hash;
    Engine::Files::WriteAtomically(path, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
    fixture.names.push_back(NameOf(k));
    fixture.files.push_back(path);
    fixture.entries[NameOf(k)] = entry;
    fixture.bytes += file.size();
  }
  for (auto& [name, entry] : fixture.entries) entry.allDependencies = Engine::CollectAllDependencies(fixture.entries, name);
  return fixture;
}

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

struct ManagerRun {
  double seconds = 0;
  double issuingSeconds = 0;
  double longestFrameSeconds = 0;
  int64_t frames = 0;
};

// One player run: the manifest installed as the version check would leave it, then every bundle's
// asset loaded, frames stepped as fast as they go until all are done.
ManagerRun LoadThroughManager(const Fixture& fixture) {
  Engine::PlayerOptions options;
  options.packageDir = fixture.root / "package";
  options.dataDir = fixture.root / "data";
  Engine::Player player(options);
  AssetBundleManager::RestoreStartState();
  AssetBundleManager::SetLogMode(AssetBundles::LogMode::JustErrors);  // as the loading facade runs it

  const std::string manifestText = Engine::EncodeBundleManifest(fixture.entries).dump();
  Engine::AssetBundle* manifestBundle =
      Engine::AssetBundle::LoadFromMemory(
          Engine::WriteBundle({{std::string(Engine::kBundleManifestAssetName), Engine::AssetType::BundleManifest,
                                std::vector<uint8_t>(manifestText.begin(), manifestText.end())}}),
          "Android")
          .Value();
  AssetBundleManager::SetAssetBundleManifestObject(
      manifestBundle->LoadAsset<Engine::BundleManifest>(Engine::kBundleManifestAssetName));
  Engine::SceneObject::Create(AssetBundleManager::DriverName)->AddComponent<AssetBundleManager>();
  for (const std::string& name : fixture.names) AssetBundleManager::assetBundleURL[name] = "http://127.0.0.1:9/" + name;

  ManagerRun run;
  const Clock::time_point start = Clock::now();
  std::vector<std::shared_ptr<AssetBundles::AssetBundleLoadAssetOperation>> loads;
  loads.reserve(fixture.names.size());
  for (size_t k = 0; k < fixture.names.size(); ++k)
    loads.push_back(AssetBundleManager::LoadAssetAsync(fixture.names[k], "Data" + std::to_string(k), Engine::AssetType::TextAsset));
  run.issuingSeconds = Seconds(start);
  // Loads issued in a frame count towards that frame, as a component issuing them would.
  run.longestFrameSeconds = run.issuingSeconds;
  const auto allDone = [&] { return std::ranges::all_of(loads, [](const auto& load) { return load->IsDone(); }); };
  // Capped in wall time, as the tests' stepping is, so a broken build ends instead of hanging.
  while (!allDone()) {
    if (Seconds(start) > 120) std::fprintf(stderr, "the loads did not end within 120 s\n"), std::exit(1);
    const Clock::time_point frameStart = Clock::now();
    player.Step(0.016f);
    ++run.frames;
    run.longestFrameSeconds = std::max(run.longestFrameSeconds, Seconds(frameStart));
  }
  run.seconds = Seconds(start);
  uint64_t loaded = 0;
  for (const auto& load : loads) {
    const auto* asset = load->GetAsset<Engine::TextAsset>();
    if (!asset) std::fprintf(stderr, "an asset did not load\n"), std::exit(1);
    loaded += asset->Bytes().size();
  }
  if (loaded == 0) std::exit(1);
  AssetBundleManager::RestoreStartState();
  return run;
}

// Every file into a buffer of its own, all kept to the end, as loaded assets are kept.
double ReadRaw(const Fixture& fixture) {
  const Clock::time_point start = Clock::now();
  std::vector<std::vector<char>> kept;
  kept.reserve(fixture.files.size());
  for (const auto& path : fixture.files) {
    std::ifstream file(path, std::ios::binary);
    std::vector<char>& buffer = kept.emplace_back(std::filesystem::file_size(path));
    file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  }
  const double seconds = Seconds(start);
  if (kept.back().empty()) std::exit(1);
  return seconds;
}

struct Figures {
  ManagerRun manager{1e9, 1e9, 1e9, 0};  // the best of each figure over the rounds
  double raw = 1e9;
  double megabytes = 0;
};

Figures Measure(const std::filesystem::path& root, int bundles, int rounds) {
  const Fixture fixture = MakeFixture(root, bundles);
  Figures figures;
  figures.megabytes = static_cast<double>(fixture.bytes) / (1 << 20);
  for (int round = 0; round < rounds; ++round) {  // interleaved, best of each: a shared machine is noisy
    figures.raw = std::min(figures.raw, ReadRaw(fixture));
    const ManagerRun run = LoadThroughManager(fixture);
    figures.manager.seconds = std::min(figures.manager.seconds, run.seconds);
    figures.manager.issuingSeconds = std::min(figures.manager.issuingSeconds, run.issuingSeconds);
    figures.manager.longestFrameSeconds = std::min(figures.manager.longestFrameSeconds, run.longestFrameSeconds);
    figures.manager.frames = run.frames;
  }
  std::filesystem::remove_all(root / "data");
  return figures;
}

void Print(int bundles, int rounds, const Figures& figures) {
  const double megabytes = figures.megabytes;
  const ManagerRun& manager = figures.manager;
  std::printf("%d bundles, %.1f MB, dependency chains of %d, best of %d rounds\n", bundles, megabytes, kChain, rounds);
  std::printf("  bundle manager from the cache  %8.2f ms  %8.0f MB/s  (%lld frames)\n", manager.seconds * 1e3,
              megabytes / manager.seconds, static_cast<long long>(manager.frames));
  std::printf("  raw read of the same files     %8.2f ms  %8.0f MB/s\n", figures.raw * 1e3, megabytes / figures.raw);
  std::printf("  ratio %.2fx (target at most 1.2x)\n", manager.seconds / figures.raw);
  std::printf("  issuing the loads %.2f ms, %.2f us a load\n", manager.issuingSeconds * 1e3, manager.issuingSeconds * 1e6 / bundles);
  std::printf("  longest frame %.2f ms (target at most 16.7 ms)\n", manager.longestFrameSeconds * 1e3);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 3;
  if (argc == 3 && std::strcmp(argv[1], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[2]));
  char pattern[] = "/tmp/bench-bundles-XXXXXX";
  const std::filesystem::path root = mkdtemp(pattern);
  std::filesystem::create_directories(root / "package");
  Engine::Files::WriteAtomically(root / "package" / "app.json",
                                 R"({"identifier": "bench", "version": "1", "productName": "bench", "settings": {"ExtName": ".bundle"}})");
  const Figures small = Measure(root, 200, rounds);
  Print(200, rounds, small);
  const Figures large = Measure(root, 2000, rounds);
  Print(2000, rounds, large);
  const double perLoadGrowth = (large.manager.issuingSeconds / 2000) / (small.manager.issuingSeconds / 200);
  std::printf("issuing a load at 2 000 bundles against 200: %.2fx (linear issuing keeps it near 1x)\n", perLoadGrowth);
  std::filesystem::remove_all(root);
  return 0;
}
