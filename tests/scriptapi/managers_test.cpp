// The shell's managers from scripts, through the real runtime and the test hot-fix
// (cs/ManagerTests.cs), with the sample bundles on loopback: loads of each kind awaited by script
// tasks and their results read, failures at the root's stop handler, screens loaded into UI nodes,
// the update screen closed, the settings read.
#include <filesystem>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "scripthost/script_tasks.h"
#include "script_api_test.h"
#include "test_support/step_until.h"
#include "ui/ui_mgr.h"
#include "update/version_check_mgr.h"

namespace Veltra::Testing {
namespace {

using Engine::SceneObject;
using Scripting::ScriptObject;
using ::testing::Contains;
using ::testing::HasSubstr;

constexpr std::string_view kTests = "ManagerTests";

// A localized label that counts how often it was asked to show its text again.
class CountingLabel : public Engine::Component, public ILocalizedLabel {
 public:
  void Refresh() override { ++refreshes; }
  int refreshes = 0;
};

class ManagersTest : public ScriptApiTest {
 protected:
  void SetUp() override {
    ScriptApiTest::SetUp();
    PrepareBundleLoad();
  }

  // The start scene's canvas with the UI root loaded onto it, as the start-up leaves them.
  void LoadUIRoot() {
    SceneObject::Create("UICanvas")->AddComponent<Engine::Canvas>();
    Mgr::UI->Initialize();
    ASSERT_EQ(RunToEnd(Mgr::UI->InitializeUIRoot()), nullptr);
  }

  // The update screen on the canvas, where the version check puts it first thing.
  void ShowUpdateScreen() {
    std::filesystem::create_directories(PackageDir() / "Resources/VersionCheck");
    std::filesystem::copy_file(SAMPLE_RESOURCES_DIR "/VersionCheck/VersionCheckUI.prefab",
                               PackageDir() / "Resources/VersionCheck/VersionCheckUI.prefab");
    Tasks::CTaskHandle check = Mgr::Task->Run(Mgr::VersionCheck->Check(), [](std::exception_ptr) {});
    check.Stop();
    ASSERT_NE(Mgr::VersionCheck->Screen(), nullptr);
  }

  // Runs the script task HotFix_Tarvik.ManagerTests.<method>(args...) as a root until it ends;
  // returns what it stopped with.
  template <class... Args>
  std::exception_ptr RunScript(std::string_view method, Args&&... args) {
    return RunToEnd(ScriptTasks::TaskOf<void>(Call(kTests, method, std::forward<Args>(args)...)));
  }
  std::string Note() { return Call(kTests, "Note").As<std::string>(); }
  ScriptObject Loaded() { return Call(kTests, "Loaded").As<ScriptObject>(); }
};

TEST_F(ManagersTest, ScriptsAwaitLoadsOfEachKindAndReadTheAssets) {
  LogCapture log;
  const std::exception_ptr failed = RunScript("LoadAssetsOfEachKind");
  ASSERT_EQ(failed, nullptr) << Describe(failed);
  EXPECT_EQ(Note(),
            "Common [ButtonOk,ButtonCancel,IconGold]; 256x128; MonsterConfig True; Level3; missing True; "
            "UIRoot under Holder");
  // A missing asset is null for the script and the loader's error line in the log.
  EXPECT_THAT(log.Errors(), Contains("加载资源失败:data/config.bundle  AssName:NoSuchTable"));
  // The template the script loaded was copied on the engine side.
  SceneObject* holder = SceneObject::Find("Holder");
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(holder->ChildCount(), 1u);
  EXPECT_NE(holder->Child(0)->FindDescendant("UIMain"), nullptr);
}

TEST_F(ManagersTest, APrefabLoadGivesTheScriptTheInstanceAndLeavesNoTaskBehind) {
  Frame();
  const int32_t liveTasks = Tasks::RoutineBase::Pool().LiveCount();
  const std::exception_ptr failed = RunScript("LoadPrefab", "UI/UIRoot");
  ASSERT_EQ(failed, nullptr) << Describe(failed);
  EXPECT_EQ(Note(), "UIRoot");
  SceneObject* instance = SceneObject::Find("UIRoot");
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(Loaded(), ScriptOf(instance));
  Frame();  // the manager gives the ended root back
  EXPECT_EQ(Tasks::RoutineBase::Pool().LiveCount(), liveTasks);
}

TEST_F(ManagersTest, StoppingTheScriptsTaskStopsTheLoadItAwaits) {
  Frame();
  const int32_t liveTasks = Tasks::RoutineBase::Pool().LiveCount();
  Tasks::CTaskHandle script =
      Mgr::Task->Run(ScriptTasks::TaskOf<void>(Call(kTests, "LoadPrefab", "UI/UIRoot")), [](std::exception_ptr) {});
  ASSERT_FALSE(script.IsDead());  // the bundle is on its way
  script.Stop();
  Frame();
  // The loader's tasks were in the script's tree: they went back with it.
  EXPECT_EQ(Tasks::RoutineBase::Pool().LiveCount(), liveTasks);
  EXPECT_EQ(ScriptTasks::LiveCount(), 0);
}

TEST_F(ManagersTest, AFailingLoadStopsTheScriptsTreeAtTheRootsHandler) {
  LogCapture log;
  const std::exception_ptr failed = RunScript("LoadMissingPrefab");
  EXPECT_EQ(Describe(failed), "Cannot instantiate the missing object template NoSuchPanel of ui/nosuchpanel.prefab.bundle");
  EXPECT_EQ(Note(), "");  // neither the rest of the body nor its catch ran
  EXPECT_THAT(log.Errors(), Contains("加载资源失败:ui/nosuchpanel.prefab.bundle  AssName:NoSuchPanel"));
  EXPECT_EQ(RaisedBy(kTests, "LoadAbstractAsset"),
            "System.InvalidOperationException: LoadAsset needs a concrete asset type, such as Engine.TextAsset");
}

TEST_F(ManagersTest, ASceneLoadReportsItsEndToTheScriptsProgressCallback) {
  const std::exception_ptr failed = RunScript("LoadSceneWithProgress");
  ASSERT_EQ(failed, nullptr) << Describe(failed);
  EXPECT_THAT(Note(), ::testing::MatchesRegex("last 1 after [0-9]+, root True"));
}

// The sample game's first screen: the script closes the update screen without awaiting it and
// loads its panel into a UI node.
TEST_F(ManagersTest, APanelLoadsIntoItsNodeWhileTheUpdateScreenGoes) {
  LoadUIRoot();
  ShowUpdateScreen();
  const std::exception_ptr failed = RunScript("OpenPanel", "UIRoot", "UIMain");
  ASSERT_EQ(failed, nullptr) << Describe(failed);
  EXPECT_EQ(Note(), "UIRoot in UIMain of UIRoot on UICanvas");
  SceneObject& node = Mgr::UI->_GetUINode("UIMain")->Owner();
  ASSERT_EQ(node.ChildCount(), 1u);
  EXPECT_EQ(Loaded(), ScriptOf(node.Child(0)));
  EXPECT_TRUE(Engine::Testing::StepUntil(*player, [] { return Mgr::VersionCheck->Screen() == nullptr; },
                                         {.deltaSeconds = 0.016f}, "the update screen's end"));
}

TEST_F(ManagersTest, AwaitingCloseGoesOnOnceTheUpdateScreenIsGone) {
  LoadUIRoot();
  ShowUpdateScreen();
  const std::exception_ptr failed = RunScript("CloseScreen");
  ASSERT_EQ(failed, nullptr) << Describe(failed);
  EXPECT_EQ(Note(), "closed");
  EXPECT_EQ(Mgr::VersionCheck->Screen(), nullptr);
}

TEST_F(ManagersTest, CheckRemoteUpdateAnswersFalseWhenThereIsNoListToAsk) {
  const std::exception_ptr failed = RunScript("CheckRemoteUpdate");
  ASSERT_EQ(failed, nullptr) << Describe(failed);
  EXPECT_EQ(Note(), "forced False");
}

TEST_F(ManagersTest, RefreshLangReachesLabelsOnInactiveObjectsBelowTheCanvas) {
  LoadUIRoot();
  SceneObject* hidden = SceneObject::Create("Hidden");
  hidden->SetParent(&Mgr::UI->canvas->Owner());
  hidden->SetActive(false);
  CountingLabel* label = hidden->AddComponent<CountingLabel>();
  Call(kTests, "RefreshLang");
  EXPECT_EQ(label->refreshes, 1);
}

TEST_F(ManagersTest, ScriptsReadTheShellsSettings) {
  AppSetting::SetHttpServer();
  Mgr::VersionCheck->ResVersion = 7;
  EXPECT_EQ(Call(kTests, "Settings").As<std::string>(),
            "Android AccountPwd http://127.0.0.1:9001/ login none release True resources 7");
  AppSetting::HTTPLoginURL = "http://127.0.0.1:9004/login";
  EXPECT_THAT(Call(kTests, "Settings").As<std::string>(), HasSubstr(" login http://127.0.0.1:9004/login "));
}

}  // namespace
}  // namespace Veltra::Testing
