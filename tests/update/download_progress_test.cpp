// The download pass's two clocks: the speed shown once a second, and when the manifest is saved
// part way.
#include "update/download_progress.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Veltra {
namespace {

struct Pass {
  double seconds;
  uint64_t doneBytes;
  bool sampled;
  uint64_t shownBytes;
};

TEST(DownloadSpeedSampler, ShowsTheBytesOfTheLastWholeSecond) {
  struct Case {
    const char* name;
    std::vector<Pass> passes;  // from a start at 0 s
  };
  const std::vector<Case> cases = {
      {"BeforeTheFirstSecondEveryByteSoFar", {{0.5, 100, false, 100}, {0.9, 300, false, 300}}},
      {"ASecondExactlyIsNotYetASample", {{1.0, 10, false, 10}, {1.01, 20, true, 20}}},
      {"EachSampleTheBytesSinceThePrevious",
       {{1.01, 500, true, 500}, {1.5, 900, false, 500}, {2.02, 1500, true, 1000}, {2.5, 1600, false, 1000}}},
      {"TimeBeyondASecondCountsTowardsTheNext",
       {{0.6, 1, false, 1}, {1.2, 2, true, 2}, {1.8, 3, false, 2}, {2.4, 4, true, 2}, {2.9, 5, false, 2}}},
      {"BytesThatWentBackShowNothing", {{1.1, 1000, true, 1000}, {2.2, 400, true, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DownloadSpeedSampler speed(0);
    for (const Pass& pass : c.passes) {
      SCOPED_TRACE(pass.seconds);
      EXPECT_EQ(speed.Update(pass.seconds, pass.doneBytes), pass.sampled);
      EXPECT_EQ(speed.ShownBytes(), pass.shownBytes);
    }
  }
}

// One step of the policy: a file arriving, or a sample with the state of the downloads and of
// the previous save, and whether it saves.
struct Event {
  bool arrival = false;
  bool downloadsRunning = true;
  bool saveBusy = false;
  bool saves = false;
};
constexpr Event kArrival{.arrival = true};
constexpr Event kSample{};
constexpr Event kSave{.saves = true};
constexpr Event kSampleWhileBusy{.saveBusy = true};
constexpr Event kSampleWhenAllDone{.downloadsRunning = false};

TEST(InterimSavePolicy, SavesEverySecondSampleWhenAFileArrivedAndDownloadsGoOn) {
  struct Case {
    const char* name;
    std::vector<Event> events;
  };
  const std::vector<Case> cases = {
      {"NotAtTheFirstSample", {kArrival, kSample, kSave}},
      {"NotWithoutAnArrival", {kSample, kSample, kSample, kArrival, kSave}},
      {"NotOnceTheDownloadsAreDone", {kArrival, kSample, kSampleWhenAllDone}},
      {"ABusySaveTakesASamplesTurn", {kArrival, kSample, kSampleWhileBusy, kSave}},
      {"TheCountStartsAfreshAfterASave", {kArrival, kSample, kSave, kArrival, kSample, kSave}},
      {"ArrivalsBetweenSavesAreCountedOnce", {kArrival, kArrival, kSample, kSave, kSample, kSample}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InterimSavePolicy policy;
    for (size_t i = 0; i < c.events.size(); ++i) {
      SCOPED_TRACE(i);
      const Event& event = c.events[i];
      if (event.arrival) {
        policy.FileArrived();
        continue;
      }
      EXPECT_EQ(policy.SaveAtSample(event.downloadsRunning, event.saveBusy), event.saves);
    }
  }
}

// The two together, in passes of 1/16 s with a file arriving in the first half second: the first
// interim save comes with the second speed sample, just past two seconds.
TEST(InterimSavePolicy, TheFirstSaveComesWithTheSecondSpeedSample) {
  DownloadSpeedSampler speed(0);
  InterimSavePolicy policy;
  std::optional<double> savedAt;
  for (int pass = 1; pass <= 80 && !savedAt; ++pass) {
    const double now = pass / 16.0;
    if (pass == 8) policy.FileArrived();
    if (speed.Update(now, 0) && policy.SaveAtSample(true, false)) savedAt = now;
  }
  ASSERT_TRUE(savedAt);
  EXPECT_GT(*savedAt, 2.0);
  EXPECT_LT(*savedAt, 2.5);
}

}  // namespace
}  // namespace Veltra
