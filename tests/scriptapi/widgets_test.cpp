// UI components, the camera and pointer input from scripts, through the real runtime and the test
// hot-fix (cs/WidgetTests.cs): properties written by the script as the engine sees them, listeners
// reached by routed pointer events, a failing listener logged without breaking the frame,
// destroyed components that raise, and the frame's pointer state.
#include <cstdio>
#include <functional>
#include <string>

#include "engine/assets/asset_types.h"
#include "engine/assets/builtin_resources.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_router.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"
#include "script_api_test.h"

namespace Veltra::Testing {
namespace {

using Engine::Input;
using Engine::MouseButton;
using Engine::RectTransform;
using Engine::SceneObject;
using Engine::Vector2;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr std::string_view kTests = "WidgetTests";

// Screen points of the widgets below: the canvas covers the 1080 x 1920 screen at scale 1.
constexpr Vector2 kOkCentre{540, 1560};
// The slider is 400 wide and centred at x 540, so it spans 340 to 740, and (640 - 340) / 400 =
// 0.75; its maximum of 10 turns that into 7.50.
constexpr Vector2 kSliderAtThreeQuarters{640, 1260};
constexpr Vector2 kScrollCentre{540, 660};

// The script side's number formats (two decimals, invariant culture).
std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}
std::string Text(Vector2 v) { return "(" + Number(v.x) + ", " + Number(v.y) + ")"; }
std::string Text(Engine::Vector3 v) { return "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ")"; }
std::string Text(Engine::Color c) {
  return "RGBA(" + Number(c.r) + ", " + Number(c.g) + ", " + Number(c.b) + ", " + Number(c.a) + ")";
}
std::string Text(const Engine::Rect& r) {
  return "(x:" + Number(r.x) + ", y:" + Number(r.y) + ", width:" + Number(r.width) + ", height:" + Number(r.height) + ")";
}
// Spelled as C# prints a bool. An int or a pointer passed to Text would convert to bool and land
// here, so integer properties have to go through std::to_string.
std::string Text(bool value) { return value ? "True" : "False"; }

// A canvas with a panel (image), a label, a button, a slider with a fill rect and a scroll view
// over taller content, an event router, and a primary camera at (10, 0).
class WidgetsTest : public ScriptApiTest {
 protected:
  // Positions given to Panel are offsets from the canvas centre (540, 960): the button's (0, 600)
  // ends up at (540, 1560), which is kOkCentre. Moving a widget here means changing its screen
  // point above as well.
  void SetUp() override {
    ScriptApiTest::SetUp();
    SceneObject* canvasObject = SceneObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvas = canvasObject->AddComponent<Engine::Canvas>();
    panel = Panel("Panel", canvasObject, {0, 0}, {100, 100})->AddComponent<Engine::Image>();
    label = Panel("Label", canvasObject, {0, -800}, {300, 50})->AddComponent<Engine::Text>();
    SceneObject* okObject = Panel("Ok", canvasObject, {0, 600}, {200, 100});
    okObject->AddComponent<Engine::Image>();
    ok = okObject->AddComponent<Engine::Button>();
    SceneObject* sliderObject = Panel("Slider", canvasObject, {0, 300}, {400, 40});
    sliderObject->AddComponent<Engine::Image>();
    slider = sliderObject->AddComponent<Engine::Slider>();
    slider->SetMaxValue(10);
    Panel("Fill", sliderObject, {0, 0}, {0, 0});
    SceneObject* scrollObject = Panel("Scroll", canvasObject, {0, -300}, {400, 400});
    scrollObject->AddComponent<Engine::Image>();
    scroll = scrollObject->AddComponent<Engine::ScrollRect>();
    // Not handed to the scroll view yet; a test that scrolls has to set it first. At 1200 high in
    // a 400 high view it leaves 800 units of travel.
    content = Panel("Content", scrollObject, {0, 0}, {400, 1200})->GetComponent<RectTransform>();
    SceneObject::Create("Router")->AddComponent<Engine::EventRouter>();
    SceneObject* cameraObject = SceneObject::Create("MainCamera");
    cameraObject->GetTransform().SetPosition({10, 0, 0});
    camera = cameraObject->AddComponent<Engine::Camera>();
    camera->SetPrimary(true);
  }

  static SceneObject* Panel(const std::string& name, SceneObject* parent, Vector2 position, Vector2 size) {
    SceneObject* object = SceneObject::Create(name);
    object->SetParent(parent, false);
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return object;
  }

  // Fed input is seen by the frame that follows. The button keeps its state until it is fed again,
  // so a drag can go on with positions alone.
  void MouseFrame(Vector2 position, bool down) {
    Input::FeedMousePosition(position);
    Input::FeedMouseButton(MouseButton::Left, down);
    Frame();
  }
  // Press and release get a frame each, so that the router sees the button go down and then up at
  // the same point.
  void Click(Vector2 position) {
    MouseFrame(position, true);
    MouseFrame(position, false);
  }
  // Asking also empties the script's record: after "click" has been read, the next answer is
  // "slider 7.50" alone. Each call therefore covers what was heard since the one before.
  std::string Heard() { return Call(kTests, "Heard").As<std::string>(); }

  // Plain pointers into the scene; they own nothing and must not be followed once their object has
  // been destroyed and its frame has ended.
  Engine::Canvas* canvas = nullptr;
  Engine::Image* panel = nullptr;
  Engine::Text* label = nullptr;
  Engine::Button* ok = nullptr;
  Engine::Slider* slider = nullptr;
  Engine::ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  Engine::Camera* camera = nullptr;
};

TEST_F(WidgetsTest, PropertiesWrittenByTheScriptAreTheEnginesAndReadBack) {
  RectTransform* panelRect = panel->GetRectTransform();
  struct RoundTrip {
    const char* property;
    std::string expected;
    // A function rather than a value, because the engine has to be asked after the script has
    // written.
    std::function<std::string()> engineSide;
  };
  // In order: a row may build on the ones before it (the slider's bounds, the scroll view's content).
  const RoundTrip rows[] = {
      {"RectTransform.AnchorMin", "(0.10, 0.20)", [&] { return Text(panelRect->AnchorMin()); }},
      {"RectTransform.AnchorMax", "(0.90, 0.80)", [&] { return Text(panelRect->AnchorMax()); }},
      {"RectTransform.AnchoredPosition", "(12.00, -7.00)", [&] { return Text(panelRect->AnchoredPosition()); }},
      {"RectTransform.SizeDelta", "(300.00, 40.00)", [&] { return Text(panelRect->SizeDelta()); }},
      {"RectTransform.Pivot", "(0.00, 1.00)", [&] { return Text(panelRect->Pivot()); }},
      {"RectTransform.OffsetMin", "(-10.00, -20.00)", [&] { return Text(panelRect->OffsetMin()); }},
      {"RectTransform.SetSizeWithCurrentAnchors", "64.00", [&] { return Number(label->GetRectTransform()->GetRect().height); }},
      {"Canvas.SortingOrder", "7", [&] { return std::to_string(canvas->SortingOrder()); }},
      {"Canvas.Camera", "MainCamera False", [&] { return canvas->Camera()->Owner().Name() + " " + Text(canvas->IsOverlay()); }},
      {"Graphic.Color", "RGBA(1.00, 0.50, 0.25, 0.50)", [&] { return Text(panel->GetColor()); }},
      {"Graphic.RaycastTarget", "False", [&] { return Text(panel->RaycastTarget()); }},
      {"Image.SpriteName", "Common/ButtonOk", [&] { return panel->Sprite(); }},
      {"Image.Filled", "True", [&] { return Text(panel->Filled()); }},
      {"Image.FillAmount", "1.00", [&] { return Number(panel->FillAmount()); }},
      {"Text.Value", "Héllo <color=#FF0000>wörld</color> 你好", [&] { return label->GetText(); }},
      {"Text.FontSize", "32", [&] { return std::to_string(label->FontSize()); }},
      {"Text.RichText", "False", [&] { return Text(label->RichText()); }},
      {"Text.Alignment", "8", [&] { return std::to_string(static_cast<int>(label->Alignment())); }},
      {"Button.Interactable", "False", [&] { return Text(ok->Interactable()); }},
      {"Slider.Bounds", "5.00", [&] { return Number(slider->Value()); }},
      {"Slider.NormalizedValue", "0.75", [&] { return Number(slider->NormalizedValue()); }},
      {"Slider.WholeNumbers", "3.00", [&] { return Number(slider->Value()); }},
      {"Slider.Interactable", "False", [&] { return Text(slider->Interactable()); }},
      {"Slider.FillRect", "Fill", [&] { return slider->FillRect()->Owner().Name(); }},
      {"ScrollRect.Content", "Content", [&] { return scroll->Content()->Owner().Name(); }},
      {"ScrollRect.VerticalNormalizedPosition", "(0.00, 0.25)", [&] { return Text(scroll->NormalizedPosition()); }},
      {"ScrollRect.Horizontal", "False", [&] { return Text(scroll->Horizontal()); }},
      {"ScrollRect.Movement", "1", [&] { return std::to_string(static_cast<int>(scroll->Movement())); }},
      {"Camera.OrthographicSize", "7.50", [&] { return Number(camera->OrthographicSize()); }},
  };
  for (const RoundTrip& row : rows) {
    SCOPED_TRACE(row.property);
    // Write returns the script's own reading of the property; the next line asks the engine, so a
    // value kept only on the script side would fail there.
    EXPECT_EQ(Call(kTests, "Write", row.property).As<std::string>(), row.expected);
    EXPECT_EQ(row.engineSide(), row.expected);
  }
  // The table writes 8 as an alignment and it is accepted; 9 is the next value up and raises in
  // the script.
  EXPECT_EQ(RaisedBy(kTests, "AlignLabel", 9), "System.ArgumentOutOfRangeException: 9 is no TextAnchor");
}

TEST_F(WidgetsTest, ScriptListenersHearRoutedPointerEventsAndEngineChanges) {
  scroll->SetContent(content);
  Call(kTests, "ListenToAll");

  Click(kOkCentre);
  EXPECT_EQ(Heard(), "click");
  // Press and release at one point change the value once, so a single event is expected: 0.75 of
  // 10 is 7.50.
  Click(kSliderAtThreeQuarters);
  EXPECT_EQ(Heard(), "slider 7.50");
  slider->SetValue(2);
  EXPECT_EQ(Heard(), "slider 2.00");
  Call(kTests, "MoveSlider", 4.0f);  // the listener runs inside the script's own call
  EXPECT_EQ(Heard(), "slider 4.00");

  // The drag starts at y 660 and goes to 700 and then 760 with the button held, 100 units in all.
  MouseFrame(kScrollCentre, true);
  for (const float y : {700.0f, 760.0f}) {
    Input::FeedMousePosition({kScrollCentre.x, y});
    Frame();
  }
  MouseFrame({kScrollCentre.x, 760}, false);
  // Entries are joined by "; ", so after the split each one but the first begins with a space. The
  // check of the last entry relies on that and thereby needs at least two scroll events.
  const std::vector<std::string> scrolled = Split(Heard(), ';');
  ASSERT_FALSE(scrolled.empty());
  EXPECT_THAT(scrolled.front(), StartsWith("scroll "));
  EXPECT_EQ(scrolled.back(), " scroll " + Text(scroll->NormalizedPosition()));
  // Content starts centred, with 400 of its 800 units of travel on either side, which is a
  // position of 0.5.
  EXPECT_NE(scroll->NormalizedPosition().y, 0.5f);  // the drag moved the content
}

TEST_F(WidgetsTest, AScriptRemovesItsOwnListenersAndNeverTheEngines) {
  int engineClicks = 0;
  // The lambda writes to a local, so the button must not be clicked after the test body ends.
  const int engineListener = ok->AddClickListener([&] { ++engineClicks; });
  Call(kTests, "AddTwoRemoveOne", engineListener);
  Click(kOkCentre);
  EXPECT_EQ(Heard(), "second");
  // The script was given the engine's listener id, yet that listener still ran.
  EXPECT_EQ(engineClicks, 1);

  Call(kTests, "RemoveAllClickListeners");
  Click(kOkCentre);
  EXPECT_EQ(Heard(), "");
  // Clearing from the script took away the script's remaining listener only; the engine's counts
  // on from 1 to 2.
  EXPECT_EQ(engineClicks, 2);
}

TEST_F(WidgetsTest, ListenersOfAnUnloadedDomainComeOffTheirWidgets) {
  int engineClicks = 0;
  ok->AddClickListener([&] { ++engineClicks; });
  Call(kTests, "ListenToAll");
  // A second Initialize replaces the script domain, and with it the listeners that ListenToAll
  // registered from the old one.
  const std::exception_ptr reloaded = RunToEnd(Mgr::ILR->Initialize());
  ASSERT_EQ(reloaded, nullptr) << Describe(reloaded);

  LogCapture log;
  Click(kOkCentre);
  // The slider had a script listener too; one left behind would call into the unloaded domain.
  slider->SetValue(4);
  EXPECT_EQ(engineClicks, 1);
  EXPECT_THAT(log.Errors(), ::testing::IsEmpty());
}

TEST_F(WidgetsTest, AListenerThatThrowsIsLoggedAndTheEventGoesOn) {
  LogCapture log;
  // The failing listener is attached first, so the script's second one and the engine's, added
  // after it, both show whether the event goes on.
  Call(kTests, "ThrowOnClickThenListen");
  int engineClicks = 0;
  ok->AddClickListener([&] { ++engineClicks; });

  Click(kOkCentre);
  EXPECT_EQ(Heard(), "after the failure");
  EXPECT_EQ(engineClicks, 1);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_THAT(log.Errors()[0], StartsWith("Engine.Button click listener threw: "));
  EXPECT_THAT(log.Errors()[0], HasSubstr("the click handler failed"));

  Click(kOkCentre);
  EXPECT_EQ(Heard(), "after the failure");
  EXPECT_EQ(engineClicks, 2);
}

TEST_F(WidgetsTest, DestroyedComponentsRaiseAndAButtonMayDestroyItselfOnClick) {
  // The script has to take its references while both components still exist.
  Call(kTests, "Hold");
  SceneObject::Destroy(&label->Owner());
  SceneObject::Destroy(&ok->Owner());
  // Compared with null, both already count as gone before the frame ends, while their memory is
  // still there.
  EXPECT_EQ(Call(kTests, "HeldState").As<std::string>(), "text null True, button null True");
  Frame();  // the end of the frame releases their memory
  Frame();
  const struct {
    const char* use;
    const char* scriptClass;
  } uses[] = {{"UseText", "Engine.Text"}, {"ListenToHeldButton", "Engine.Button"}, {"FillWithHeldLabel", "Engine.RectTransform"}};
  for (const auto& use : uses) {
    SCOPED_TRACE(use.use);
    EXPECT_EQ(RaisedBy(kTests, use.use), std::string("System.InvalidOperationException: the ") + use.scriptClass +
                                             " has been destroyed, but a script still uses it; test it against null before using it");
  }
}

TEST_F(WidgetsTest, AButtonWhoseListenerDestroysItGoesQuietly) {
  // The Ref turns false when the button is destroyed; the plain pointer ok would still look valid.
  const Engine::Ref<Engine::Button> button(ok);
  Call(kTests, "DestroyOnClick");
  Click(kOkCentre);
  EXPECT_EQ(Heard(), "destroying");
  EXPECT_FALSE(button);
  Click(kOkCentre);
  EXPECT_EQ(Heard(), "");
}

TEST_F(WidgetsTest, ImagesShowSpriteAssetsAndAtlasSprites) {
  Engine::Testing::WriteFile(PackageDir() / "Resources" / "Ok.sprite", R"({"atlas": "Common", "rect": [0, 0, 8, 8]})");
  Engine::Testing::WriteFile(PackageDir() / "Resources" / "Common.spriteatlas",
                             R"({"tag": "Common", "sprites": [{"name": "ButtonOk", "rect": [0, 0, 8, 8]}]})");
  auto* sprite = Engine::BuiltinResources::Load<Engine::Sprite>("Ok");
  auto* atlas = Engine::BuiltinResources::Load<Engine::SpriteAtlas>("Common");
  ASSERT_TRUE(sprite && atlas);
  // The first name joins the atlas given in Ok.sprite with the asset's own name, the second the
  // atlas with its entry. A name the atlas lacks gives an error text, and the last answer is the
  // empty sprite name.
  EXPECT_EQ(Call(kTests, "ShowSprites", ScriptOf(panel), ScriptOf(sprite), ScriptOf(atlas)).As<std::string>(),
            "Common/Ok, Common/ButtonOk, the sprite atlas 'Common' has no sprite 'Missing', ''");
  EXPECT_EQ(panel->Sprite(), "");
}

TEST_F(WidgetsTest, MovingAUiObjectUnderAnotherKeepsItOnScreen) {
  // Its centre is at x 540 + 100 = 640, so at 100 wide it reaches from 590 to 690. The group's
  // centre is at 340, so under the group the same place is 640 - 340 = 300 from the parent, the
  // (300.00, 0.00) expected below.
  SceneObject* moved = Panel("Moved", &canvas->Owner(), {100, 0}, {100, 100});
  SceneObject* group = Panel("Group", &canvas->Owner(), {-200, 0}, {50, 50});
  const std::string corners = "(590.00, 910.00, 0.00) (690.00, 1010.00, 0.00)";
  EXPECT_EQ(Call(kTests, "Reparent", "Moved", "Group").As<std::string>(), corners + " / " + corners + " at (300.00, 0.00)");
  EXPECT_EQ(moved->Parent(), group);
}

TEST_F(WidgetsTest, TheMainCameraConvertsBetweenScreenAndWorld) {
  // A primary camera that is disabled doesn't count as the main camera.
  camera->SetEnabled(false);
  EXPECT_EQ(Call(kTests, "MainCamera").As<std::string>(), "none");
  camera->SetEnabled(true);
  camera->SetOrthographicSize(4);  // a view whose numbers print alike in both languages
  const Engine::Vector3 screen = camera->WorldToScreenPoint({11, 1, 0});
  // The screen point is the engine's answer, while (11.00, 1.00, 0.00) is written out: converting
  // back from the screen must give the world point it came from.
  EXPECT_EQ(Call(kTests, "MainCamera").As<std::string>(),
            "MainCamera 4.00 " + Text(camera->WorldView()) + " " + Text(screen) + " (11.00, 1.00, 0.00) " +
                Text(camera->ViewportToWorldPoint({1, 1, 0})));
}

TEST_F(WidgetsTest, ScriptsReadTheFramesPointerState) {
  Input::FeedMousePosition(kOkCentre);
  Input::FeedMouseButton(MouseButton::Left, true);
  // The id is 3 although there is one touch, so an id can't pass for an index. The point (10, 20)
  // lies left of all the widgets and so is not over UI.
  Input::FeedTouchDown(3, {10, 20});
  Frame();
  EXPECT_EQ(Call(kTests, "PointerState").As<std::string>(),
            "mouse (540.00, 1560.00) present True held True down True up False right False over UI True; touches 1: "
            "3 Began (10.00, 20.00) (0.00, 0.00) over UI False");

  // The next frame reports the release as up and no longer held. The touch's last pair is its
  // movement since the frame before: (15, 25) - (10, 20) = (5, 5).
  Input::FeedMouseButton(MouseButton::Left, false);
  Input::FeedTouchMove(3, {15, 25});
  Frame();
  EXPECT_EQ(Call(kTests, "PointerState").As<std::string>(),
            "mouse (540.00, 1560.00) present True held False down False up True right False over UI True; touches 1: "
            "3 Moved (15.00, 25.00) (5.00, 5.00) over UI False");

  EXPECT_EQ(RaisedBy(kTests, "AskForMouseButton", 3),
            "System.ArgumentOutOfRangeException: mouse button 3 is not 0 (left), 1 (right) or 2 (middle)");
  // The argument is a position in the list of touches: with one touch only 0 is valid, whatever
  // its id.
  EXPECT_EQ(RaisedBy(kTests, "AskForTouch", 1), "System.ArgumentOutOfRangeException: touch 1 of 1");
}

}  // namespace
}  // namespace Veltra::Testing
