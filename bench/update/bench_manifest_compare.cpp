// Comparing a server manifest with its local copy (parsing both texts included), as every start of
// the app does when the server has a new resource version; best of several rounds, at 50 000 and
// 200 000 entries. The texts are handed over as the client does with what it fetched (moved in,
// never copied). The baseline is a bare scan of the same two texts for their line and field ends,
// measured in the same run. Then the interim save that the download makes every two seconds from
// the same manifests: what the frame pays (a copy of the pending flags) and the text the saving
// thread then writes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "update/ab_res_info.h"
#include "update/download_queue.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Size {
  int entries;
  double targetMs;
  double saveTargetMs;  // 0: no target
};
constexpr Size kSizes[] = {{50000, 20, 2}, {200000, 80, 0}};
constexpr int kRounds = 7;

// Every 100th entry changed on the server, the rest current or kept.
std::string Manifest(int entries, int version, bool server) {
  std::string text = std::to_string(version) + "|bench\n";
  for (int i = 0; i < entries; ++i) {
    const bool changed = server && i % 100 == 0;
    text += "bundles/group" + std::to_string(i % 97) + "/asset" + std::to_string(i) + ".bundle|" +
            (changed ? "ffffffffffffffffffffffffffffffff" : "0123456789abcdef0123456789abcdef") + "|" +
            std::to_string(1000 + i) + "|False|" + std::to_string(server ? version : version - 1) + "\n";
  }
  return text;
}

double Milliseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Lines and fields of `text` counted, touching every byte once: the floor of any parse.
size_t CountFields(std::string_view text) {
  size_t fields = 0;
  for (const char c : text) fields += (c == '|' || c == '\n');
  return fields;
}

// One size; false when the comparison queued the wrong number of entries.
bool Run(const Size& size) {
  const std::string serverText = Manifest(size.entries, 8, true);
  const std::string localText = Manifest(size.entries, 8, false);
  double bestParse = 1e9, bestCompare = 1e9, bestSplit = 1e9, bestSave = 1e9, bestSaveFrame = 1e9;
  size_t queued = 0, fields = 0, savedBytes = 0;
  for (int round = 0; round < kRounds; ++round) {
    std::string fetchedServerText = serverText, fetchedLocalText = localText;
    const Clock::time_point splitStart = Clock::now();
    fields = CountFields(serverText) + CountFields(localText);
    const Clock::time_point start = Clock::now();
    Veltra::ABResInfo remote(std::move(fetchedServerText));
    const Veltra::ABResInfo local(std::move(fetchedLocalText));
    const Clock::time_point parsed = Clock::now();
    const Veltra::DownloadQueue queue = Veltra::CompareManifests(remote, &local, [](std::string_view) { return true; });
    const Clock::time_point compared = Clock::now();
    bestSplit = std::min(bestSplit, Milliseconds(splitStart, start));
    bestParse = std::min(bestParse, Milliseconds(start, parsed));
    bestCompare = std::min(bestCompare, Milliseconds(parsed, compared));
    queued = queue.needUpdateList.size();
    Veltra::PendingFiles pending(remote.dicFileInfo.size(), false);
    for (const Veltra::ABResFile* file : queue.needUpdateList) pending[remote.dicFileInfo.IndexOf(*file)] = true;
    const Clock::time_point saveStart = Clock::now();
    const Veltra::PendingFiles taken = pending;
    const Clock::time_point takenAt = Clock::now();
    savedBytes = Veltra::SavedManifestText(remote, 0, &local, &taken).size();
    bestSaveFrame = std::min(bestSaveFrame, Milliseconds(saveStart, takenAt));
    bestSave = std::min(bestSave, Milliseconds(takenAt, Clock::now()));
  }
  const double together = bestParse + bestCompare;
  std::printf("%d-entry manifests, best of %d: parse both %.2f ms, compare %.2f ms, together %.2f ms "
              "(target at most %.0f ms)  %s; %.1fx a bare scan of the fields (%.2f ms, %zu fields); %zu queued\n",
              size.entries, kRounds, bestParse, bestCompare, together, size.targetMs,
              together <= size.targetMs ? "PASS" : "FAIL", together / bestSplit, bestSplit, fields, queued);
  std::printf("%d-entry interim save: %.3f ms of the frame (the pending flags copied)", size.entries, bestSaveFrame);
  if (size.saveTargetMs > 0) {
    std::printf(" (target at most %.0f ms)  %s", size.saveTargetMs, bestSaveFrame <= size.saveTargetMs ? "PASS" : "FAIL");
  }
  std::printf(", then %.2f ms for its %zu bytes of text on the saving thread\n", bestSave, savedBytes);
  return queued == static_cast<size_t>(size.entries / 100);
}

}  // namespace

int main() {
  bool right = true;
  for (const Size& size : kSizes) right = Run(size) && right;
  return right ? 0 : 1;
}
