// Comparing a 50 000-entry server manifest with its local copy (parsing both texts included), as
// every start of the app does when the server has a new resource version; best of several rounds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "update/ab_res_info.h"
#include "update/download_queue.h"

namespace {

constexpr int kEntries = 50000;
constexpr double kTargetMs = 50;

// Every 100th entry changed on the server, the rest current or kept.
std::string Manifest(int version, bool server) {
  std::string text = std::to_string(version) + "|bench\n";
  for (int i = 0; i < kEntries; ++i) {
    const bool changed = server && i % 100 == 0;
    text += "bundles/group" + std::to_string(i % 97) + "/asset" + std::to_string(i) + ".bundle|" +
            (changed ? "ffffffffffffffffffffffffffffffff" : "0123456789abcdef0123456789abcdef") + "|" +
            std::to_string(1000 + i) + "|False|" + std::to_string(server ? version : version - 1) + "\n";
  }
  return text;
}

}  // namespace

int main() {
  const std::string serverText = Manifest(8, true);
  const std::string localText = Manifest(8, false);
  using Clock = std::chrono::steady_clock;
  const auto milliseconds = [](Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
  };
  double bestParse = 1e9, bestCompare = 1e9;
  size_t queued = 0;
  for (int round = 0; round < 7; ++round) {
    const Clock::time_point start = Clock::now();
    Veltra::ABResInfo remote(serverText);
    const Veltra::ABResInfo local(localText);
    const Clock::time_point parsed = Clock::now();
    const Veltra::DownloadQueue queue = Veltra::CompareManifests(remote, &local, [](std::string_view) { return true; });
    const Clock::time_point compared = Clock::now();
    bestParse = std::min(bestParse, milliseconds(start, parsed));
    bestCompare = std::min(bestCompare, milliseconds(parsed, compared));
    queued = queue.needUpdateList.size();
  }
  const double together = bestParse + bestCompare;
  std::printf("%d-entry manifests, best of 7: parse both %.2f ms, compare %.2f ms, together %.2f ms "
              "(target under %.0f ms)  %s; %zu queued\n",
              kEntries, bestParse, bestCompare, together, kTargetMs, together < kTargetMs ? "PASS" : "FAIL", queued);
  return queued == kEntries / 100 ? 0 : 1;
}
