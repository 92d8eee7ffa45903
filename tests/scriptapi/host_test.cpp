// The SDK bridge from scripts (cs/HostTests.cs) against the desktop's Java host activity in a real
// VM: the script's calls reach the activity with their arguments in order, and a reward video the
// script shows comes back into its ILRMainCall.OnRewarded or OnVideoRewardFail. Without a host the
// calls are skipped and no reward is ever loaded. ctest runs each test in a process of its own, so
// each chooses its host before the VM may start.
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/host/java.h"
#include "script_api_test.h"
#include "sdk/sdk_mgr.h"
#include "test_support/step_until.h"

namespace Veltra::Testing {
namespace {

using ::testing::ElementsAre;
using HostCall = std::vector<std::string>;

constexpr std::string_view kTests = "HostTests";

class HostApiTest : public ScriptApiTest {
 protected:
  void SetUp() override {
    ScriptApiTest::SetUp();
    // The object the host's results are sent to, as the game's start scene carries it.
    Engine::SceneObject::Create(SDKMgr::MessageObjectName)->AddComponent<SDKMgr>();
  }

  std::string Rewards() { return Call(kTests, "Rewards").As<std::string>(); }
  bool AdvertLoaded() { return Call(kTests, "IsAdvertLoaded").As<bool>(); }
};

class JavaHostApiTest : public HostApiTest {
 protected:
  void SetUp() override {
    if (!Engine::JavaHost::IsVmStarted())
      Engine::JavaHost::UseJava({.classPath = {HOST_CLASS_PATH}, .activityClass = "tarvik.host.HostActivity"});
    HostApiTest::SetUp();
  }

  static Engine::JavaObject Activity() {
    return Engine::JavaClass(Engine::JavaHost::PlayerClassName).GetStaticObject("currentActivity");
  }
  // The calls the activity took since the last look, each its method and arguments.
  static std::vector<HostCall> TakeCalls() {
    std::vector<HostCall> calls;
    for (const std::string& record : Activity().Call<std::vector<std::string>>("TakeCalls"))
      calls.push_back(Split(record, '\x1f'));
    return calls;
  }

  // Shows an advert for `rewardId` from the script and runs frames until its result is back.
  void WatchAdvert(const std::string& rewardId) {
    Call(kTests, "WatchAdvert", rewardId);
    ASSERT_TRUE(Engine::Testing::StepUntil(*player, [&] { return !Rewards().empty(); }, {}, "the reward result"));
  }
};

TEST_F(JavaHostApiTest, TheScriptsEventsReachTheActivityWithTheirArgumentsInOrder) {
  Call(kTests, "SendEvents");
  EXPECT_THAT(TakeCalls(), ElementsAre(HostCall{"SdkSendEvent", "level_end", "win", "uid-7"},
                                       HostCall{"SdkSendEvent", "purchase", "gem_pack", ""},
                                       HostCall{"SdkSendTrackingEvent", "tutorial_done"}));
}

TEST_F(JavaHostApiTest, AnAdvertTheScriptLoadsAndShowsRewardsItsOnRewarded) {
  EXPECT_FALSE(AdvertLoaded());
  Call(kTests, "LoadAdvert");
  ASSERT_TRUE(Engine::Testing::StepUntil(*player, [&] { return AdvertLoaded(); }, {}, "the advert's load"));
  WatchAdvert("gold_100");
  EXPECT_EQ(Rewards(), "OnRewarded(gold_100)");
  EXPECT_THAT(TakeCalls(), ::testing::Contains(HostCall{"ShowRewardVideo", "gold_100"}));
}

TEST_F(JavaHostApiTest, AnAdvertShownUnloadedFailsIntoOnVideoRewardFailWithItsId) {
  WatchAdvert("");
  EXPECT_EQ(Rewards(), "OnVideoRewardFail()");
}

TEST_F(HostApiTest, WithoutAHostTheScriptsCallsAreSkippedAndNoRewardIsLoaded) {
  if (Engine::JavaHost::IsVmStarted()) GTEST_SKIP() << "needs a process whose VM has not started";
  Engine::JavaHost::UseNone();
  Call(kTests, "SendEvents");
  Call(kTests, "LoadAdvert");
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_FALSE(AdvertLoaded());
  Call(kTests, "WatchAdvert", std::string("gold_100"));
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(Rewards(), "") << "no host, no result";
  EXPECT_FALSE(Engine::JavaHost::IsVmStarted());
}

}  // namespace
}  // namespace Veltra::Testing
