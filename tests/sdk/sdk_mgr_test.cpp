// SDKMgr and FBMgr against the desktop's Java host activity in a real VM: the calls and their
// fixed texts as the activity records them, reward results from the activity's SDK thread into
// the test hot-fix assembly (an empty id too), failures of either side, no host at all, and a
// start-up that never starts the VM.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/host/java.h"
#include "scripthost_test_support.h"
#include "sdk/fb_mgr.h"
#include "sdk/sdk_mgr.h"
#include "shell/mgr_setup.h"
#include "test_support/step_until.h"

namespace Veltra::Testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;
using Call = std::vector<std::string>;

void UseDesktopHost() {
  Engine::JavaHost::UseJava({.classPath = {HOST_CLASS_PATH}, .activityClass = "tarvik.host.HostActivity"});
}

class DesktopHostEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { UseDesktopHost(); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new DesktopHostEnvironment);

std::string EngineName() { return std::string(Engine::Application::EngineName()); }

class SDKMgrTest : public ScriptHostTest {
 protected:
  // The test hot-fix assembly loaded from the code folder, and the object the host answers to.
  void SetUp() override {
    ScriptHostTest::SetUp();
    UseCodeFolder(REWARD_ASSEMBLY);
    Mgr::Initialize();
    Tasks::CTask<> load = Mgr::ILR->Initialize();
    ASSERT_EQ(RunToEnd(load), nullptr);
    sdk = Engine::SceneObject::Create(SDKMgr::MessageObjectName)->AddComponent<SDKMgr>();
  }

  static Engine::JavaObject Activity() {
    return Engine::JavaClass(Engine::JavaHost::PlayerClassName).GetStaticObject("currentActivity");
  }
  // The calls the activity took since the last look, each its method and arguments.
  static std::vector<Call> TakeCalls() {
    std::vector<Call> calls;
    for (const std::string& record : Activity().Call<std::vector<std::string>>("TakeCalls"))
      calls.push_back(Split(record, '\x1f'));
    return calls;
  }
  std::string ScriptResults() { return Mgr::ILR->Invoke("HotFix_Tarvik.ILRMainCall", "Results").As<std::string>(); }

  SDKMgr* sdk = nullptr;
};

TEST_F(SDKMgrTest, CallsReachTheActivityAsNamedMethodsWithTheirArgumentsAndFixedTexts) {
  LogCapture log;
  FBMgr::PostEvent("uid-7", "level_end", "win");
  SDKMgr::SdkSendEvent("purchase", "gem_pack", "");
  SDKMgr::SdkSendTrackingEvent("tutorial_done");
  SDKMgr::loadSplash();
  EXPECT_FALSE(SDKMgr::IsRewardLoaded());
  SDKMgr::LoadRewardAd();
  EXPECT_THAT(TakeCalls(), ElementsAre(Call{"SdkSendEvent", "level_end", "win", "uid-7"},
                                       Call{"SdkSendEvent", "purchase", "gem_pack", ""},
                                       Call{"SdkSendTrackingEvent", "tutorial_done"},
                                       Call{"loadSplash", "请求显示开屏广告"},
                                       Call{"VideoIsReady", "广告加载完成"},
                                       Call{"loadAd", "请求视频广告"}));
  EXPECT_THAT(log.Lines(), ElementsAre(Pair(Engine::LogType::Info, EngineName() + "Sdk加载广告")));
}

struct RewardCase {
  const char* name;
  std::string id;
  bool loadFirst;
  bool rewardsFail;
  std::string scriptResult;
  std::string logLine;
};

void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }

class RewardTest : public SDKMgrTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardTest, TheHostsResultIsLoggedAndPassedToTheScriptInAFrame) {
  const RewardCase& c = GetParam();
  Activity().Call("SetRewardsFail", c.rewardsFail ? "true" : "false");
  if (c.loadFirst) {
    SDKMgr::LoadRewardAd();
    ASSERT_TRUE(Engine::Testing::StepUntil(*player, [] { return SDKMgr::IsRewardLoaded(); }, {}, "the advert's load"));
  }
  LogCapture log;
  SDKMgr::ShowRewardAd(c.id);
  EXPECT_EQ(ScriptResults(), "") << "a result outside a frame";
  ASSERT_TRUE(Engine::Testing::StepUntil(*player, [&] { return !ScriptResults().empty(); }, {}, "the reward result"));
  EXPECT_EQ(ScriptResults(), c.scriptResult);
  EXPECT_THAT(log.Lines(), ElementsAre(Pair(Engine::LogType::Info, EngineName() + "Sdk显示广告" + c.id),
                                       Pair(Engine::LogType::Info, c.logLine)));
  EXPECT_THAT(TakeCalls(), Contains(Call{"ShowRewardVideo", c.id}));
}

INSTANTIATE_TEST_SUITE_P(
    Results, RewardTest,
    ::testing::Values(RewardCase{"Earned", "gold_100", true, false, "OnRewarded(gold_100)", "对应奖励的ID：gold_100"},
                      RewardCase{"EarnedWithEmptyId", "", true, false, "OnRewarded()", "对应奖励的ID："},
                      RewardCase{"Failed", "gold_100", true, true, "OnVideoRewardFail(gold_100)",
                                 "对应失败广告奖励的ID：gold_100"},
                      RewardCase{"NotLoadedWithEmptyId", "", false, false, "OnVideoRewardFail()", "对应失败广告奖励的ID："}),
    [](const ::testing::TestParamInfo<RewardCase>& info) { return std::string(info.param.name); });

TEST_F(SDKMgrTest, FailuresOfTheJavaSideAndOfTheScriptReachTheirCallers) {
  // A method the activity lacks (VideoIsReady answers a boolean, not an int).
  EXPECT_THROW(SDKMgr::CallJavaFunction<int32_t>("VideoIsReady", {"广告加载完成"}), Engine::JavaException);
  LogCapture log;
  SDKMgr::LoadRewardAd();
  ASSERT_TRUE(Engine::Testing::StepUntil(*player, [] { return SDKMgr::IsRewardLoaded(); }, {}, "the advert's load"));
  SDKMgr::ShowRewardAd("throw");
  // The script's exception reaches the frame's message delivery, which logs it.
  ASSERT_TRUE(Engine::Testing::StepUntil(
      *player, [&] { return !log.Lines().empty() && log.Lines().back().first == Engine::LogType::Exception; }, {},
      "the script's exception"));
  EXPECT_THAT(log.Lines().back().second, HasSubstr("no reward for throw"));
  EXPECT_EQ(ScriptResults(), "");
}

TEST_F(SDKMgrTest, ItsObjectSurvivesSceneChanges) { EXPECT_TRUE(sdk->Owner().IsPersistent()); }

// ctest runs every test in a process of its own; run all in one, the VM is already up for these.
#define SKIP_ONCE_VM_RUNS() \
  if (Engine::JavaHost::IsVmStarted()) GTEST_SKIP() << "needs a process whose VM has not started"

TEST_F(SDKMgrTest, WithoutAHostEveryCallIsSkippedAndNoRewardIsLoaded) {
  SKIP_ONCE_VM_RUNS();
  Engine::JavaHost::UseNone();
  LogCapture log;
  FBMgr::PostEvent("uid", "action", "label");
  SDKMgr::SdkSendTrackingEvent("event");
  SDKMgr::loadSplash();
  SDKMgr::LoadRewardAd();
  SDKMgr::ShowRewardAd("gold");
  EXPECT_FALSE(SDKMgr::IsRewardLoaded());
  EXPECT_FALSE(Engine::JavaHost::IsVmStarted());
  EXPECT_THAT(log.Lines(), ElementsAre(Pair(Engine::LogType::Info, EngineName() + "Sdk加载广告"),
                                       Pair(Engine::LogType::Info, EngineName() + "Sdk显示广告gold")));
  UseDesktopHost();
}

class StartUpTest : public ShellTest {};

TEST_F(StartUpTest, OnADeviceTheStartUpSetsUpTheSdkWithoutStartingTheVm) {
  SKIP_ONCE_VM_RUNS();
  StartPlayer(/*editor=*/false);
  Engine::SceneObject::Create("Main")->AddComponent<Main>();
  player->Step(1.0f / 60);
  EXPECT_FALSE(Engine::JavaHost::IsVmStarted());
  EXPECT_FALSE(SDKMgr::IsRewardLoaded());
  EXPECT_TRUE(Engine::JavaHost::IsVmStarted());
}

}  // namespace
}  // namespace Veltra::Testing
