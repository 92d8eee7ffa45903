// The terminal presenter on a player with a canvas built in code: what it writes in plain and ANSI
// mode, when it writes, and key presses that travel through the engine's input and event routing.
// Keys are fed through a pipe; the output and the log share one string stream so their order shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

#include "engine/core/application.h"
#include "engine/present/terminal_presenter.h"
#include "engine/ui/widgets.h"
#include "ui_test_support.h"

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Drives a terminal view of the UI frame by frame and compares the exact bytes it writes. Each
// test builds widgets on a canvas, attaches a presenter to the player and steps it; key presses go
// in through a pipe and come back as mouse input that the event router turns into clicks.
// Presenter output and log messages land in one shared stream, so their relative order can be
// checked. The presenter must be created after the test's log handler is installed and destroyed
// before that handler is removed.
constexpr std::string_view kWrapOff = "\x1b[?7l";
constexpr std::string_view kWrapOn = "\x1b[?7h";

Text* MakeText(const std::string& name, SceneObject* parent, const std::string& text) {
  SceneObject* object = MakePanel(name, parent, {0, 0}, {300, 40});
  auto* component = object->AddComponent<Text>();
  component->SetText(text);
  return component;
}

// A hittable button with its label on a child, as a designer builds one.
Button* MakeButton(const std::string& name, SceneObject* parent, Vector2 position, const std::string& label) {
  SceneObject* object = MakeImage(name, parent, position, {200, 80});
  auto* button = object->AddComponent<Button>();
  MakeText("Label", object, label);
  return button;
}

Slider* MakeSlider(SceneObject* parent, float value) {
  auto* slider = MakePanel("Slider", parent, {0, -200}, {400, 20})->AddComponent<Slider>();
  slider->SetValue(value);
  return slider;
}

class PresenterTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_EQ(::pipe(m_keys), 0);
    // Installed before any presenter exists, so a presenter that hooks the log passes messages on
    // to this handler and they end up in the same stream as its own output.
    m_previousLog = Log::SetHandler([this](LogType, std::string_view message) { out << "log: " << message << '\n'; });
  }
  void TearDown() override {
    // The presenter goes first: it refers to the player, reads from the pipe and puts back the log
    // handler it found. Restoring the earlier handler before this would let the presenter
    // reinstall the lambda that captures this fixture.
    presenter.reset();
    Log::SetHandler(std::move(m_previousLog));
    ::close(m_keys[0]);
    if (m_keys[1] >= 0) ::close(m_keys[1]);
    UiTest::TearDown();
  }

  void Present(bool ansi) {
    presenter = std::make_unique<TerminalPresenter>(*player, TerminalPresenterOptions{&out, m_keys[0], ansi});
  }
  // The bytes wait in the pipe until a later frame reads them, so keys can be typed before the
  // frame that should react.
  void Type(std::string_view keys) { ASSERT_EQ(::write(m_keys[1], keys.data(), keys.size()), ssize_t(keys.size())); }
  void CloseKeys() {
    ::close(m_keys[1]);
    m_keys[1] = -1;
  }
  // Runs a frame and returns what was written during it.
  std::string Frame() {
    // Clears what earlier frames and log calls left, so the result holds this frame's output
    // alone. A test that needs the whole history steps the player directly.
    out.str({});
    player->Step(kFrame);
    return out.str();
  }

  std::ostringstream out;
  std::unique_ptr<TerminalPresenter> presenter;

 private:
  int m_keys[2] = {-1, -1};
  Log::Handler m_previousLog;
};

TEST_F(PresenterTest, PlainModeWritesALineWhenALabelOrWholePercentAppearsOrChanges) {
  Text* status = MakeText("Status", canvasObject, "Downloading 1.50K/2.00M");
  Slider* progress = MakeSlider(canvasObject, 0.4f);
  Present(false);

  EXPECT_EQ(Frame(), "[ui] Downloading 1.50K/2.00M\n[ui] progress 40%\n");
  EXPECT_EQ(Frame(), "");

  // 0.405 is 40.5 percent, which still counts as the 40 already written; 0.5 moves it to 50 and
  // brings a new line.
  progress->SetValue(0.405f);
  EXPECT_EQ(Frame(), "") << "the whole percent did not change";
  progress->SetValue(0.5f);
  status->SetText("Downloading 1.00M/2.00M");
  EXPECT_EQ(Frame(), "[ui] Downloading 1.00M/2.00M\n[ui] progress 50%\n");

  status->SetColor({1, 1, 1, 0});
  EXPECT_EQ(Frame(), "") << "a transparent text is not shown";
  status->SetColor(Color::White());
  EXPECT_EQ(Frame(), "[ui] Downloading 1.00M/2.00M\n") << "a label that comes back is written again";

  // Things that disappear write nothing, so the next frame shows only the new label, with its tags
  // stripped and its line break turned into " / ".
  status->Owner().SetActive(false);
  progress->SetEnabled(false);
  MakeText("Hot", canvasObject, "<color=#FF8000><b>Hot</b></color> fix\nready");
  EXPECT_EQ(Frame(), "[ui] Hot fix / ready\n");
}

TEST_F(PresenterTest, DialogsGroupTheirTextsAndNumberedButtonsInDrawingOrder) {
  // A popup canvas enabled first but sorted above the main one is drawn after it.
  SceneObject* popupCanvas = SceneObject::Create("Popup");
  popupCanvas->AddComponent<RectTransform>();
  popupCanvas->AddComponent<Canvas>()->SetSortingOrder(10);
  MakeButton("Close", popupCanvas, {0, 500}, "Close");

  MakeText("Status", canvasObject, "Checking version");
  SceneObject* dialog = MakePanel("Dialog", canvasObject, {0, 0}, {600, 400});
  MakeText("Title", dialog, "Update");
  MakeText("Message", dialog, "A new version is ready");
  // The buttons sit on a row of their own; the dialog is still the panel that holds the texts.
  SceneObject* row = MakePanel("Buttons", dialog, {0, -150}, {600, 80});
  MakeButton("Ok", row, {-150, 0}, "OK");
  MakeButton("Cancel", row, {150, 0}, "Cancel")->SetInteractable(false);
  Present(false);

  // Numbers run on across dialogs in drawing order. A button that is not interactable still takes
  // one, so Cancel keeps 2 and Close gets 3. The popup holds no texts, so its line starts straight
  // with the button.
  EXPECT_EQ(Frame(),
            "[ui] Checking version\n"
            "[ui] dialog: Update | A new version is ready | [1] OK [2] Cancel (off)\n"
            "[ui] dialog: [3] Close\n");

  dialog->SetActive(false);
  EXPECT_EQ(Frame(), "[ui] dialog: [1] Close\n") << "numbers follow what is visible";
}

class PressTest : public PresenterTest {
 protected:
  void SetUp() override {
    PresenterTest::SetUp();
    ok = MakeButton("Ok", canvasObject, {-150, 0}, "OK");
    cancel = MakeButton("Cancel", canvasObject, {150, 0}, "Cancel");
    ok->AddClickListener([this] { clicks.push_back("OK"); });
    cancel->AddClickListener([this] { clicks.push_back("Cancel"); });
    Present(false);
    // Uses up the frame that writes the initial dialog line, so what a test sees next comes from
    // its own keys. It also lets the presenter see the buttons at rest once, so a key can be acted
    // on in the very next frame.
    Frame();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }

  Button* ok = nullptr;
  Button* cancel = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(PressTest, ADigitPressesThatButtonAtItsCentreAndTheRouterClicksIt) {
  Type("2\n");
  // A press spans three frames: the first reads the key and announces it, the second has the mouse
  // button down, the third releases it and the click arrives. The newline after the digit adds no
  // output.
  EXPECT_EQ(Frame(), "[ui] pressed [2] Cancel\n");
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Left));
  // Cancel sits 150 to the right of the canvas centre, so x = 650 corresponds to a centre at (500,
  // 1000).
  ExpectNear(Input::MousePosition(), {650, 1000});
  EXPECT_THAT(clicks, IsEmpty()) << "the click comes with the release, a frame later";
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(MouseButton::Left));
  EXPECT_THAT(clicks, ElementsAre("Cancel"));
  Frames(3);
  EXPECT_THAT(clicks, ElementsAre("Cancel"));
}

TEST_F(PressTest, KeysTypedTogetherPressOneButtonAfterAnother) {
  Type("12");
  // One press takes three frames, so two fit into five only if the second is under way by the
  // frame that releases the first.
  Frames(5);
  EXPECT_THAT(clicks, ElementsAre("OK", "Cancel"));
}

TEST_F(PressTest, APressReachesOnlyWhatTheRouterDeliversItTo) {
  // Same centre as OK but larger and created later, so it is drawn over the whole button and is
  // what the pointer hits.
  SceneObject* cover = MakeImage("Cover", canvasObject, {-150, 0}, {300, 300});
  Type("1");
  Frames(4);
  EXPECT_THAT(clicks, IsEmpty()) << "a panel on top of the button takes the press";

  SceneObject::Destroy(cover);
  router->SetEnabled(false);
  Type("1");
  // Four frames let the whole press play out while the router is off. Had it been left pending, it
  // would show up as an extra OK once the router is back.
  Frames(4);
  EXPECT_THAT(clicks, IsEmpty()) << "without an event router no click is delivered";

  router->SetEnabled(true);
  Type("1");
  Frames(4);
  EXPECT_THAT(clicks, ElementsAre("OK"));
}

TEST_F(PressTest, AKeyForAMovingButtonWaitsUntilItStandsStill) {
  auto* rect = ok->Owner().GetComponent<RectTransform>();
  Type("1");
  for (const float x : {-140.0f, -130.0f, -120.0f}) {
    rect->SetAnchoredPosition({x, 0});
    EXPECT_EQ(Frame(), "") << "no press while the button moves";
  }
  // This is the first frame in which x keeps the value of the frame before, -120. The key typed
  // three frames earlier was held, not dropped.
  EXPECT_EQ(Frame(), "[ui] pressed [1] OK\n");
  Frames(2);
  EXPECT_THAT(clicks, ElementsAre("OK"));
}

TEST_F(PressTest, AMissingNumberIsNotedAndQAsksToQuit) {
  Type("7");
  EXPECT_EQ(Frame(), "[ui] no button [7] to press\n");
  Type("q");
  Frame();
  EXPECT_TRUE(player->HasQuit());
  EXPECT_THAT(clicks, IsEmpty());
}

TEST_F(PresenterTest, AnsiModeRedrawsTheBlockInPlaceOnlyWhenItChanges) {
  Text* status = MakeText("Status", canvasObject, "Connecting");
  MakeSlider(canvasObject, 0.25f);
  MakeButton("Retry", canvasObject, {0, 300}, "Retry");
  Present(true);
  // With line wrapping off, a long row cannot spill onto a second terminal row. The number of rows
  // written therefore equals the number the cursor must go up for the next redraw.
  const auto block = [](std::string_view rows) { return std::string(kWrapOff) + std::string(rows) + std::string(kWrapOn); };

  // The bar has 20 cells, so 0.25 fills 5 of them.
  EXPECT_EQ(Frame(), block("Connecting\n"
                           "[#####---------------]  25%\n"
                           "[1] Retry\n"
                           "keys: 1 press a button, q quit\n"));
  EXPECT_EQ(Frame(), "");

  status->SetText("Connected\nverifying");
  // Return to column 0, go up the 4 rows of the previous block and erase to the end of the screen,
  // then draw again. The new block has 5 rows, because the text now holds a line break.
  EXPECT_EQ(Frame(), "\r\x1b[4A\x1b[J" + block("Connected\n"
                                               "verifying\n"
                                               "[#####---------------]  25%\n"
                                               "[1] Retry\n"
                                               "keys: 1 press a button, q quit\n"));
  Type("1");
  EXPECT_EQ(Frame(), "") << "the block shows what a press does; the press itself writes nothing";

  status->Owner().SetActive(false);
  EXPECT_THAT(Frame(), StartsWith("\r\x1b[5A\x1b[J")) << "a two-line text took two rows";
}

TEST_F(PresenterTest, LogLinesGoAboveTheBlockWhichReturnsAtTheEndOfTheFrame) {
  MakeText("Status", canvasObject, "Working");
  Present(true);
  Frame();

  out.str({});
  Log::Info("first");
  Log::Warning("second");
  // The block was two rows, the label and the key help, hence the move up by 2. The second message
  // finds no block on screen and is written without any escape codes.
  EXPECT_EQ(out.str(), "\r\x1b[2A\x1b[Jlog: first\nlog: second\n") << "the block is taken away once, then lines follow";
  // The block is drawn again although its content is unchanged, because the log lines removed it.
  // With no buttons, the help row offers only q.
  EXPECT_EQ(Frame(), std::string(kWrapOff) + "Working\nkeys: q quit\n" + std::string(kWrapOn));

  presenter.reset();
  out.str({});
  Log::Info("after");
  EXPECT_EQ(out.str(), "log: after\n") << "the previous log handler is back";
}

TEST_F(PresenterTest, PlainLinesAndLogLinesKeepTheirOrder) {
  Text* status = MakeText("Status", canvasObject, "one");
  Present(false);
  Frame();
  Log::Info("between");
  status->SetText("two");
  // Steps the player directly because Frame() would clear the stream and lose the first two lines.
  player->Step(kFrame);
  EXPECT_EQ(out.str(), "[ui] one\nlog: between\n[ui] two\n");
}

}  // namespace
}  // namespace Engine::Testing
