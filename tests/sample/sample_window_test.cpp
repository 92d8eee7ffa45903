// The sample game in a window under Xvfb, as a device shows it: the package's start scene starts
// the shell with every sample bundle inside the package, and the sample hot-fix script shows its
// main panel (compared with a reference image). Its Popup button, clicked through SDL's event
// queue, opens the popup (compared too), and the popup's Close button closes it again; its Level
// button enters the level, whose first frame (the path held where it starts) is compared too.
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "gameplay/sprite_animators.h"
#include "gameplay/terrain_component.h"
#include "engine/physics2d/registry.h"
#include "engine/present/window_presenter.h"
#include "engine/render/registry.h"
#include "engine/serialize/scene_document.h"
#include "engine/ui/rect_transform.h"
#include "scripthost_test_support.h"
#include "test_support/step_until.h"
#include "update/version_check_mgr.h"
#include "window_test_support.h"

namespace Veltra::Testing {
namespace {

using Engine::Testing::MatchesReference;
using Engine::Testing::PushClickOn;
using Engine::Testing::SharedDisplay;
using Engine::Testing::StepUntil;

// The 1080 x 1920 phone screen as a 432 x 768 window.
constexpr float kScale = 0.4f;
constexpr Engine::Testing::StepOptions kFrames{.deltaSeconds = 0.016f};

bool Logged(const LogCapture& log, std::string_view part) {
  for (const auto& [type, message] : log.Lines()) {
    if (message.find(part) != std::string::npos) return true;
  }
  return false;
}

class SampleGameWindowTest : public ScriptHostTest {
 protected:
  void SetUp() override {
    ScriptHostTest::SetUp();
    if (!SharedDisplay().Started()) GTEST_SKIP() << "no Xvfb to open windows on";
    ShipSampleBundlesInside();
    // The level's world: sprites, its camera and labels, and its physics.
    Engine::RegisterRenderComponents();
    Engine::RegisterPhysics2DComponents();
    Engine::WindowPresenterOptions options;
    options.scale = kScale;
    options.softwareRenderer = true;
    Engine::Testing::OpenWindow(presenter, *player, options);
    Engine::SceneDocument::LoadFile(TARVIK_SAMPLE_START_SCENE).Load(Engine::SceneLoadMode::Single);
  }
  void TearDown() override {
    Engine::Testing::CloseWindow(presenter);
    ScriptHostTest::TearDown();
  }

  // Steps until the script has shown its main panel, the update screen has faded out and every
  // atlas the window asked for has arrived.
  ::testing::AssertionResult MainPanelShown() {
    auto shown = StepUntil(*player, [&] { return Logged(log, "HotFix_Tarvik: main panel shown"); }, kFrames, "the main panel");
    if (shown) shown = StepUntil(*player, [] { return !(Mgr::VersionCheck && Mgr::VersionCheck->Screen()); }, kFrames, "the update screen's close");
    if (shown) shown = AtlasesArrived();
    if (!shown) shown << "; the log:" << LogText();
    return shown;
  }
  ::testing::AssertionResult AtlasesArrived() {
    return StepUntil(*player, [&] { return presenter->AwaitedAtlases() == 0; }, kFrames, "the atlases' arrival");
  }
  std::string LogText() const {
    std::string text;
    for (const auto& [type, message] : log.Lines()) text += "\n  " + message;
    return text;
  }

  // The popup's card, once the script has put the popup under its layer.
  static Engine::SceneObject* PopupCard() {
    Engine::SceneObject* layer = Engine::SceneObject::Find("UIPopup");
    return layer && layer->ChildCount() > 0 ? layer->Child(0)->FindDescendant("Panel") : nullptr;
  }

  ::testing::AssertionResult Screenshot(const char* name) const {
    const std::filesystem::path shot = PackageDir().parent_path() / name;
    presenter->SaveScreenshot(shot);
    return MatchesReference(shot, std::filesystem::path(TARVIK_SAMPLE_REFERENCES) / name);
  }

  static void ClickOn(const char* name, const Engine::WindowPresenter& window) {
    Engine::SceneObject* object = Engine::SceneObject::Find(name);
    ASSERT_NE(object, nullptr) << name;
    PushClickOn(*object->GetComponent<Engine::RectTransform>(), window);
  }

  LogCapture log;
  std::optional<Engine::WindowPresenter> presenter;
};

TEST_F(SampleGameWindowTest, TheMainPanelWithItsTitleVersionRunsMonstersAndButtons) {
  ASSERT_TRUE(MainPanelShown());
  EXPECT_TRUE(Screenshot("sample_main_panel.png"));
}

TEST_F(SampleGameWindowTest, ClickingPopupInTheWindowOpensThePopupAndItsCloseButtonClosesIt) {
  ASSERT_TRUE(MainPanelShown());
  ASSERT_EQ(PopupCard(), nullptr);
  ClickOn("PopupButton", *presenter);
  // The popup loads from its bundle, then its card grows from a fifth of its size into place.
  ASSERT_TRUE(StepUntil(*player, [&] {
    const Engine::SceneObject* card = PopupCard();
    return card && card->GetTransform().LocalScale().x == 1 && presenter->AwaitedAtlases() == 0;
  }, kFrames, "the popup grown into place"));
  EXPECT_TRUE(Screenshot("sample_popup.png"));

  ClickOn("CloseButton", *presenter);
  ASSERT_TRUE(StepUntil(*player, [&] { return Logged(log, "HotFix_Tarvik: popup closed"); }, kFrames, "the popup's close"));
  player->Step(kFrames.deltaSeconds);  // destroyed objects are released at the frame's end
  EXPECT_EQ(PopupCard(), nullptr);
  EXPECT_NE(Engine::SceneObject::Find("PopupButton"), nullptr);
}

TEST_F(SampleGameWindowTest, ClickingLevelInTheWindowEntersTheLevelWithItsHud) {
  ASSERT_TRUE(MainPanelShown());
  ClickOn("LevelButton", *presenter);
  ASSERT_TRUE(StepUntil(*player, [&] { return Logged(log, "HotFix_Tarvik: level 3 entered"); }, kFrames, "the level"))
      << LogText();
  // The path and the hero's walk held where they are, so that the picture does not depend on how
  // many frames the atlases take.
  Engine::SceneObject* map = Engine::SceneObject::Find("Forest01");
  auto* terrain = map ? map->GetComponent<TerrainComponent>() : nullptr;
  ASSERT_NE(terrain, nullptr) << LogText();
  terrain->PathPause();
  Engine::SceneObject* hero = Engine::SceneObject::Find("Hero");
  auto* walk = hero ? hero->GetComponent<SpriteAnimation>() : nullptr;
  ASSERT_NE(walk, nullptr);
  walk->Stop(0);
  ASSERT_TRUE(AtlasesArrived());
  EXPECT_TRUE(Screenshot("sample_level.png"));
}

}  // namespace
}  // namespace Veltra::Testing
