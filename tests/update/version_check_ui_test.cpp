// The update screen from the sample package's template: its parts, and its dialog opened, pressed
// through the event router and closed frame by frame.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/asset_types.h"
#include "engine/assets/builtin_resources.h"
#include "engine/present/terminal_presenter.h"
#include "ui/extension_methods.h"
#include "update_screen_test_support.h"

namespace Veltra::Testing {
namespace {

using ExtensionMethods::IsVisible;

// Fixture that copies the sample VersionCheckUI template into the test's package folder,
// instantiates it under the canvas and opens its dialog. The tests call Confirm, press buttons
// with Tap and move time on by stepping frames, then read the result from the screen's own parts.
// An animation's outcome can therefore only be checked after enough time has been stepped.
class VersionCheckUITest : public UpdateScreenTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, because the copy below lands in its package folder.
    UpdateScreenTest::SetUp();
    const std::filesystem::path target = PackageDir() / "Resources/VersionCheck/VersionCheckUI.prefab";
    std::filesystem::create_directories(target.parent_path());
    // Without an overwrite option copy_file throws when the target exists, so the package folder
    // must not already hold this template.
    std::filesystem::copy_file(TARVIK_SAMPLE_RESOURCES "/VersionCheck/VersionCheckUI.prefab", target);
  }

  // Returns nullptr on failure instead of asserting, because ASSERT macros only work in functions
  // returning void. Each test has to check the result itself.
  VersionCheckUI* LoadScreen() {
    const auto* screenTemplate = Engine::BuiltinResources::Load<Engine::ObjectTemplate>("VersionCheck/VersionCheckUI");
    if (screenTemplate == nullptr) return nullptr;
    Engine::SceneObject* screen = screenTemplate->Instantiate(canvasObject);
    return screen ? screen->GetComponent<VersionCheckUI>() : nullptr;
  }

  // Opens the dialog and lets its opening animation finish.
  void Open(VersionCheckUI& ui, std::function<void()> confirm, std::function<void()> cancel, bool isAlert) {
    ui.Confirm(std::move(confirm), std::move(cancel), "content", "title", isAlert);
    StepSeconds(0.5f);
  }

};

TEST_F(VersionCheckUITest, TheTemplateLoadsWithEveryPartFoundTheBarEmptyAndTheDialogHidden) {
  // Capturing starts before the screen is loaded, so that errors logged during instantiation are
  // seen.
  LogCapture log;
  VersionCheckUI* ui = LoadScreen();
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(ui->sliderProg && ui->txtInfo && ui->txtVersion && ui->goConfirm && ui->txtConfirmTitle &&
              ui->txtConfirmContent && ui->btnConfirm && ui->btnCancel && ui->btnConfirmText && ui->btnCancelText);
  // The message is only evaluated when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
  // Each label belongs to its button, and the buttons to the dialog.
  EXPECT_EQ(ui->btnConfirmText->Owner().Parent(), &ui->btnConfirm->Owner());
  EXPECT_EQ(ui->btnCancelText->Owner().Parent(), &ui->btnCancel->Owner());
  // The buttons sit two levels below the dialog, with one container object in between.
  EXPECT_EQ(ui->btnConfirm->Owner().Parent()->Parent(), ui->goConfirm.Get());
  EXPECT_EQ(ui->sliderProg->Value(), 0);
  // Hidden does not mean inactive: the closed dialog keeps its active flag, so tests have to ask
  // IsVisible.
  EXPECT_FALSE(IsVisible(*ui->goConfirm));
  EXPECT_TRUE(ui->goConfirm->ActiveFlag());
}

TEST_F(VersionCheckUITest, ATwoButtonDialogShowsItsTextsAndRunsTheCancelActionOnceAfterClosing) {
  VersionCheckUI* ui = LoadScreen();
  ASSERT_NE(ui, nullptr);
  int confirms = 0;
  int cancels = 0;
  Open(*ui, [&] { ++confirms; }, [&] { ++cancels; }, false);
  EXPECT_TRUE(IsVisible(*ui->goConfirm));
  EXPECT_EQ(ui->txtConfirmTitle->GetText(), "title");
  EXPECT_EQ(ui->txtConfirmContent->GetText(), "content");
  EXPECT_EQ(ui->btnConfirmText->GetText(), "确定");
  EXPECT_EQ(ui->btnCancelText->GetText(), "取消");
  EXPECT_TRUE(ui->btnCancel->Owner().IsActiveInHierarchy());

  // The point is taken while the dialog is open and reused, so the later taps hit the same spot
  // while the dialog closes and after it has gone.
  const Engine::Vector2 cancel = Centre(*ui->btnCancel);
  Tap(cancel);
  EXPECT_EQ(cancels, 0);  // the action waits for the dialog to close
  Tap(cancel);            // while it closes
  StepSeconds(0.5f);
  // Two taps but one run: the tap during closing must not start the action again.
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(confirms, 0);
  EXPECT_FALSE(IsVisible(*ui->goConfirm));

  Tap(cancel);  // where the hidden dialog's button was
  StepSeconds(0.5f);
  EXPECT_EQ(cancels, 1);
}

TEST_F(VersionCheckUITest, ASingleButtonDialogHidesCancelAndItsActionMayOpenTheNextDialog) {
  VersionCheckUI* ui = LoadScreen();
  ASSERT_NE(ui, nullptr);
  int retries = 0;
  // The action calls Confirm from inside the first dialog's completion. As a Confirm on a shown
  // dialog is dropped, this only works if the dialog counts as closed before its action runs.
  std::function<void()> retry = [&] {
    ++retries;
    ui->Confirm(nullptr, nullptr, "again", {}, false);
  };
  Open(*ui, retry, nullptr, true);
  EXPECT_FALSE(ui->btnCancel->Owner().ActiveFlag());

  Tap(Centre(*ui->btnConfirm));
  // This half second has to cover both the closing of the first dialog and the start of the second
  // one's opening.
  StepSeconds(0.5f);
  EXPECT_EQ(retries, 1);
  // The action's own dialog is open: with no title, and with the cancel button back.
  EXPECT_TRUE(IsVisible(*ui->goConfirm));
  EXPECT_EQ(ui->txtConfirmContent->GetText(), "again");
  EXPECT_EQ(ui->txtConfirmTitle->GetText(), "");
  EXPECT_TRUE(ui->btnCancel->Owner().ActiveFlag());

  // Buttons without actions only close the dialog.
  Tap(Centre(*ui->btnCancel));
  StepSeconds(0.5f);
  EXPECT_FALSE(IsVisible(*ui->goConfirm));
  EXPECT_EQ(retries, 1);
}

TEST_F(VersionCheckUITest, AConfirmWhileTheDialogIsShownIsDropped) {
  VersionCheckUI* ui = LoadScreen();
  ASSERT_NE(ui, nullptr);
  std::string ran;
  // Both calls come before any frame is stepped, so the second must be dropped although nothing
  // can be seen of the first dialog yet.
  ui->Confirm([&] { ran += "first"; }, nullptr, "first", "first", true);
  ui->Confirm([&] { ran += "second"; }, nullptr, "second", "second", false);  // same frame: still at scale 0
  StepSeconds(0.5f);
  ui->Confirm([&] { ran += "third"; }, nullptr, "third", "third", false);
  EXPECT_EQ(ui->txtConfirmContent->GetText(), "first");
  EXPECT_EQ(ui->txtConfirmTitle->GetText(), "first");
  // Only the first call asked for a single button. Cancel still being inactive shows that a
  // dropped call changes no part of the dialog.
  EXPECT_FALSE(ui->btnCancel->Owner().ActiveFlag());

  Tap(Centre(*ui->btnConfirm));
  StepSeconds(0.5f);
  EXPECT_EQ(ran, "first");
}

TEST_F(VersionCheckUITest, APressWhileTheDialogGrowsInClosesItForGood) {
  VersionCheckUI* ui = LoadScreen();
  ASSERT_NE(ui, nullptr);
  int confirms = 0;
  ui->Confirm([&] { ++confirms; }, nullptr, "first", "title", true);
  // An eighth of a second lands in the middle of the opening animation, which Open gives half a
  // second to finish.
  StepSeconds(0.125f);
  Tap(Centre(*ui->btnConfirm));
  // Long enough for the closing and for whatever was left of the opening, so an opening animation
  // that was not stopped would show up here.
  StepSeconds(1);
  EXPECT_EQ(confirms, 1);
  EXPECT_FALSE(IsVisible(*ui->goConfirm)) << "the opening animation must not bring it back";
  // An interrupted opening must not leave the screen believing a dialog is still shown, or this
  // call would be dropped.
  ui->Confirm(nullptr, nullptr, "second", "title", true);
  StepSeconds(0.5f);
  EXPECT_EQ(ui->txtConfirmContent->GetText(), "second");
}

TEST_F(VersionCheckUITest, ATemplateMissingPartsNamesThemAndItsDialogNeverOpens) {
  WriteResource("VersionCheck/Broken.prefab", R"({
    "name": "Broken",
    "components": [ { "type": "RectTransform" },
                    { "type": "VersionCheckUI", "fields": { "goConfirm": "Dialog", "txtInfo": "Nowhere" } } ],
    "children": [ { "name": "Dialog", "components": [ { "type": "RectTransform" } ] } ]
  })");
  LogCapture log;
  const auto* broken = Engine::BuiltinResources::Load<Engine::ObjectTemplate>("VersionCheck/Broken");
  ASSERT_NE(broken, nullptr);
  auto* ui = broken->Instantiate(canvasObject)->GetComponent<VersionCheckUI>();
  ASSERT_NE(ui, nullptr);
  const std::vector<std::string> errors = log.Errors();
  // The screen has ten parts and only goConfirm resolves: txtInfo points at a missing object and
  // the other eight have no path, which makes nine errors.
  EXPECT_EQ(errors.size(), 9u);  // every part but the dialog
  EXPECT_TRUE(std::ranges::any_of(errors, [](const std::string& e) { return e.find("txtInfo at \"Nowhere\"") != e.npos; }));
  // The call must cope with missing labels and buttons. The dialog being visible afterwards is no
  // sign of opening, since nothing hid it in the first place.
  ui->Confirm(nullptr, nullptr, "content");
  EXPECT_TRUE(IsVisible(*ui->goConfirm));  // left as the template made it
}

TEST_F(VersionCheckUITest, ATerminalListsTheDialogOnlyOnceItIsOpen) {
  std::ostringstream out;
  Engine::TerminalPresenterOptions options;
  options.output = &out;
  // The presenter writes to the local stream through a pointer, so the stream is declared first
  // and outlives it.
  Engine::TerminalPresenter presenter(*player, options);
  VersionCheckUI* ui = LoadScreen();
  ASSERT_NE(ui, nullptr);
  ui->txtInfo->SetText("检测资源信息");
  player->Step(Engine::Testing::kFrame);
  EXPECT_EQ(out.str(), "[ui] 检测资源信息\n[ui] progress 0%\n");

  // Emptying the stream leaves only what is printed from here on. Open steps many frames, yet the
  // unchanged info and progress lines are not repeated.
  out.str("");
  Open(*ui, nullptr, nullptr, false);
  EXPECT_EQ(out.str(), "[ui] dialog: title | content | [1] 确定 [2] 取消\n");
}

}  // namespace
}  // namespace Veltra::Testing
