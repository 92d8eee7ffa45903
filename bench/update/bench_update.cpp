// The resource update of a first start, timed against curl and md5sum on the same files from the
// same loopback resource server (veltra-resserver, started here), with the client's memory growth,
// its longest frame and its frames per file while downloading. Three sets: 2 000 small files
// (62 MiB), unpaced and at 60 fps with each walk setting; 200 files of mixed sizes (256 MiB); the
// same with one 200 MiB file more, to show that memory does not follow the file size.
//
// Usage: bench_update [--rounds N] [--set small|mixed] [--variant TEXT]
//   default 5 rounds of every set and way of running (--variant picks those whose title holds
//   TEXT); the best time of each side counts, the worst memory and frame.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>


#include "baseline.h"
#include "client_update.h"
#include "engine/assets/content_hash.h"
#include "resource_set.h"
#include "test_support/subprocess.h"
#include "update/manifest_signature.h"

namespace UpdateBench {
namespace {

constexpr double kMaxMemoryGrowthMiB = 32;
constexpr double kMaxFrameMs = ClientRun::FrameTargetMs;
constexpr int kResourceVersion = 1;
constexpr double kClientTimeoutSeconds = 600;
#ifdef NDEBUG
constexpr bool kOptimised = true;
#else
constexpr bool kOptimised = false;
#endif

// A fresh folder below the system's temporary folder, removed with everything in it at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-bench-update-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

// veltra-resserver on a port the system picks; its request log goes to a file in `scratch`.
class ResourceServerProcess {
 public:
  ResourceServerProcess(const std::filesystem::path& root, const std::filesystem::path& scratch)
      : m_process({VELTRA_RESSERVER_PATH, "--root", root.string(), "--port", "0"}, scratch) {
    const std::string marker = "listening on http://127.0.0.1:";
    for (int attempt = 0; attempt < 1000; ++attempt) {
      const std::string out = m_process.Out();
      if (const size_t at = out.find(marker); at != std::string::npos && out.find('/', at + marker.size()) != std::string::npos) {
        m_port = std::stoi(out.substr(at + marker.size()));
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("veltra-resserver did not start: " + m_process.Err());
  }
  ~ResourceServerProcess() { m_process.Stop(); }

  [[nodiscard]] std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

 private:
  Veltra::Testing::Subprocess m_process;
  int m_port = 0;
};

void WriteVersionAnswer(const std::filesystem::path& serverRoot, const std::string& baseUrl) {
  WriteText(serverRoot / "Version.json", R"({"Platform": "Android", "AppVersion": "1.0.0", "ResVersion": )" +
                                             std::to_string(kResourceVersion) + R"(, "IsForcedUpdate": false, "ApkState": 0, "ResURL": ")" +
                                             baseUrl + R"(Android/", "AppDownloadURL": "", "ServState": 0, "LoginUrl": ""})"
                                             "\n");
}

// The first file in `folder` that is missing or differs from its entry, or "" when all match.
std::string FirstWrongFile(const std::filesystem::path& folder, const ResourceSet& set) {
  std::vector<char> buffer(MiB);
  for (const BundleFile& file : set.files) {
    std::ifstream in(folder / file.name, std::ios::binary);
    Engine::Md5Hasher hasher;
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
      hasher.Update(std::span(reinterpret_cast<const uint8_t*>(buffer.data()), static_cast<size_t>(in.gcount())));
    }
    if (hasher.FinishHex() != file.md5) return file.name;
  }
  return "";
}

// One way of running the client on a set, with its targets.
struct Variant {
  std::string title;
  ClientSettings settings;
  double maxTimeRatio = 1.0;       // client time over curl + md5sum; 0: no target
  double maxFramesPerFile = 0;     // 0: no target
};

struct Scenario {
  std::string title;
  std::string name;  // for --set
  ResourceSet set;
  std::vector<Variant> variants;
};

struct Figures {
  double bestBaselineSeconds = 1e30;
  double bestFetchSeconds = 0;
  double bestCheckSeconds = 0;
  double bestRoundSyncSeconds = 0;
  double bestClientSeconds = 1e30;
  ClientRun bestClient;
  uint64_t worstGrowthBytes = 0;
  uint64_t worstGrowthStartBytes = 0;  // the resident size when that round's download began
  double worstFrameMs = 0;
  bool peakAlwaysReset = true;
};

const char* Verdict(bool met) { return met ? "PASS" : "FAIL"; }
double InMiB(uint64_t bytes) { return static_cast<double>(bytes) / static_cast<double>(MiB); }
std::string SizeText(uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MiB", InMiB(bytes));
  return text;
}

class Bench {
 public:
  Bench(int rounds, std::filesystem::path scratch) : m_rounds(rounds), m_scratch(std::move(scratch)) {}

  // Runs every round of `scenario` as `variant`; false when a run failed (the reason is printed).
  bool Run(const Scenario& scenario, const Variant& variant, const std::string& baseUrl,
           const std::filesystem::path& packageDir, Figures& figures) {
    for (int round = 1; round <= m_rounds; ++round) {
      if (!RunRound(round, scenario, variant.settings.targetFps, baseUrl, packageDir, figures)) return false;
    }
    return true;
  }

 private:
  // The baseline, then the client, each starting with nothing of the other's still waiting to be
  // written to disk.
  bool RunRound(int round, const Scenario& scenario, double targetFps, const std::string& baseUrl,
                const std::filesystem::path& packageDir, Figures& figures) {
    const std::filesystem::path curlOut = m_scratch / "curl-out";
    const std::filesystem::path dataDir = m_scratch / "client-data";
    ::sync();
    const BaselineRun baseline = RunCurlBaseline(baseUrl + "Android/", scenario.set, curlOut, m_scratch / "baseline");
    std::filesystem::remove_all(curlOut);
    if (!baseline.failure.empty()) return Failed("baseline", baseline.failure);
    std::printf("  round %d: curl %.3f s + md5sum %.3f s = %.3f s (sync %.3f s) | ", round, baseline.fetchSeconds,
                baseline.checkSeconds, baseline.TotalSeconds(), baseline.syncSeconds);
    std::fflush(stdout);

    ::sync();
    const ClientRun client = RunClientUpdate(packageDir, dataDir, targetFps, kClientTimeoutSeconds);
    if (!client.failure.empty()) return Failed("client", client.failure);
    const std::string wrong = FirstWrongFile(dataDir / "Android", scenario.set);
    std::filesystem::remove_all(dataDir);
    if (!wrong.empty()) return Failed("client", "the downloaded " + wrong + " is missing or does not match its digest");
    std::printf("client %.3f s, %lld frames, longest %.2f ms (%lld over %.0f ms), memory +%.1f MiB, %d error lines\n",
                client.downloadSeconds, static_cast<long long>(client.frames), client.longestFrameMs,
                static_cast<long long>(client.framesOverTarget), kMaxFrameMs, InMiB(client.peakGrowthBytes), client.errorLines);
    if (client.errorLines > 0) std::printf("           the first: %s\n", client.firstError.c_str());
    std::fflush(stdout);
    Keep(baseline, client, figures);
    return true;
  }

  static bool Failed(const char* side, const std::string& reason) {
    std::printf("\n  %s run failed: %s\n", side, reason.c_str());
    return false;
  }

  static void Keep(const BaselineRun& baseline, const ClientRun& client, Figures& figures) {
    if (baseline.TotalSeconds() < figures.bestBaselineSeconds) {
      figures.bestBaselineSeconds = baseline.TotalSeconds();
      figures.bestFetchSeconds = baseline.fetchSeconds;
      figures.bestCheckSeconds = baseline.checkSeconds;
      figures.bestRoundSyncSeconds = baseline.syncSeconds;
    }
    if (client.downloadSeconds < figures.bestClientSeconds) {
      figures.bestClientSeconds = client.downloadSeconds;
      figures.bestClient = client;
    }
    if (client.peakGrowthBytes >= figures.worstGrowthBytes) {
      figures.worstGrowthBytes = client.peakGrowthBytes;
      figures.worstGrowthStartBytes = client.residentBeforeBytes;
    }
    figures.worstFrameMs = std::max(figures.worstFrameMs, client.longestFrameMs);
    figures.peakAlwaysReset = figures.peakAlwaysReset && client.peakWasReset;
  }

  int m_rounds;
  std::filesystem::path m_scratch;
};

// Prints the figures of a variant against its targets; returns how many targets were missed.
int Report(const Figures& figures, const Variant& variant, size_t files) {
  const ClientRun& client = figures.bestClient;
  const double ratio = figures.bestClientSeconds / figures.bestBaselineSeconds;
  const double growthMiB = InMiB(figures.worstGrowthBytes);
  const double framesPerFile = static_cast<double>(client.frames) / static_cast<double>(files);
  const bool timeMet = variant.maxTimeRatio == 0 || ratio <= variant.maxTimeRatio;
  const bool framesPerFileMet = variant.maxFramesPerFile == 0 || framesPerFile <= variant.maxFramesPerFile;
  const bool memoryMet = growthMiB < kMaxMemoryGrowthMiB;
  const bool frameMet = figures.worstFrameMs <= kMaxFrameMs;
  std::printf("  baseline  curl, 5 parallel transfers: %.3f s, then md5sum --check: %.3f s; together %.3f s (best round).\n"
              "            Not counted: sync(2) of its files afterwards took %.3f s (the client syncs every file).\n",
              figures.bestFetchSeconds, figures.bestCheckSeconds, figures.bestBaselineSeconds, figures.bestRoundSyncSeconds);
  std::printf("  client    download %.3f s, from the confirm button's action to the final manifest save (best round);\n"
              "            every byte reported after %.3f s, then %.3f s until the final save (the last files' sync and\n"
              "            rename, then the manifest); %llu of %llu bytes in the last progress report.\n"
              "            Not counted: the %.3f s the screen then shows its \"complete\" text before the check ends.\n",
              figures.bestClientSeconds, client.allBytesSeconds, figures.bestClientSeconds - client.allBytesSeconds,
              static_cast<unsigned long long>(client.lastProgress),
              static_cast<unsigned long long>(client.totalSizeVer), client.completeDisplaySeconds);
  if (variant.maxTimeRatio > 0) {
    std::printf("  time      client / baseline = %.3f (target at most %.2f)  %s\n", ratio, variant.maxTimeRatio, Verdict(timeMet));
  } else {
    std::printf("  time      client / baseline = %.3f (bound by the frames per file)\n", ratio);
  }
  std::printf("  memory    peak resident growth while downloading %.1f MiB, worst round (target under %.0f MiB)  %s;\n"
              "            resident %.1f MiB when that download began%s\n",
              growthMiB, kMaxMemoryGrowthMiB, Verdict(memoryMet), InMiB(figures.worstGrowthStartBytes),
              figures.peakAlwaysReset ? "" : "\n            (the kernel did not reset the peak: this is the process's lifetime peak)");
  std::printf("  frames    longest %.2f ms, worst round (target at most %.1f ms)  %s; best round: %lld frames, median %.3f ms\n",
              figures.worstFrameMs, kMaxFrameMs, Verdict(frameMet), static_cast<long long>(client.frames), client.medianFrameMs);
  if (variant.maxFramesPerFile > 0) {
    std::printf("  per file  %.3f frames (target at most %.2f)  %s\n", framesPerFile, variant.maxFramesPerFile,
                Verdict(framesPerFileMet));
  } else {
    std::printf("  per file  %.3f frames\n", framesPerFile);
  }
  return !timeMet + !memoryMet + !frameMet + !framesPerFileMet;
}

ResourceSet Joined(const ResourceSet& first, const ResourceSet& second) {
  ResourceSet joined = first;
  joined.files.insert(joined.files.end(), second.files.begin(), second.files.end());
  return joined;
}

constexpr const char* kUsage = "usage: bench_update [--rounds N] [--set small|mixed] [--variant TEXT]";

struct Arguments {
  int rounds = 5;
  std::string set;      // empty: every set
  std::string variant;  // empty: every way of running; else the ones whose title holds it
};

Arguments ParseArguments(int argc, char** argv) {
  Arguments arguments;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--rounds") arguments.rounds = std::max(1, std::atoi(argv[i + 1]));
    else if (option == "--set") arguments.set = argv[i + 1];
    else if (option == "--variant") arguments.variant = argv[i + 1];
    else throw std::invalid_argument(kUsage);
  }
  if (argc % 2 == 0) throw std::invalid_argument(kUsage);
  return arguments;
}

// The small set's ways of running: as the shell ships (unpaced as the other sets run, and at
// 60 fps with the walk that starts one download per frame), then with the settings that let a
// game of many small bundles go faster. A pass of the default walk over n idle workers takes n + 1
// frames, and at the end each worker's removal ends a pass, so F files need at least
// F (n + 1) / n + n frames: 1.2 frames per file with 5 workers, 1.05 with 24 at 2 000 files.
std::vector<Variant> SmallSetVariants() {
  const ClientSettings paced{.targetFps = 60};
  ClientSettings manyWorkers = paced;
  manyWorkers.downloadWorkers = 24;
  ClientSettings allIdle = paced;
  allIdle.downloadWorkers = 20;
  allIdle.downloadToAllIdleWorkers = true;
  return {
      {"unpaced, the default walk and 5 workers", {}, 1.0, 0},
      {"60 fps, the default walk and 5 workers", paced, 0, 1.05},
      {"60 fps, the default walk and 24 workers", manyWorkers, 0, 1.05},
      {"60 fps, DownloadToAllIdleWorkers and 20 workers", allIdle, 2.0, 0},
  };
}

int RunAll(const Arguments& arguments) {
  const ScratchFolder scratch;
  const std::filesystem::path serverRoot = scratch.Path() / "server";
  const std::filesystem::path platformDir = serverRoot / "Android";
  std::printf("Resource update of a first start from veltra-resserver on loopback, %d rounds per set, %s\n", arguments.rounds,
              kOptimised ? "optimised build" : "unoptimised build (figures are not meaningful: use the release preset)");
  std::printf("generating the bundle files in %s ...\n", scratch.Path().c_str());
  std::fflush(stdout);
  const ResourceSet small = WriteBundles(platformDir, SmallSizes(), "small/");
  const ResourceSet mixed = WriteBundles(platformDir, MixedSizes(), "mixed/");
  const ResourceSet huge = WriteBundles(platformDir, {200 * MiB}, "huge/");
  const std::vector<Variant> asShipped = {{"unpaced, the default walk and 5 workers", {}, 1.0, 0}};
  const std::vector<Scenario> scenarios = {
      {"2 000 small files (1-64 KiB)", "small", small, SmallSetVariants()},
      {"200 files of mixed sizes (150 of 8-256 KiB, 40 of 1-4 MiB, 10 of " + SizeText(mixed.files.back().size) + ")",
       "mixed", mixed, asShipped},
      {"the same 200 files and one of 200 MiB", "mixed", Joined(mixed, huge), asShipped},
  };

  const Veltra::ManifestKeyPair keys = Veltra::GenerateManifestKeyPair();
  std::filesystem::create_directories(scratch.Path() / "server-log");
  const ResourceServerProcess server(serverRoot, scratch.Path() / "server-log");
  WriteVersionAnswer(serverRoot, server.BaseUrl());
  const std::filesystem::path packageDir = scratch.Path() / "package";

  Bench bench(arguments.rounds, scratch.Path());
  int missed = 0;
  for (const Scenario& scenario : scenarios) {
    if (!arguments.set.empty() && arguments.set != scenario.name) continue;
    WriteSignedManifest(platformDir, scenario.set, kResourceVersion, keys.secretKeyHex);
    for (const Variant& variant : scenario.variants) {
      if (variant.title.find(arguments.variant) == std::string::npos) continue;
      std::printf("\n%s, %s: %zu files, %.1f MiB, signed manifest at version %d\n", scenario.title.c_str(),
                  variant.title.c_str(), scenario.set.files.size(), InMiB(scenario.set.TotalBytes()), kResourceVersion);
      WritePackage(packageDir, server.BaseUrl(), keys.publicKeyHex, variant.settings);
      Figures figures;
      if (!bench.Run(scenario, variant, server.BaseUrl(), packageDir, figures)) return 1;
      missed += Report(figures, variant, scenario.set.files.size());
    }
  }
  std::printf("\n%s\n", missed == 0 ? "every target met" : (std::to_string(missed) + " target(s) missed").c_str());
  return 0;
}

}  // namespace
}  // namespace UpdateBench

int main(int argc, char** argv) {
  try {
    return UpdateBench::RunAll(UpdateBench::ParseArguments(argc, argv));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_update: %s\n", error.what());
    return 1;
  }
}
