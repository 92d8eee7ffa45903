// The resource update of a first start, timed against curl and md5sum on the same files from the
// same loopback resource server (veltra-resserver, started here), with the client's memory growth
// and its longest frame while downloading. Two sets: 200 files of mixed sizes (256 MiB), then the
// same with one 200 MiB file more, to show that memory does not follow the file size.
//
// Usage: bench_update [--rounds N]   (default 5; the best time of each side counts, the worst
//                                      memory and frame)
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

#include <gtest/gtest.h>  // subprocess.h names gtest's temporary folder in a helper not used here

#include "baseline.h"
#include "client_update.h"
#include "engine/assets/content_hash.h"
#include "resource_set.h"
#include "subprocess.h"
#include "update/manifest_signature.h"

namespace UpdateBench {
namespace {

constexpr double kMaxTimeRatio = 1.15;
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

struct Scenario {
  std::string title;
  ResourceSet set;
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

  // Runs every round of `scenario`; false when a run failed (the reason is printed).
  bool Run(const Scenario& scenario, const std::string& baseUrl, const std::filesystem::path& packageDir, Figures& figures) {
    for (int round = 1; round <= m_rounds; ++round) {
      if (!RunRound(round, scenario, baseUrl, packageDir, figures)) return false;
    }
    return true;
  }

 private:
  // The baseline, then the client, each starting with nothing of the other's still waiting to be
  // written to disk.
  bool RunRound(int round, const Scenario& scenario, const std::string& baseUrl, const std::filesystem::path& packageDir,
                Figures& figures) {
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
    const ClientRun client = RunClientUpdate(packageDir, dataDir, kClientTimeoutSeconds);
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

// Prints the figures of a scenario against the targets; returns how many targets were missed.
int Report(const Figures& figures) {
  const ClientRun& client = figures.bestClient;
  const double ratio = figures.bestClientSeconds / figures.bestBaselineSeconds;
  const double growthMiB = InMiB(figures.worstGrowthBytes);
  const bool timeMet = ratio <= kMaxTimeRatio;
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
  std::printf("  time      client / baseline = %.3f (target at most %.2f)  %s\n", ratio, kMaxTimeRatio, Verdict(timeMet));
  std::printf("  memory    peak resident growth while downloading %.1f MiB, worst round (target under %.0f MiB)  %s;\n"
              "            resident %.1f MiB when that download began%s\n",
              growthMiB, kMaxMemoryGrowthMiB, Verdict(memoryMet), InMiB(figures.worstGrowthStartBytes),
              figures.peakAlwaysReset ? "" : "\n            (the kernel did not reset the peak: this is the process's lifetime peak)");
  std::printf("  frames    longest %.2f ms, worst round (target at most %.0f ms)  %s; best round: %lld frames, median %.3f ms\n",
              figures.worstFrameMs, kMaxFrameMs, Verdict(frameMet), static_cast<long long>(client.frames), client.medianFrameMs);
  return !timeMet + !memoryMet + !frameMet;
}

ResourceSet Joined(const ResourceSet& first, const ResourceSet& second) {
  ResourceSet joined = first;
  joined.files.insert(joined.files.end(), second.files.begin(), second.files.end());
  return joined;
}

int ParseRounds(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--rounds") return std::max(1, std::atoi(argv[2]));
  if (argc != 1) throw std::invalid_argument("usage: bench_update [--rounds N]");
  return 5;
}

int RunAll(int rounds) {
  const ScratchFolder scratch;
  const std::filesystem::path serverRoot = scratch.Path() / "server";
  const std::filesystem::path platformDir = serverRoot / "Android";
  std::printf("Resource update of a first start from veltra-resserver on loopback, %d rounds per set, %s\n", rounds,
              kOptimised ? "optimised build" : "unoptimised build (figures are not meaningful: use the release preset)");
  std::printf("generating the bundle files in %s ...\n", scratch.Path().c_str());
  std::fflush(stdout);
  const ResourceSet mixed = WriteBundles(platformDir, MixedSizes(), "mixed/");
  const ResourceSet huge = WriteBundles(platformDir, {200 * MiB}, "huge/");
  const std::vector<Scenario> scenarios = {
      {"200 files of mixed sizes (150 of 8-256 KiB, 40 of 1-4 MiB, 10 of " + SizeText(mixed.files.back().size) + ")", mixed},
      {"the same 200 files and one of 200 MiB", Joined(mixed, huge)},
  };

  const Veltra::ManifestKeyPair keys = Veltra::GenerateManifestKeyPair();
  std::filesystem::create_directories(scratch.Path() / "server-log");
  const ResourceServerProcess server(serverRoot, scratch.Path() / "server-log");
  WriteVersionAnswer(serverRoot, server.BaseUrl());
  const std::filesystem::path packageDir = scratch.Path() / "package";
  WritePackage(packageDir, server.BaseUrl(), keys.publicKeyHex);

  Bench bench(rounds, scratch.Path());
  int missed = 0;
  for (const Scenario& scenario : scenarios) {
    std::printf("\n%s: %zu files, %.1f MiB, signed manifest at version %d\n", scenario.title.c_str(), scenario.set.files.size(),
                InMiB(scenario.set.TotalBytes()), kResourceVersion);
    WriteSignedManifest(platformDir, scenario.set, kResourceVersion, keys.secretKeyHex);
    Figures figures;
    if (!bench.Run(scenario, server.BaseUrl(), packageDir, figures)) return 1;
    missed += Report(figures);
  }
  std::printf("\n%s\n", missed == 0 ? "every target met" : (std::to_string(missed) + " target(s) missed").c_str());
  return 0;
}

}  // namespace
}  // namespace UpdateBench

int main(int argc, char** argv) {
  try {
    return UpdateBench::RunAll(UpdateBench::ParseRounds(argc, argv));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_update: %s\n", error.what());
    return 1;
  }
}
