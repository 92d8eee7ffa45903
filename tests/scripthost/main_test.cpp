// Main with the script host: the start-up task through to HotFix_Tarvik.Main.Start, the per-frame
// forwarding of the player's delta times, and the quit call; the sample game's level steered by the
// joystick of its HUD.
#include <sstream>

#include "engine/assets/asset_bundle.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/render/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_router.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/terrain_component.h"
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

// The centre of a UI object on the screen, where a finger presses it.
Engine::Vector2 ScreenCentre(const Engine::SceneObject& object) {
  const auto corners = object.GetComponent<Engine::RectTransform>()->WorldCorners();
  return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

void Touch(Engine::Player& player, Engine::Vector2 at, bool down) {
  Engine::Input::FeedMousePosition(at);
  Engine::Input::FeedMouseButton(Engine::MouseButton::Left, down);
  player.Step(0.016f);
}

// The sample level's hero goes where the HUD's joystick points, through the script's move
// handler, and stops at the edge of the walkable map inside the screen.
TEST_F(MainScriptTest, TheSampleLevelsJoystickSteersTheHeroToTheEdgeOfTheMap) {
  Engine::RegisterRenderComponents();
  Engine::Screen::SetResolution(1080, 1920);
  ShipSampleBundlesInside();
  LogCapture log;
  // The start scene's pointer events, as a device's has them.
  Engine::SceneObject::Create("EventRouter")->AddComponent<Engine::EventRouter>();
  ASSERT_TRUE(StartUp());
  const auto logged = [&](std::string_view part) { return [&log, part] { return Logged(log, part); }; };
  ASSERT_TRUE(Engine::Testing::StepUntil(*player, logged("main panel shown"), {.deltaSeconds = 0.016f}));
  const Engine::SceneObject* levelButton = Engine::SceneObject::Find("LevelButton");
  ASSERT_NE(levelButton, nullptr);
  player->Step(0.016f);  // the panel is laid out
  Touch(*player, ScreenCentre(*levelButton), true);
  Touch(*player, ScreenCentre(*levelButton), false);
  ASSERT_TRUE(Engine::Testing::StepUntil(*player, logged("level 3 entered"), {.deltaSeconds = 0.016f}));
  player->Step(0.016f);

  Engine::SceneObject* map = Engine::SceneObject::Find("Forest01");
  ASSERT_NE(map, nullptr);
  auto* terrain = map->GetComponent<TerrainComponent>();
  const Engine::Transform& hero = map->FindDescendant("@Path/Hero")->GetTransform();
  const Engine::Transform& path = map->FindDescendant("@Path")->GetTransform();
  const Engine::SceneObject* ring = Engine::SceneObject::Find("Ring");
  ASSERT_NE(ring, nullptr);
  const Engine::Vector2 centre = ScreenCentre(*ring);
  EXPECT_FLOAT_EQ(hero.Position().x, 0) << "the hero starts in the middle";

  // Dragged to the right: the knob stops at its radius and the hero walks right with the path, on
  // the map and on screen in every frame, until the map's edge stops it.
  Touch(*player, centre, true);
  for (float dx = 20; dx <= 200; dx += 20) Touch(*player, {centre.x + dx, centre.y}, true);
  EXPECT_GT(hero.Position().x, 0.1f);
  const Engine::NavMap& walkable = terrain->NavMap()->Map();
  for (int frame = 0; frame < 120; ++frame) {
    Touch(*player, {centre.x + 200, centre.y}, true);
    const Engine::Vector2 at{hero.Position().x, hero.Position().y};
    ASSERT_TRUE(walkable.IsValid(at)) << "off the map at " << at.x << "," << at.y << " in frame " << frame;
    ASSERT_FALSE(terrain->IsOutScreen(at)) << "off the screen at " << at.x << "," << at.y << " in frame " << frame;
  }
  Touch(*player, {centre.x + 200, centre.y}, false);
  const Engine::Vector2 stopped{hero.Position().x, hero.Position().y};
  EXPECT_GT(stopped.x, 4.5f) << "two seconds at 5 units a second reach the map's inflated edge at 4.7";
  EXPECT_NEAR(stopped.y - path.Position().y, -6, 1e-3) << "the hero keeps its place on the path's way up";
  player->Step(0.5f);
  EXPECT_FLOAT_EQ(hero.Position().x, stopped.x) << "let go, the hero stays";
  for (const auto& [type, message] : log.Lines()) EXPECT_NE(type, Engine::LogType::Exception) << message;
}

}  // namespace
}  // namespace Veltra::Testing
