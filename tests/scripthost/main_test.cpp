// Main with the script host: the start-up task through to HotFix_Tarvik.Main.Start, the per-frame
// forwarding of the player's delta times, and the quit call.
#include <sstream>

#include "engine/assets/asset_bundle.h"
#include "engine/ui/canvas.h"
#include "scripthost_test_support.h"
#include "test_support/step_until.h"

namespace Veltra::Testing {
namespace {

using Scripting::ScriptValue;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

class MainScriptTest : public ScriptHostTest {
 protected:
  // The start scene of a device (release mode): its canvas and Main.
  static void LoadStartScene() {
    Engine::SceneObject::Create("UICanvas")->AddComponent<Engine::Canvas>();
    Engine::SceneObject::Create("Main")->AddComponent<Main>();
  }
  // The start scene stepped until Main started the script.
  ::testing::AssertionResult StartUp() {
    LoadStartScene();
    return Engine::Testing::StepUntil(*player, [] { return Main::I->isStart; }, {.deltaSeconds = 0.016f},
                                      "the script's start");
  }
  // The package ships every sample bundle inside, listed in its built-in manifest, and the check
  // runs switched off: the start-up takes the built-in manifest without asking a server.
  void ShipSampleBundlesInside() {
    const std::filesystem::path inside = PackageDir() / "StreamingAssets/Android";
    std::filesystem::create_directories(inside.parent_path());
    std::filesystem::copy(SAMPLE_SERVER_DIR, inside, std::filesystem::copy_options::recursive);
    std::string manifest = Engine::Testing::ReadFile(inside / "ABFiles.txt");
    for (size_t at; (at = manifest.find("|False|")) != std::string::npos;) manifest.replace(at, 7, "|True|");
    WriteFile(inside / "ABFiles.txt", manifest);
    std::filesystem::create_directories(PackageDir() / "Resources/VersionCheck");
    std::filesystem::copy_file(SAMPLE_RESOURCES_DIR "/VersionCheck/VersionCheckUI.prefab",
                               PackageDir() / "Resources/VersionCheck/VersionCheckUI.prefab");
    AppSetting::IsVersionCheck = false;
  }
  // The bundle cache as an earlier start left it: every listed file under its MD5, as the engine
  // stores what it has checked.
  void FillBundleCache() {
    const std::filesystem::path inside = PackageDir() / "StreamingAssets/Android";
    const std::filesystem::path cache = DataDir() / "BundleCache";
    std::filesystem::create_directories(cache);
    std::istringstream manifest(Engine::Testing::ReadFile(inside / "ABFiles.txt"));
    std::string line;
    std::getline(manifest, line);  // the header
    while (std::getline(manifest, line)) {
      const size_t file = line.find('|');
      const size_t md5 = line.find('|', file + 1);
      if (md5 == std::string::npos) continue;
      std::filesystem::copy_file(inside / line.substr(0, file), cache / line.substr(file + 1, md5 - file - 1));
    }
  }
  ScriptValue Script(const char* method) { return Mgr::ILR->Invoke("HotFix_Tarvik.Main", method); }
  static bool Logged(const LogCapture& log, std::string_view part) {
    for (const auto& [type, message] : log.Lines()) {
      if (message.find(part) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(MainScriptTest, WithTheSampleBundlesInsideStartUpRunsThroughTheCheckToTheScriptsStart) {
  ShipSampleBundlesInside();
  LogCapture log;
  ASSERT_TRUE(StartUp());
  // The sample build's resource version: veltra-bundle takes the next one whenever its bundles change.
  const std::string manifest = Engine::Testing::ReadFile(std::filesystem::path(SAMPLE_SERVER_DIR) / "ABFiles.txt");
  EXPECT_TRUE(Logged(log, "[SYS:]HotFix_Tarvik started on resource version " + manifest.substr(0, manifest.find('|'))));
  // The script's log switch was set by the load, before Start ran.
  EXPECT_EQ(Mgr::ILR->Invoke("HotFix_Tarvik.CLog", "get_IsShowLog"), ScriptValue(false));

  // Every frame from here on goes to the script with its delta time.
  const int framesBefore = Script("FrameCount").As<int32_t>();
  const double secondsBefore = Script("ElapsedSeconds").As<double>();
  for (const float dt : {0.25f, 0.125f, 0.0625f}) player->Step(dt);
  EXPECT_EQ(Script("FrameCount").As<int32_t>(), framesBefore + 3);
  EXPECT_DOUBLE_EQ(Script("ElapsedSeconds").As<double>() - secondsBefore, 0.4375);

  player->Quit();
  player->Step(0.016f);
  EXPECT_TRUE(Logged(log, "[SYS:]HotFix_Tarvik: quit after " + std::to_string(framesBefore + 4) + " frames"));
}

// Frames the flow needs: the check's wait after showing its screen, the read of the local manifest,
// the check's closing wait, then one read each of the manifest bundle, the UI root's bundle (with
// its dependencies, its template read along) and the hot-fix bundle. Nothing in between waits for
// a frame of its own. Between frames the test lets the bundle-read worker finish, so that the count
// does not depend on how fast it runs.
TEST_F(MainScriptTest, WithStorageCurrentTheScriptStartsInTheSeventhFrame) {
  ShipSampleBundlesInside();
  FillBundleCache();
  LoadStartScene();
  int frames = 0;
  for (; !Main::I->isStart && frames < 20; ++frames) {
    player->Step(1.0f / 60);
    Engine::AssetBundle::WaitForReadsInFlight();
  }
  EXPECT_TRUE(Main::I->isStart);
  EXPECT_EQ(frames, 7);
}

TEST_F(MainScriptTest, WhileTheCheckWaitsNoScriptRunsAndQuitCallsNothing) {
  ShipSampleBundlesInside();
  AppSetting::IsVersionCheck = true;  // and no server answers
  LogCapture log;
  LoadStartScene();
  for (int frame = 0; frame < 30; ++frame) player->Step(0.016f);
  EXPECT_FALSE(Main::I->isStart);
  EXPECT_EQ(Mgr::ILR->appdomain(), nullptr);
  player->Quit();
  player->Step(0.016f);
  for (const auto& [type, message] : log.Lines()) {
    EXPECT_NE(type, Engine::LogType::Exception) << message;
    EXPECT_THAT(message, Not(HasSubstr("HotFix_Tarvik")));
  }
}

}  // namespace
}  // namespace Veltra::Testing
