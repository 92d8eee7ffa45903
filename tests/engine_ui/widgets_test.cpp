// Slider, Button, ScrollRect and Text, driven through their setters and through injected input.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/serialize/object_tree.h"
#include "engine/ui/registry.h"
#include "engine/ui/widgets.h"
#include "ui_test_support.h"

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The middle of the 1000 x 2000 screen, where a panel at {0, 0} under the canvas has its centre.
constexpr Vector2 kCentre{500, 1000};

class WidgetTest : public UiTest {};

struct SliderCase {
  const char* name;
  float min, max;
  bool whole;
  float set, expected;
};

TEST_F(WidgetTest, SliderClampsRoundsAndReportsChanges) {
  const SliderCase cases[] = {
      {"inside", 0, 10, false, 2.5f, 2.5f},
      {"above", 0, 10, false, 12, 10},
      {"below", -2, 10, false, -3, -2},
      {"whole numbers round", 0, 10, true, 2.5f, 3},
      {"whole numbers round down", 0, 10, true, 7.4f, 7},
      {"reversed bounds", 10, 0, false, 12, 10},
      {"whole numbers then clamp", 0, 10, true, 10.4f, 10},
  };
  // A new row needs an expected value that differs from what its slider holds before SetValue,
  // because an unchanged value notifies nobody and the listener must hear exactly one.
  for (const SliderCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* slider = SceneObject::Create("Slider")->AddComponent<Slider>();
    slider->SetMinValue(c.min);
    slider->SetMaxValue(c.max);
    slider->SetWholeNumbers(c.whole);
    std::vector<float> heard;
    // Added after the bounds are set, so that only the SetValue calls below are recorded.
    slider->AddValueChangedListener([&](float value) { heard.push_back(value); });
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->Value(), c.expected);
    EXPECT_THAT(heard, ElementsAre(c.expected));
    // In the "above" row, 12 clamps to 10 again, which the slider already holds, so nothing is
    // reported.
    slider->SetValue(c.set);  // unchanged: no second notification
    EXPECT_EQ(heard.size(), 1u);
  }
}

TEST_F(WidgetTest, SliderBoundsChangesReclampAndTheFillFollows) {
  SceneObject* track = MakePanel("Track", canvasObject, {0, 0}, {200, 20});
  // The zero size delta leaves the fill's width to its anchors alone.
  SceneObject* fill = MakePanel("Fill", track, {0, 0}, {0, 0});
  auto* slider = track->AddComponent<Slider>();
  slider->SetFillRect(fill->GetComponent<RectTransform>());
  slider->SetMaxValue(4);
  std::vector<float> heard;
  const int id = slider->AddValueChangedListener([&](float value) { heard.push_back(value); });
  slider->SetValue(3);
  // 3 in the range 0..4 is 0.75, so the fill's right anchor sits at three quarters of the
  // 200-pixel track, giving a width of 150.
  ExpectNear(fill->GetComponent<RectTransform>()->AnchorMax(), {0.75f, 1});
  EXPECT_NEAR(fill->GetComponent<RectTransform>()->GetRect().width, 150, 1e-3f);

  // Lowering the maximum below the current 3 pulls the value down to 2, and listeners hear of it
  // as of any other change.
  slider->SetMaxValue(2);
  EXPECT_FLOAT_EQ(slider->Value(), 2);
  EXPECT_FLOAT_EQ(slider->NormalizedValue(), 1);
  slider->SetValueWithoutNotify(1);
  slider->RemoveValueChangedListener(id);
  slider->SetValue(0);
  // The 1 was set without notifying and the 0 came after the listener was removed, so neither is
  // heard.
  EXPECT_THAT(heard, ElementsAre(3, 2));
  EXPECT_FLOAT_EQ(slider->Value(), 0);
}

TEST_F(WidgetTest, PressingAndDraggingASliderSetsItsValue) {
  // The track spans screen x 400..600.
  SceneObject* track = MakeImage("Track", canvasObject, {0, 0}, {200, 20});
  auto* slider = track->AddComponent<Slider>();
  slider->SetMaxValue(10);
  slider->SetWholeNumbers(true);
  // x 450 is 50 pixels into the 200-pixel track: a quarter of 10 is 2.5.
  MouseButtonFrame({450, 1000}, true);
  EXPECT_FLOAT_EQ(slider->Value(), 3);  // 2.5 rounds up
  // 180 of 200 pixels is 0.9, which gives 9.
  MouseFrame({580, 1000});
  EXPECT_FLOAT_EQ(slider->Value(), 9);
  // The pointer has left the track, yet the slider goes on following the drag that began on it.
  MouseFrame({700, 1000});  // past the end
  EXPECT_FLOAT_EQ(slider->Value(), 10);
}

TEST_F(WidgetTest, ButtonClicksThroughInjectedInputOnlyWhileInteractable) {
  SceneObject* object = MakeImage("Button", canvasObject, {0, 0}, {100, 100});
  MakeImage("Label", object, {0, 0}, {80, 40});  // a label on top bubbles its press to the button
  auto* button = object->AddComponent<Button>();
  int clicks = 0;
  button->AddClickListener([&] { ++clicks; });
  // The press alone must not click; the click comes with the release.
  MouseButtonFrame(kCentre, true);
  EXPECT_EQ(clicks, 0);
  MouseButtonFrame(kCentre, false);
  EXPECT_EQ(clicks, 1);
  // The label is what the pointer hits, but the selection goes to the button that handles the
  // press.
  EXPECT_EQ(router->Selected(), object);

  // A touch that goes down and up on the same spot has to click just as the mouse does.
  Input::FeedTouchDown(0, kCentre);
  player->Step(kFrame);
  Input::FeedTouchUp(0, kCentre);
  player->Step(kFrame);
  EXPECT_EQ(clicks, 2);

  button->SetInteractable(false);
  // The same press and release as before, so only the interactable flag can keep the count at 2.
  MouseButtonFrame(kCentre, true);
  MouseButtonFrame(kCentre, false);
  EXPECT_EQ(clicks, 2);
}

class ScrollTest : public UiTest {
 protected:
  // A 200 x 200 viewport (screen 400..600, 900..1100) showing a 600 x 1000 content whose
  // bottom-left corner starts at the viewport's.
  void SetUp() override {
    UiTest::SetUp();
    viewportObject = MakeImage("Viewport", canvasObject, {0, 0}, {200, 200});
    contentObject = MakePanel("Content", viewportObject, {0, 0}, {600, 1000});
    content = contentObject->GetComponent<RectTransform>();
    // With anchors and pivot all at the bottom-left corner, the anchored position is simply the
    // offset of the content's corner from the viewport's, and the scroll tests can read it
    // directly. As both anchors coincide, the size stays 600 x 1000.
    content->SetAnchorMin({0, 0});
    content->SetAnchorMax({0, 0});
    content->SetPivot({0, 0});
    scroll = viewportObject->AddComponent<ScrollRect>();
    scroll->SetContent(content);
  }

  SceneObject* viewportObject = nullptr;
  SceneObject* contentObject = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
};

TEST_F(ScrollTest, NormalisedPositionReadsAndPlacesTheContent) {
  ExpectNear(scroll->NormalizedPosition(), {0, 0});
  // The content exceeds the viewport by 600 - 200 = 400 across and 1000 - 200 = 800 up. Scrolling
  // to {1, 1} therefore shifts it by the whole excess to the left and down, and {0.5, 0.25} below
  // shifts it by 200 each way.
  scroll->SetNormalizedPosition({1, 1});
  ExpectNear(content->AnchoredPosition(), {-400, -800});
  ExpectNear(scroll->NormalizedPosition(), {1, 1});
  scroll->SetNormalizedPosition({0.5f, 0.25f});
  ExpectNear(content->AnchoredPosition(), {-200, -200});
  scroll->SetNormalizedPosition({3, -1});  // clamped
  ExpectNear(scroll->NormalizedPosition(), {1, 0});

  // Content no wider than the viewport cannot scroll that way.
  content->SetSizeDelta({150, 1000});
  // At 150 wide the content is narrower than the 200-pixel viewport, so there is no horizontal
  // range: x stays at 0 and reads back as 0 even when 1 is asked for.
  content->SetAnchoredPosition({0, 0});
  scroll->SetNormalizedPosition({1, 1});
  ExpectNear(content->AnchoredPosition(), {0, -800});
  EXPECT_FLOAT_EQ(scroll->NormalizedPosition().x, 0);
}

TEST_F(ScrollTest, DraggingOverAButtonScrollsWithoutClicking) {
  SceneObject* item = MakeImage("Item", contentObject, {0, 0}, {100, 100});
  auto* itemRect = item->GetComponent<RectTransform>();
  itemRect->SetAnchorMin({0, 0});
  itemRect->SetAnchorMax({0, 0});
  itemRect->SetPivot({0, 0});
  int clicks = 0;
  item->AddComponent<Button>()->AddClickListener([&] { ++clicks; });
  std::vector<Vector2> positions;
  scroll->AddValueChangedListener([&](Vector2 position) { positions.push_back(position); });
  scroll->SetHorizontal(false);

  // The item covers screen 400..500, 900..1000. Dragging down shows more of the content above.
  MouseButtonFrame({450, 950}, true);
  // The pointer goes down 30 pixels here and 20 more in the release frame, which moves the content
  // by -50 in all. Each of the two frames reports one change; the press frame reports none.
  MouseFrame({480, 920});
  MouseButtonFrame({480, 900}, false);
  // The item moved down with the pointer and is still under it at the release, so it is the drag
  // that suppresses the click, not a release elsewhere.
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(scroll->IsDragging());
  ExpectNear(content->AnchoredPosition(), {0, -50});  // horizontal scrolling is off
  ASSERT_EQ(positions.size(), 2u);
  // 50 pixels out of the vertical range of 800 is 0.0625.
  ExpectNear(positions.back(), {0, 50.0f / 800});

  // Dragging back up further than the start holds the content's bottom at the viewport's.
  MouseButtonFrame({450, 900}, true);
  // The content starts this drag at -50, and 80 pixels up would take it to 30; it is held at 0
  // instead.
  MouseFrame({480, 950});
  MouseButtonFrame({480, 980}, false);
  EXPECT_EQ(clicks, 0);
  ExpectNear(content->AnchoredPosition(), {0, 0});
  ExpectNear(scroll->NormalizedPosition(), {0, 0});

  // A press that does not move is still the button's click.
  MouseButtonFrame({450, 950}, true);
  MouseButtonFrame({450, 950}, false);
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, TextMarksItsVerticesDirtyWhenWhatItShowsChanges) {
  auto* text = SceneObject::Create("Label")->AddComponent<Text>();
  int dirty = 0;
  const int id = text->AddVerticesDirtyListener([&] { ++dirty; });
  text->SetText("Hello");
  text->SetText("Hello");  // unchanged
  // One notification for two calls: the second sets the text already shown.
  EXPECT_EQ(dirty, 1);
  text->SetColor({1, 0, 0, 0.5f});
  EXPECT_EQ(dirty, 2);
  text->SetFontSize(20);
  EXPECT_EQ(dirty, 3);
  // The text still changes after this, but the count must stay at 3.
  text->RemoveVerticesDirtyListener(id);
  text->SetText("Bye");
  EXPECT_EQ(dirty, 3);
}

TEST_F(WidgetTest, ATextListenerMayRewriteTheTextWithoutLoopingForever) {
  auto* text = SceneObject::Create("Label")->AddComponent<Text>();
  int calls = 0;
  // Recolours every colour tag, as a theme component does.
  text->AddVerticesDirtyListener([&] {
    ++calls;
    std::string rewritten = text->GetText();
    // Each search starts again from the beginning; the loop ends because the replacement "#0f0"
    // never contains "#fff".
    for (size_t at = rewritten.find("#fff"); at != std::string::npos; at = rewritten.find("#fff")) {
      rewritten.replace(at, 4, "#0f0");
    }
    // The added "!" makes every rewrite differ from the current text. Without it, the rule that
    // unchanged text notifies nobody would end the recursion by itself; with it, a listener that
    // was called again for its own change would never stop.
    text->SetText(rewritten + "!");
  });
  text->SetText("<color=#fff>Hi</color>");
  // One call and a single "!" show that the nested SetText stored its text without calling the
  // listener again.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(text->GetText(), "<color=#0f0>Hi</color>!");
}

TEST_F(WidgetTest, DocumentsBuildLaidOutUiFromPlainComponentNames) {
  // Registered first, so that the type names in the document can be resolved when the tree is
  // built.
  RegisterUiComponents();
  const auto document = nlohmann::json::parse(R"({
    "name": "Hud", "position": [7, 7, 0],
    "components": [ { "type": "RectTransform" }, { "type": "Canvas", "fields": { "sortingOrder": 3 } } ],
    "children": [ { "name": "Bar", "components": [
      { "type": "RectTransform", "fields": { "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                             "sizeDelta": [0, 100] } },
      { "type": "Image", "fields": { "color": [1, 0, 0, 1], "sprite": "bar" } },
      { "type": "Slider", "fields": { "maxValue": 5, "value": 9, "wholeNumbers": true } } ] } ]
  })");
  // Starts capturing before the build, so an error logged for an unknown type or field would show
  // up below.
  LogCapture log;
  BuildObjectTree(ParseObjectRecord(document, "hud"), SceneManager::ActiveScene(), nullptr, "test");
  EXPECT_THAT(log.Errors(), IsEmpty());
  SceneObject* bar = SceneObject::Find("Bar");
  ASSERT_NE(bar, nullptr);
  // A full-width 100-pixel bar along the top of the 1000 x 2000 screen.
  const auto corners = bar->GetComponent<RectTransform>()->WorldCorners();
  // The anchors stretch the bar from the left edge to the right, and the pivot at its top hangs it
  // 100 pixels down from y 2000. The root's position of [7, 7, 0] must not shift it. Corner 0 is
  // the bottom left and corner 2 the top right.
  ExpectNear({corners[0].x, corners[0].y}, {0, 1900});
  ExpectNear({corners[2].x, corners[2].y}, {1000, 2000});
  EXPECT_EQ(bar->GetComponent<Image>()->GetColor(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(bar->GetComponent<Image>()->Sprite(), "bar");
  // The document asks for 9, which is clamped to the maximum of 5.
  EXPECT_FLOAT_EQ(bar->GetComponent<Slider>()->Value(), 5);
  EXPECT_EQ(Canvas::RaycastAll({500, 1950}).front()->Owner().Name(), "Bar");
}

}  // namespace
}  // namespace Engine::Testing
