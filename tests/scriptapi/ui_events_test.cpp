// The shell's UI components from scripts, through the real runtime and the test hot-fix
// (cs/UiTests.cs): pointer events fed to the engine's router reach script delegates with their
// data, outlet tables read from a template, and the follow target, visibility, layers and sprite
// groups seen on the engine side.
//
// The screen is 1080 x 1920 with an overlay canvas whose origin is the screen centre (540, 960).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/serialize/object_tree.h"
#include "script_api_test.h"
#include "ui/event_listener.h"
#include "ui/sprite_color_group.h"
#include "ui/ui_follow_target.h"
#include "ui_test_support.h"

namespace Veltra::Testing {
namespace {

using Engine::SceneObject;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Testing::MakeImage;
using Engine::Testing::MakePanel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr std::string_view kTests = "UiTests";
constexpr Vector2 kCentre{540, 960};
constexpr Vector2 kOutside{100, 100};

class UiEventsTest : public ScriptApiTest {
 protected:
  void SetUp() override {
    ScriptApiTest::SetUp();
    if (HasFatalFailure()) return;
    canvasObject = SceneObject::Create("Canvas");
    canvasObject->AddComponent<Engine::RectTransform>();
    canvasObject->AddComponent<Engine::Canvas>();
    SceneObject::Create("Router")->AddComponent<Engine::EventRouter>();
    MouseAt(kOutside);
  }

  void MouseAt(Vector2 position) {
    Engine::Input::FeedMousePosition(position);
    Frame();
  }
  void MouseButton(Vector2 position, bool down) {
    Engine::Input::FeedMousePosition(position);
    Engine::Input::FeedMouseButton(Engine::MouseButton::Left, down);
    Frame();
  }
  void ClickAt(Vector2 position) {
    MouseButton(position, true);
    MouseButton(position, false);
  }

  // What the script's delegates wrote since the last look.
  std::string Journal() { return Call(kTests, "Journal").As<std::string>(); }

  SceneObject* canvasObject = nullptr;
};

TEST_F(UiEventsTest, EachEventReachesTheScriptsDelegateWithItsData) {
  SceneObject* button = MakeImage("Button", canvasObject, {0, 0}, {200, 200});
  Call(kTests, "WireAll", ScriptOf(button));

  MouseAt(kCentre);
  EXPECT_EQ(Journal(), "enter Button; move 440,860 Up");
  MouseButton(kCentre, true);
  EXPECT_EQ(Journal(), "select Button; down at 540,960 pressed Button; updateSelect");
  MouseButton(kCentre + Vector2{4, 0}, false);
  EXPECT_EQ(Journal(),
            "move 4,0 Right; up at 544,960 moved 4,0; click at 544,960 from 540,960 count 1 pointer -1 Left pressed Button "
            "under Button selected Button dragging False timed True; updateSelect");
  MouseAt(kOutside);
  EXPECT_EQ(Journal(), "exit; updateSelect");
}

TEST_F(UiEventsTest, FieldsReadBackAsTheScriptsDelegatesAndCombine) {
  SceneObject* button = MakeImage("Button", canvasObject, {0, 0}, {200, 200});
  EXPECT_EQ(Call(kTests, "ReadBack", ScriptOf(button)).As<std::string>(),
            "same listener True, via a component True, same delegate True, handlers 2, unset True, found by type True");
  EXPECT_EQ(button->GetComponents<EventListener>().size(), 1u);

  ClickAt(kCentre);
  EXPECT_EQ(Journal(), "first; second");
  Call(kTests, "RemoveFirst", ScriptOf(button));
  ClickAt(kCentre);
  EXPECT_EQ(Journal(), "second");
  Call(kTests, "ClearClick", ScriptOf(button));
  EXPECT_FALSE(EventListener::Get(*button)->onClick);
  ClickAt(kCentre);
  EXPECT_EQ(Journal(), "");
}

TEST_F(UiEventsTest, AThrowingDelegateIsLoggedAndTheDispatchGoesOn) {
  SceneObject* button = MakeImage("Button", canvasObject, {0, 0}, {200, 200});
  SceneObject* other = MakeImage("Other", canvasObject, {0, 400}, {200, 200});
  Call(kTests, "WireThrowing", ScriptOf(button), ScriptOf(other));
  // A component after the listener on the same object gets the same click.
  std::vector<std::string> probed;
  button->AddComponent<Engine::Testing::Probe>(probed, "Button");

  LogCapture log;
  ClickAt(kCentre);
  ClickAt(kCentre);
  EXPECT_EQ(Journal(), "throwing; throwing");
  EXPECT_THAT(probed, ElementsAre("Button.enter", "Button.down", "Button.up", "Button.click", "Button.down", "Button.up", "Button.click"));
  ASSERT_EQ(log.Errors().size(), 2u);
  for (const std::string& error : log.Errors()) {
    EXPECT_THAT(error, StartsWith("EventListener.onClick threw: System.InvalidOperationException: the button is broken"));
  }

  ClickAt(kCentre + Vector2{0, 400});
  EXPECT_EQ(Journal(), "other clicked");
}

TEST_F(UiEventsTest, ADelegateMayClearItsOwnFieldOrDestroyItsObjectWhileItRuns) {
  SceneObject* button = MakeImage("Button", canvasObject, {0, 0}, {200, 200});
  SceneObject* other = MakeImage("Other", canvasObject, {0, 400}, {200, 200});
  Call(kTests, "WireSelfRemoving", ScriptOf(button), ScriptOf(other));

  LogCapture log;
  ClickAt(kCentre);
  EXPECT_EQ(Journal(), "once");
  EXPECT_THAT(log.Errors(), ElementsAre(StartsWith("EventListener.onClick threw: System.InvalidOperationException: thrown after clearing")));
  EXPECT_FALSE(EventListener::Get(*button)->onClick);
  ClickAt(kCentre);
  EXPECT_EQ(Journal(), "");

  const Engine::Ref<SceneObject> doomed(other);
  ClickAt(kCentre + Vector2{0, 400});
  EXPECT_EQ(Journal(), "destroyed True");
  EXPECT_FALSE(doomed);
}

TEST_F(UiEventsTest, ADestroyedListenerRaisesOnUse) {
  SceneObject* button = MakeImage("Button", canvasObject, {0, 0}, {200, 200});
  Call(kTests, "HoldListener", ScriptOf(button));
  SceneObject::Destroy(button);
  Frame();
  EXPECT_THAT(RaisedBy(kTests, "UseHeldListener"),
              StartsWith("System.InvalidOperationException: the EventListener has been destroyed"));
  EXPECT_THAT(RaisedBy(kTests, "GetOnNull"), StartsWith("System.ArgumentNullException"));
}

TEST_F(UiEventsTest, AHandlerOfAnUnloadedScriptIsLoggedAndTheNextScriptWiresAfresh) {
  SceneObject* button = MakeImage("Button", canvasObject, {0, 0}, {200, 200});
  Call(kTests, "ReadBack", ScriptOf(button));
  Tasks::CTask<> reload = Mgr::ILR->Initialize();
  ASSERT_EQ(RunToEnd(reload), nullptr);

  LogCapture log;
  ClickAt(kCentre);
  EXPECT_THAT(log.Errors(), ElementsAre(StartsWith("EventListener.onClick threw: call of a script delegate whose script "
                                                   "domain was unloaded")));
  EXPECT_FALSE(Call(kTests, "ClickSet", ScriptOf(button)).As<bool>());
  EXPECT_EQ(Call(kTests, "ReadBack", ScriptOf(button)).As<std::string>(),
            "same listener True, via a component True, same delegate True, handlers 2, unset True, found by type True");
  ClickAt(kCentre);
  EXPECT_EQ(Journal(), "first; second");
}

TEST_F(UiEventsTest, DragsReachTheScriptAndAClickOutsideADragToo) {
  SceneObject* card = MakeImage("Card", canvasObject, {0, 0}, {200, 200});
  Call(kTests, "WireDrag", ScriptOf(card));

  MouseButton(kCentre, true);
  MouseAt(kCentre + Vector2{30, 0});
  EXPECT_EQ(Journal(), "begin dragging True of Card arg payload; drag 30,0 triggered True");
  MouseButton(kCentre + Vector2{30, 0}, false);
  EXPECT_EQ(Journal(), "drop; end");
  ClickAt(kCentre);
  EXPECT_EQ(Journal(), "click");

  EXPECT_EQ(Call(kTests, "DragState", ScriptOf(card)).As<std::string>(), "arg 7, triggered False, click set True");
  EXPECT_EQ(card->GetComponents<DragEventListener>().size(), 1u);
}

// A panel template with an outlet table: a label's text, a button object, and a path that is not
// in the tree (reported when the tree is built, read as null).
constexpr std::string_view kPanel = R"({ "name": "Panel",
  "components": [ { "type": "UIOutlet", "fields": { "OutletInfos": [
    { "Name": "Title", "ComponentType": "Text", "Object": "Body/Title" },
    { "Name": "Close", "ComponentType": "SceneObject", "Object": "Close" },
    { "Name": "Lost", "Object": "Body/Gone" } ] } } ],
  "children": [
    { "name": "Body", "children": [ { "name": "Title", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] },
    { "name": "Close" } ] })";

TEST_F(UiEventsTest, OutletsOfATemplateAreReadByName) {
  SceneObject* panel = nullptr;
  {
    LogCapture log;
    panel = Engine::BuildObjectTree(Engine::ParseObjectRecord(nlohmann::json::parse(kPanel), "panel"),
                                    Engine::SceneManager::ActiveScene(), nullptr, "panel");
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("Body/Gone")));
  }
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Call(kTests, "Outlets", ScriptOf(panel)).As<std::string>(),
            "Title=Text:Text on Title, Close=SceneObject:Close, Lost=:none");
  EXPECT_EQ(Call(kTests, "CopiedOutletsPointIntoTheCopy", ScriptOf(panel)).As<std::string>(),
            "title in copy True, close in copy True, count 3");

  SceneObject::Destroy(panel->FindDescendant("Close"));
  EXPECT_EQ(Call(kTests, "Outlets", ScriptOf(panel)).As<std::string>(),
            "Title=Text:Text on Title, Close=SceneObject:none, Lost=:none");
}

TEST_F(UiEventsTest, VisibilityAndLayersChangeOnTheEngineSide) {
  SceneObject* box = SceneObject::Create("Box");
  SceneObject* lid = SceneObject::Create("Lid");
  lid->SetParent(box);
  box->GetTransform().SetPosition({3, 0, 0});
  box->GetTransform().SetLocalScale({2, 2, 2});
  box->SetActive(false);

  EXPECT_EQ(Call(kTests, "Visibility", ScriptOf(box)).As<std::string>(), "hidden: visible False, active True");
  EXPECT_TRUE(box->ActiveFlag());
  EXPECT_EQ(box->GetTransform().LocalScale(), (Vector3{0, 0, 0}));
  EXPECT_EQ(box->Layer(), 5);
  EXPECT_EQ(lid->Layer(), 0);

  Call(kTests, "ShowAndLayerAll", ScriptOf(box));
  EXPECT_EQ(box->GetTransform().LocalScale(), (Vector3{1, 1, 1}));
  EXPECT_EQ(box->Layer(), 7);
  EXPECT_EQ(lid->Layer(), 7);
  EXPECT_EQ(box->GetTransform().Position(), (Vector3{0, 0, 0}));

  EXPECT_THAT(RaisedBy(kTests, "HideNull"), StartsWith("System.ArgumentNullException"));
}

TEST_F(UiEventsTest, AScriptSetsTheFollowTargetAndTheCamera) {
  // One world unit is 1920 / (2 x 5) = 192 pixels; the camera looks at the world origin.
  auto* camera = SceneObject::Create("Main Camera")->AddComponent<Engine::Camera>();
  SceneObject* target = SceneObject::Create("Enemy");
  target->GetTransform().SetPosition({1, 2, 0});
  SceneObject* label = MakePanel("HpBar", canvasObject, {0, 0}, {80, 20});
  auto* follow = label->AddComponent<UIFollowTarget>();
  auto anchored = [label] { return label->GetComponent<Engine::RectTransform>()->AnchoredPosition(); };

  EXPECT_EQ(Call(kTests, "Follow", ScriptOf(follow), ScriptOf(target)).As<std::string>(), "target True, offset 0,-1,0");
  EXPECT_EQ(follow->Target.Get(), target);
  Frame();
  Engine::Testing::ExpectNear(anchored(), {192, 192});

  auto* moved = SceneObject::Create("Second Camera")->AddComponent<Engine::Camera>();
  moved->GetTransform().SetPosition({1, 0, 0});
  moved->SetPrimary(true);
  Frame();
  Engine::Testing::ExpectNear(anchored(), {192, 192});  // still the first camera
  Call(kTests, "ResetCamera", ScriptOf(follow));
  Frame();
  Engine::Testing::ExpectNear(anchored(), {0, 192});
  EXPECT_NE(camera, moved);

  Call(kTests, "Unfollow", ScriptOf(follow));
  target->GetTransform().SetPosition({4, 4, 0});
  Frame();
  Engine::Testing::ExpectNear(anchored(), {0, 192});
}

TEST_F(UiEventsTest, SpriteGroupsSwitchAndAnIndexOutsideAListRaisesThere) {
  auto* body = SceneObject::Create("Body")->AddComponent<Engine::SpriteRenderer>();
  auto* hat = SceneObject::Create("Hat")->AddComponent<Engine::SpriteRenderer>();
  auto* group = SceneObject::Create("Skin")->AddComponent<SpriteColorGroup>();
  group->ColorList = {{body, {{"units", "body_red"}, {"units", "body_blue"}}}, {hat, {{"", "hat_red"}}}};

  Call(kTests, "SwitchSprites", ScriptOf(group), 0);
  EXPECT_EQ(body->Sprite(), (Engine::SpriteReference{"units", "body_red"}));
  EXPECT_EQ(hat->Sprite(), (Engine::SpriteReference{"", "hat_red"}));

  EXPECT_EQ(RaisedBy(kTests, "SwitchSprites", ScriptOf(group), 1),
            "System.ArgumentOutOfRangeException: sprite index 1 is outside an entry's sprite list; the entries before it "
            "have switched");
  EXPECT_EQ(body->Sprite(), (Engine::SpriteReference{"units", "body_blue"}));
  EXPECT_EQ(hat->Sprite(), (Engine::SpriteReference{"", "hat_red"}));
}

}  // namespace
}  // namespace Veltra::Testing
