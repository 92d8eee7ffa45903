#pragma once
// The comparison of the server's manifest with the local one: which entries must be fetched, and
// the state every server entry takes (where its file is to be loaded from, and at which version).
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "update/ab_res_info.h"

namespace Veltra {

struct DownloadQueue {
  // Entries of the server's manifest to fetch, in its order (they point into that manifest).
  std::deque<ABResFile*> needUpdateList;
  // Bytes of every entry taking part in this update: the queued ones and those already current.
  uint64_t totalSizeVer = 0;
  // Bytes of the entries already current at the server's version (the check adds them to what it
  // counts as done).
  uint64_t currentSizeVer = 0;
};

// Queues every entry of `remote` that must be fetched and gives each entry its state, as the
// entries are then saved: queued ones take the server's version and are loaded from persistent
// storage; the others keep or take their local state. Without a local manifest everything is
// queued. `persistentFileExists` answers whether a bundle's file is in persistent storage.
DownloadQueue CompareManifests(ABResInfo& remote, const ABResInfo* local,
                               const std::function<bool(std::string_view file)>& persistentFileExists);

// For each entry of the server's manifest, by position: queued, and its file has not arrived yet.
// A flag per entry, so that a save can take a copy of 50 000 of them in microseconds.
using PendingFiles = std::vector<bool>;

// The text of the local manifest saved while `remote` is downloaded: the header with
// `headerVersion` (0 for an interim save, so that no start takes it as current) and every entry of
// `remote` in its order. A pending entry's file may be renamed over at any moment, so it is
// written with no digest at all: left out, unless `local` lists it as a file inside the package,
// which is never replaced and keeps its entry. Pass no `pending` for the final save.
[[nodiscard]] std::string SavedManifestText(const ABResInfo& remote, int32_t headerVersion, const ABResInfo* local,
                                            const PendingFiles* pending);

}  // namespace Veltra
