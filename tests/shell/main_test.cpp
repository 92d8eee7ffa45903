// Main and the manager registry: what the start-up component does when created and before its
// first frame, the registry's creation rules, and the task manager driven by the player's frames.
#include <gmock/gmock.h>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/serialize/scene_document.h"
#include "assets/assetbundle_mgr.h"
#include "update/version_check_mgr.h"
#include "ui/ui_mgr.h"
#include "shell/mgr_setup.h"
#include "shell_test_support.h"

namespace Veltra::Testing {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::StartsWith;

// ReleaseTest is false and the other four switches are true, so a device's forced settings differ
// from every one of them and a copied switch cannot pass for a forced value.
constexpr std::string_view kStartScene = R"({
  "name": "Start",
  "objects": [ { "name": "Main", "components": [ { "type": "Veltra.Main", "fields": {
    "ReleaseTest": false, "LocalResServerTest": true, "EditorVerCheck": true,
    "LoaddelayTest": true, "ILRNotABTest": true } } ] },
    { "name": "UICanvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" }, { "type": "CanvasAdaptive" } ] } ]
})";

class MainTest : public ShellTest {
 protected:
  // Needs a running player. The tests look at Main's effects straight after this call, before any
  // frame is stepped, so they see what its creation alone does.
  void LoadStartScene() {
    WriteFile(PackageDir() / "Start.scene", kStartScene);
    Engine::SceneDocument::LoadFile(PackageDir() / "Start.scene").Load(Engine::SceneLoadMode::Single);
  }
};

// Each expected value is the opposite of its field in kStartScene.
TEST_F(MainTest, OnADeviceReleaseModeIsForcedWhateverTheSwitchesSay) {
  StartPlayer(/*editor=*/false);
  LoadStartScene();
  EXPECT_TRUE(AppSetting::IsRelease);
  EXPECT_FALSE(AppSetting::ILRNotABTest);
  EXPECT_FALSE(AppSetting::IsLocalResServer);
  EXPECT_FALSE(AppSetting::LoaddelayTest);
  EXPECT_FALSE(AppSetting::EditorVerCheckt);
}

// The scene's EditorVerCheck field arrives in the setting spelled EditorVerCheckt.
TEST_F(MainTest, InTheEditorTheSwitchesAreCopied) {
  StartPlayer(/*editor=*/true);
  LoadStartScene();
  EXPECT_FALSE(AppSetting::IsRelease);
  EXPECT_TRUE(AppSetting::IsLocalResServer);
  EXPECT_TRUE(AppSetting::LoaddelayTest);
  EXPECT_TRUE(AppSetting::ILRNotABTest);
  EXPECT_TRUE(AppSetting::EditorVerCheckt);
}

TEST_F(MainTest, CreationLogsTheFlagsLineAndTheDeviceDescription) {
  StartPlayer();
  LogCapture log;
  LoadStartScene();
  // Fatal, because both lines are indexed below.
  ASSERT_GE(log.Lines().size(), 2u);
  // The component's own switch is shown, even on a device where the setting stays off.
  EXPECT_EQ(log.Lines()[0].second,
            "<color=#FF8000>[SYS:]是否为发布版:True是否使用本地资源测试:True   DLL运行方式:Mono  "
            "反射调用未绑定方法:True</color>");
  const std::string& device = log.Lines()[1].second;
  EXPECT_THAT(device, MatchesRegex("系统信息: Veltra Engine版本:[0-9.]+ 当前时间:[0-9]{2}/[0-9]{2}/[0-9]{4} "
                                   "[0-9]{2}:[0-9]{2}:[0-9]{2}\r\n.*"));
  // Items closed by a line break are compared as whole lines: the identifier and version come from
  // kShellAppJson, the language from StartPlayer. The UDID, device name, memory size and operating
  // system depend on the machine, so only their labels are checked.
  for (const std::string& line : std::vector<std::string>{
           "\r\n<b>Platform:</b>Android\r\n", "\r\n<b>SystemLanguage:</b>ChineseSimplified\r\n",
        "\r\n<b>BundleIdentifier:</b>com.example.tarvik\r\n", "\r\n<b>Version:</b>2.0.1\r\n",
        "\r\n<b>PersistentDataPath:</b>" + DataDir().string() + "\r\n",
        "\r\n<b>StreamingAssetsPath:</b>" + PackageDir().string() + "/StreamingAssets\r\n", "\r\n<b>UDID:</b>",
        "\r\n<b>DeviceName:</b>", "\r\n<b>SystemMemorySize:</b>", "\r\n<b>OperatingSystem:</b>"})
    EXPECT_THAT(device, HasSubstr(line));
  // The last item has no line break after it.
  EXPECT_THAT(device, testing::EndsWith("\r\n<b>InternetReachability:</b>ViaLocalAreaNetwork"));

  ASSERT_TRUE(Main::I);
  EXPECT_TRUE(Main::I->Owner().IsPersistent());
}

TEST_F(MainTest, TheDeviceDescriptionFollowsTheLoggingSwitchButTheFlagsLineDoesNot) {
  StartPlayer();
  // Set before the scene loads, because Main logs both lines while it is being created.
  CLog::SetIsShowLog(false);
  LogCapture log;
  LoadStartScene();
  // Only the flags line is left: it goes through CLog::Sys, which ignores the switch.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_THAT(log.Lines()[0].second, StartsWith("<color=#FF8000>[SYS:]"));
}

TEST_F(MainTest, BeforeItsFirstFrameMainChoosesTheServerCreatesTheManagersAndStartsUp) {
  StartPlayer();
  LoadStartScene();
  // Loading the scene creates Main but not yet the managers; those appear within the first Step.
  EXPECT_FALSE(Mgr::Task);
  EXPECT_EQ(Engine::Screen::SleepTimeout(), Engine::Screen::SystemSetting);
  player->Step(0.016f);
  // No DebugServer is stored and a device drops the local-server switch, so the choice falls to
  // ReleaseServerURL.
  EXPECT_EQ(AppSetting::HTTPServerURL(), "http://127.0.0.1:9001/");
  ASSERT_TRUE(Mgr::Assetbundle && Mgr::Task && Mgr::Net && Mgr::ILR && Mgr::Gizmos);
  // The start-up task ran inside that first-frame call, up to its first wait.
  EXPECT_EQ(Engine::Screen::SleepTimeout(), Engine::Screen::NeverSleep);
  EXPECT_FALSE(Main::I->isStart);  // no script entry point has been called
}

TEST_F(ShellTest, TheRegistryCreatesOneHostAndReusesWhatExists) {
  StartPlayer();
  Mgr::Initialize();
  Engine::SceneObject* host = Engine::SceneObject::Find("__Manager__");
  ASSERT_NE(host, nullptr);
  EXPECT_TRUE(host->IsPersistent());
  CTaskMgr* task = Mgr::Task.Get();
  NetMgr* net = Mgr::Net.Get();
  const auto components = host->Components();
  // Fatal, so that the seven lookups below stay in range; a manager added to the registry changes
  // this count and the order.
  ASSERT_EQ(components.size(), 7u);
  EXPECT_EQ(components[0], Mgr::Assetbundle.Get());  // created in registry order
  EXPECT_EQ(components[1], net);
  EXPECT_EQ(components[2], Mgr::UI.Get());
  EXPECT_EQ(components[3], Mgr::ILR.Get());
  EXPECT_EQ(components[4], Mgr::VersionCheck.Get());
  EXPECT_EQ(components[5], Mgr::Gizmos.Get());
  EXPECT_EQ(components[6], task);

  // A second call must find the existing components: same pointers, and still seven on the host.
  Mgr::Initialize();
  EXPECT_EQ(Mgr::Task.Get(), task);
  EXPECT_EQ(Mgr::Net.Get(), net);
  EXPECT_EQ(host->Components().size(), 7u);
}

// Never ends by itself, so a test has to stop or release it. The count rises only after a wait is
// over, which makes it the number of resumptions, and the pointed-to int must outlive the task.
Tasks::CTask<> CountFrames(int* frames) {
  for (;;) {
    Tasks::CTask<> frame = Tasks::RoutineBase::WaitForNextFrame();
    co_await frame;
    ++*frames;
  }
}

TEST_F(ShellTest, TheTaskManagerComponentDrivesTasksWithThePlayersFrames) {
  StartPlayer();
  Mgr::Initialize();
  int frames = 0;
  Tasks::CTaskHandle handle = Tasks::CTaskExtension::Run(CountFrames(&frames));
  player->Step(0.016f);  // registered before this frame's late update: resumed in the next one
  EXPECT_EQ(frames, 0);
  player->Step(0.016f);
  player->Step(0.016f);
  EXPECT_EQ(frames, 2);

  // Without the stop, the next Step would raise the count to 3.
  Mgr::Dispose();  // stops every root
  EXPECT_TRUE(handle.IsDead());
  player->Step(0.016f);
  EXPECT_EQ(frames, 2);
}

TEST_F(ShellTest, DestroyingTheTaskManagerStopsItsTasks) {
  StartPlayer();
  Mgr::Initialize();
  int frames = 0;
  Tasks::CTaskHandle handle = Tasks::CTaskExtension::Run(CountFrames(&frames));
  Engine::SceneObject::Destroy(Mgr::Task.Get());
  // The results are read after a further frame, so the test does not depend on whether the
  // component goes at once or during the step.
  player->Step(0.016f);
  EXPECT_TRUE(handle.IsDead());
  // The registry's reference turns false once its component is destroyed, with no call to
  // Mgr::Dispose.
  EXPECT_FALSE(Mgr::Task);
}

TEST_F(ShellTest, RunningATaskBeforeTheRegistryIsFilledIsAClearError) {
  StartPlayer();
  int frames = 0;
  Tasks::CTask<> task = CountFrames(&frames);
  // Without Mgr::Initialize there is no task manager to take the root, and Run throws instead of
  // dropping the task.
  EXPECT_THROW(Tasks::CTaskExtension::Run(task), std::logic_error);
  // No manager took the routine over, so the test has to release it itself.
  Tasks::RoutineBase::Release(task.Routine());
}

TEST_F(ShellTest, TheStandAloneDriverComponentRunsItsOwnManager) {
  StartPlayer();
  // Mgr::Initialize is not called here: the component needs no registry.
  auto* driver = Engine::SceneObject::Create("Driver")->AddComponent<Tasks::RoutineManagerBehavior>();
  int frames = 0;
  driver->Run(CountFrames(&frames), nullptr);
  // As with the registry's manager, the first step only reaches the first wait, so three steps
  // give two resumptions.
  for (int i = 0; i < 3; ++i) player->Step(0.016f);
  EXPECT_EQ(frames, 2);
}

}  // namespace
}  // namespace Veltra::Testing
