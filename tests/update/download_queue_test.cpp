// Comparing the server's manifest with the local one: what is queued, and the state each entry takes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "update/download_queue.h"

namespace Veltra {
namespace {

// Feeds small manifests to CompareManifests and checks which entries are queued, what state the
// remote entries end up in and how the sizes add up. The comparison writes its result into the
// remote manifest, so the tests read the entries from there afterwards. File existence comes from
// a callback, so no files are needed on disk.
struct Outcome {
  bool queued;
  bool isStreaming;
  int32_t version;
};

// One server entry "a" (MD5 "new", 10 bytes) at server version 5 against a local entry.
Outcome Compare(const char* localLine, bool fileOnDisk, uint64_t* total = nullptr, uint64_t* current = nullptr) {
  // The entry's own version is 1 while the header says 5, so an outcome of 5 shows that a queued
  // entry takes the header's version.
  ABResInfo remote("5|r\na|new|10|False|1\n");  // as a server lists its files
  const ABResInfo local(std::string("3|l\n") + localLine);
  const DownloadQueue queue = CompareManifests(remote, &local, [fileOnDisk](std::string_view) { return fileOnDisk; });
  // Refers to the remote manifest, not the queue, because an entry that isn't queued carries its
  // outcome too.
  const ABResFile& entry = *remote.dicFileInfo.begin();
  if (total) *total = queue.totalSizeVer;
  if (current) *current = queue.currentSizeVer;
  return {queue.needUpdateList.size() == 1, entry.isStreaming, entry.Version};
}

TEST(DownloadQueue, EachLocalStateGivesItsOutcome) {
  struct Case {
    const char* name;
    const char* localLine;
    bool fileOnDisk;
    Outcome expected;
  };
  // An equal digest keeps the local flag and version; the disk matters only when the local flag is
  // False. A different digest is queued if the local version is below 5: version 4 gives a
  // download, version 5 keeps the local state.
  const Case cases[] = {
      {"not listed locally", "b|x|1|False|5\n", true, {true, false, 5}},
      {"changed, local version older", "a|old|10|True|4\n", true, {true, false, 5}},
      {"changed but local version not older: kept", "a|old|10|True|5\n", true, {false, true, 5}},
      {"same digest, in persistent storage but missing", "a|new|10|False|4\n", false, {true, false, 5}},
      {"same digest, in the package: no file needed", "a|new|10|True|4\n", false, {false, true, 4}},
      {"same digest, local version older: keeps the local state", "a|new|10|False|2\n", true, {false, false, 2}},
      {"same digest, in the package at the new version: still loaded from it", "a|new|10|True|5\n", false,
       {false, true, 5}},
      {"digests differ only in case: a change", "a|NEW|10|False|2\n", true, {true, false, 5}},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Compare(c.localLine, c.fileOnDisk);
    EXPECT_EQ(outcome.queued, c.expected.queued) << c.name;
    EXPECT_EQ(outcome.isStreaming, c.expected.isStreaming) << c.name;
    EXPECT_EQ(outcome.version, c.expected.version) << c.name;
  }
}

TEST(DownloadQueue, SizesCountQueuedAndCurrentEntries) {
  uint64_t total = 0, current = 0;
  Compare("a|old|10|False|4\n", true, &total, &current);  // queued
  EXPECT_EQ(total, 10u);
  EXPECT_EQ(current, 0u);
  // An entry that is already at the server's version counts in both sums, so progress starts at 10
  // of 10 and not at 0.
  Compare("a|new|10|False|5\n", true, &total, &current);  // already current at version 5
  EXPECT_EQ(total, 10u);
  EXPECT_EQ(current, 10u);
  Compare("a|new|10|False|2\n", true, &total, &current);  // kept: not counted
  EXPECT_EQ(total, 0u);
  EXPECT_EQ(current, 0u);
}

TEST(DownloadQueue, WithoutALocalManifestEverythingIsQueuedInOrderAsListed) {
  // The second line has no version of its own and takes 7 from the header. The sizes 4 and 6 give
  // the total of 10.
  ABResInfo remote("7|r\nb|1|4|True|1\na|2|6\n");
  std::set<std::string> asked;
  // Records each name it is asked about. With no local manifest there is nothing to look for on
  // disk, so the set must stay empty.
  const DownloadQueue queue = CompareManifests(remote, nullptr, [&](std::string_view file) {
    asked.insert(std::string(file));
    return false;
  });
  ASSERT_EQ(queue.needUpdateList.size(), 2u);
  EXPECT_EQ(queue.needUpdateList[0]->File, "b");
  EXPECT_TRUE(queue.needUpdateList[0]->isStreaming);  // stays as read
  EXPECT_EQ(queue.needUpdateList[1]->Version, 7);
  EXPECT_EQ(queue.totalSizeVer, 10u);
  EXPECT_TRUE(asked.empty());
}

}  // namespace
}  // namespace Veltra
