// The update screen in a window under Xvfb: the download bar half-way and the dialog, each compared
// with a reference image, and the dialog's OK clicked through SDL's event queue.
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "engine/assets/asset_types.h"
#include "engine/assets/builtin_resources.h"
#include "engine/present/window_presenter.h"
#include "ui/extension_methods.h"
#include "update_screen_test_support.h"
#include "window_test_support.h"

namespace Veltra::Testing {
namespace {

using Engine::Testing::MatchesReference;
using Engine::Testing::SharedDisplay;

// Window pixels per screen pixel: the 1000 x 2000 test screen becomes a 400 x 800 window.
constexpr float kScale = 0.4f;

// Each test gets a fresh screen instantiated from the sample prefab and a presenter showing the
// player in a window. Tests change the screen through ui, step the player so the change takes
// effect, then compare a screenshot or push a click back in.
class UpdateScreenWindowTest : public UpdateScreenTest {
 protected:
  void SetUp() override {
    // The skip leaves SetUp at once, but GoogleTest still calls TearDown, which then meets an
    // empty presenter.
    if (!SharedDisplay().Started()) GTEST_SKIP() << "no Xvfb to open windows on";
    UpdateScreenTest::SetUp();
    // The prefab has to be in the package before Load runs: the name passed there is this path
    // below Resources, without its extension.
    const std::filesystem::path target = PackageDir() / "Resources/VersionCheck/VersionCheckUI.prefab";
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(TARVIK_SAMPLE_RESOURCES "/VersionCheck/VersionCheckUI.prefab", target);
    const auto* screenTemplate = Engine::BuiltinResources::Load<Engine::ObjectTemplate>("VersionCheck/VersionCheckUI");
    ASSERT_NE(screenTemplate, nullptr);
    ui = screenTemplate->Instantiate(canvasObject)->GetComponent<VersionCheckUI>();
    ASSERT_NE(ui, nullptr);
    ui->txtVersion->SetText("1.0.0.3");
    Engine::WindowPresenterOptions options;
    options.scale = kScale;
    options.softwareRenderer = true;
    Engine::Testing::OpenWindow(presenter, *player, options);
  }
  void TearDown() override {
    // The window goes first, while the player it was opened on still exists.
    Engine::Testing::CloseWindow(presenter);
    UpdateScreenTest::TearDown();
  }

  std::filesystem::path Shot(const char* name) const { return PackageDir().parent_path() / name; }
  static std::filesystem::path Reference(const char* name) { return std::filesystem::path(TARVIK_UPDATE_REFERENCES) / name; }

  VersionCheckUI* ui = nullptr;
  std::optional<Engine::WindowPresenter> presenter;
};

TEST_F(UpdateScreenWindowTest, TheDownloadBarHalfWayWithItsTexts) {
  ui->txtInfo->SetText("Downloading resources 5.0 MB / 10.0 MB");
  ui->sliderProg->SetValue(0.5f);
  // One frame carries the new text and bar value into the picture; the screenshot takes what was
  // last presented.
  player->Step(Engine::Testing::kFrame);
  presenter->SaveScreenshot(Shot("update_download_half.png"));
  EXPECT_TRUE(MatchesReference(Shot("update_download_half.png"), Reference("update_download_half.png")));
}

TEST_F(UpdateScreenWindowTest, TheDialogWithTitleMessageAndTwoButtons) {
  ui->txtInfo->SetText("Checking resources");
  // The message comes before the title. Both actions are null because this test only looks at the
  // dialog.
  ui->Confirm(nullptr, nullptr, "New resources are available (10.0 MB). Download them now?", "Download resources", false);
  StepSeconds(0.5f);  // the dialog's opening animation
  presenter->SaveScreenshot(Shot("update_dialog.png"));
  EXPECT_TRUE(MatchesReference(Shot("update_dialog.png"), Reference("update_dialog.png")));
}

TEST_F(UpdateScreenWindowTest, ClickingTheDialogsOkInTheWindowClosesItAndRunsItsAction) {
  int confirms = 0;
  ui->Confirm([&] { ++confirms; }, nullptr, "content", "title", true);
  StepSeconds(0.5f);
  // The opening animation has to be over, so that the button is where the click lands. The
  // presenter relates screen to window: at scale 0.4 the screen's centre (500, 1000) is (200, 400)
  // in the window.
  Engine::Testing::PushClickOn(*ui->btnConfirm->Owner().GetComponent<Engine::RectTransform>(), *presenter);
  StepSeconds(0.5f);  // the press, then the dialog's closing animation
  // A count, not a flag, so an action run twice fails too.
  EXPECT_EQ(confirms, 1);
  EXPECT_FALSE(ExtensionMethods::IsVisible(*ui->goConfirm));
}

}  // namespace
}  // namespace Veltra::Testing
