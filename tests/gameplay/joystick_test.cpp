// The joysticks driven by fed mouse input through the event router, frame by frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/serialize/object_tree.h"
#include "engine/ui/registry.h"
#include "engine/ui/widgets.h"
#include "gameplay/joystick.h"
#include "gameplay/registration.h"
#include "ui/extension_methods.h"
#include "ui_test_support.h"

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;

// Feeds mouse frames through the event router to two kinds of joystick and checks where ring and
// knob end up and what the callbacks report. Each fixture builds its parts on the canvas, makes
// the callbacks append to lists, and steps one frame so that radius and rest place are taken
// before input arrives. A press may move the ring, a later frame at another position starts the
// drag, and the release ends it, so the order of frames matters in each test. World positions on
// this canvas equal screen pixels, which lets the helpers drop z and compare the two directly.
Vector2 XY(Vector3 v) { return {v.x, v.y}; }
Vector2 WorldXY(const SceneObject& object) { return XY(object.GetTransform().Position()); }

// A screen-wide touch area carrying the joystick, a 200-wide ring at screen (500, 500) with a knob
// and an arrow in it.
class JoystickTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The area is as large as the 1000 x 2000 screen, so a press anywhere off the knob reaches the
    // joystick. The canvas origin is the screen centre (500, 1000), which puts the ring's (0,
    // -500) at screen (500, 500).
    area = MakeImage("Joystick", canvasObject, {0, 0}, {1000, 2000});
    ring = MakePanel("Bg", area, {0, -500}, {200, 200});
    knob = MakeImage("Touch", ring, {0, 0}, {40, 40});
    arrow = MakePanel("Dir", ring, {0, 0}, {10, 50});
    stick = area->AddComponent<JoystickComponent>();
    stick->rectJoyBg = ring->GetComponent<RectTransform>();
    stick->rectJoyTouch = knob->GetComponent<RectTransform>();
    stick->rectJoyTouchDir = arrow;
    stick->onDragState = [this](bool dragging) { events.push_back(dragging ? "drag on" : "drag off"); };
    // Besides storing the move, the handler checks the frame time of every report, so each test
    // that drags covers that argument too.
    stick->onMove = [this](Vector2 move, float deltaTime) {
      moves.push_back(move);
      EXPECT_FLOAT_EQ(deltaTime, kFrame);
    };
    // The parts are assigned above, after AddComponent, and this first frame lets the component
    // measure them. Stepping before the assignments would leave it without a ring or knob to read.
    player->Step(kFrame);
  }

  // Presses at `from`, drags to `to` and lets a frame pass for the movement report.
  void PressAndDrag(Vector2 from, Vector2 to) {
    // The press gets a frame of its own because it places the ring. The drag offset is then
    // measured from that new centre when the mouse moves in the next frame.
    MouseButtonFrame(from, true);
    MouseFrame(to);
  }

  SceneObject* area = nullptr;
  SceneObject* ring = nullptr;
  SceneObject* knob = nullptr;
  SceneObject* arrow = nullptr;
  JoystickComponent* stick = nullptr;
  std::vector<std::string> events;
  std::vector<Vector2> moves;
};

TEST_F(JoystickTest, BeforeItsFirstFrameItTakesItsRadiusAndRestPlaceAndHidesTheArrow) {
  EXPECT_FLOAT_EQ(stick->mRadius, 60);
  ExpectNear(stick->initPostion, {0, -500});
  EXPECT_FALSE(ExtensionMethods::IsVisible(*arrow));
}

// Two scales are at work here. TouchedAxis divides the knob offset by the radius of 60, while the
// reported move is already at full length for an offset of 55.
TEST_F(JoystickTest, TheKnobOffsetGivesAGradedMoveThatReachesFullLengthBeforeTheRim) {
  PressAndDrag({300, 400}, {330, 400});
  ExpectNear(WorldXY(*ring), {300, 400});  // the ring came under the finger
  EXPECT_THAT(events, ElementsAre("drag on"));
  EXPECT_TRUE(ExtensionMethods::IsVisible(*arrow));
  // The finger is 30 units right of the ring, and 30 / 60 gives 0.5. The move for the same offset
  // is 0.6, as 30 / 50 would give.
  ExpectNear(stick->TouchedAxis(), {0.5f, 0});
  ASSERT_FALSE(moves.empty());
  ExpectNear(moves.back(), {0.6f, 0});
  // The arrow points along its local up axis, so turning that axis by its rotation must give the
  // drag direction, here to the right.
  ExpectNear(XY(arrow->GetTransform().Rotation() * Vector3{0, 1, 0}), {1, 0});

  MouseFrame({355, 400});
  ExpectNear(stick->TouchedAxis(), {55.0f / 60, 0});
  ExpectNear(moves.back(), {1, 0});

  // The offset is (0, 100), which is cut to the radius and leaves the knob at (0, 60).
  MouseFrame({300, 500});  // beyond the rim: the knob stays on it
  ExpectNear(stick->touchedAxis, {0, 60});
  ExpectNear(stick->rectJoyTouch->AnchoredPosition(), {0, 60});
  ExpectNear(stick->TouchedAxisNormailzed(), {0, 1});

  // No input is fed in the next step, so the one extra move can only come from the button still
  // being held.
  const size_t reported = moves.size();
  player->Step(kFrame);
  EXPECT_EQ(moves.size(), reported + 1) << "reported every frame while held, moving or not";

  // The release frame itself reports no move either, since the count checked below is still the
  // one from before it.
  MouseButtonFrame({300, 500}, false);
  EXPECT_THAT(events, ElementsAre("drag on", "drag off"));
  ExpectNear(WorldXY(*ring), {500, 500});
  ExpectNear(stick->rectJoyTouch->AnchoredPosition(), {0, 0});
  ExpectNear(stick->touchedAxis, {0, 0});
  EXPECT_FALSE(ExtensionMethods::IsVisible(*arrow));
  player->Step(kFrame);
  EXPECT_EQ(moves.size(), reported + 1) << "nothing once released";
}

// The same 30 unit drag gives 0.6 in graded mode. Here the length is dropped and the move is a
// unit vector.
TEST_F(JoystickTest, ConstantSpeedReportsTheDirectionOnly) {
  stick->IsConstantSpeed = true;
  PressAndDrag({300, 400}, {330, 400});
  ExpectNear(moves.back(), {1, 0});
}

TEST_F(JoystickTest, AFollowingRingKeepsTheFingerAtMostAHundredUnitsAway) {
  stick->IsFollowMouse = true;
  // The finger ends 150 units from the ring's centre, 50 more than allowed, so the ring follows by
  // 50 to x = 550. The knob offset is still cut to 60.
  PressAndDrag({500, 500}, {650, 500});
  ExpectNear(WorldXY(*ring), {550, 500});
  ExpectNear(stick->touchedAxis, {60, 0});
  // From 550 to 640 is 90 units, within the limit, so the ring does not move back or recentre.
  MouseFrame({640, 500});
  ExpectNear(WorldXY(*ring), {550, 500});
}

TEST_F(JoystickTest, AFixedRingAndAPressOnAChildLeaveTheRingWhereItIs) {
  stick->IsFixedPostion = true;
  MouseButtonFrame({300, 400}, true);
  ExpectNear(WorldXY(*ring), {500, 500});
  MouseButtonFrame({300, 400}, false);

  stick->IsFixedPostion = false;
  // The knob covers 480 to 520 on both axes at rest, so (505, 505) hits it and the area behind
  // does not get the press. The fixed flag is off again, which leaves the hit as the only reason
  // for the ring to stay.
  MouseButtonFrame({505, 505}, true);  // on the knob, which catches the press
  ExpectNear(WorldXY(*ring), {500, 500});
  MouseButtonFrame({505, 505}, false);
  EXPECT_TRUE(events.empty());
}

// Moving the ring belongs to the press and the drag state to the drag. A tap therefore shows the
// first without the second, and the release must undo it although no drag ever ended.
TEST_F(JoystickTest, APressWithoutADragMovesTheRingAndPutsItBackSilently) {
  MouseButtonFrame({200, 300}, true);
  ExpectNear(WorldXY(*ring), {200, 300});
  MouseButtonFrame({200, 300}, false);
  ExpectNear(WorldXY(*ring), {500, 500});
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(moves.empty());
}

TEST_F(JoystickTest, AJoystickFromATemplateDocumentFindsItsPartsByPath) {
  // The document names its component types as strings, so both sets must be registered before it
  // is parsed and built.
  RegisterGameplayComponents();
  RegisterUiComponents();
  area->SetActive(false);  // the hand-built one steps aside
  BuildObjectTree(ParseObjectRecord(nlohmann::json::parse(R"({ "name": "Stick",
      "components": [ { "type": "RectTransform", "fields": { "sizeDelta": [1000, 2000] } }, { "type": "Image" },
        { "type": "JoystickComponent", "fields": { "rectJoyBg": "Bg", "rectJoyTouch": "Bg/Touch", "rectJoyTouchDir": "Bg/Dir",
                                                   "IsConstantSpeed": true } } ],
      "children": [ { "name": "Bg", "components": [ { "type": "RectTransform", "fields": { "sizeDelta": [200, 200] } } ],
        "children": [ { "name": "Touch", "components": [ { "type": "RectTransform", "fields": { "sizeDelta": [40, 40] } } ] },
                      { "name": "Dir", "components": [ { "type": "RectTransform" } ] } ] } ] })"),
                                    "stick"),
                  SceneManager::ActiveScene(), canvasObject, "stick");
  // The three part fields hold paths relative to the object that carries the joystick, such as
  // "Bg/Touch". The parts are children built from the same document, so the references can only be
  // resolved once the whole tree exists.
  auto* built = canvasObject->FindDescendant("Stick")->GetComponent<JoystickComponent>();
  ASSERT_NE(built, nullptr);
  std::vector<Vector2> reported;
  built->onMove = [&reported](Vector2 move, float) { reported.push_back(move); };
  // The built joystick needs its own first frame, since the one in SetUp ran before it existed.
  player->Step(kFrame);
  EXPECT_FLOAT_EQ(built->mRadius, 60);
  PressAndDrag({300, 400}, {330, 400});
  ASSERT_FALSE(reported.empty());
  // A unit move for a 30 unit drag shows that IsConstantSpeed came through from the document,
  // while the knob offset stays at 30.
  ExpectNear(reported.back(), {1, 0});
  ExpectNear(built->rectJoyTouch->AnchoredPosition(), {30, 0});
}

// A scroll view whose content is a 40-wide knob in a 200-wide ring.
class JoystickScrollTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ringObject = MakeImage("Scroll", canvasObject, {0, -500}, {200, 200});
    knob = MakePanel("Knob", ringObject, {0, 0}, {40, 40});
    stick = ringObject->AddComponent<JoystickScroll>();
    // The scroll view moves its content, so the knob is handed over as content before the first
    // frame.
    stick->SetContent(knob->GetComponent<RectTransform>());
    stick->onDragState = [this](bool dragging) { events.push_back(dragging ? "drag on" : "drag off"); };
    player->Step(kFrame);
  }

  SceneObject* ringObject = nullptr;
  SceneObject* knob = nullptr;
  JoystickScroll* stick = nullptr;
  std::vector<std::string> events;
};

TEST_F(JoystickScrollTest, TheKnobStaysWithinHalfTheWidthAndPosIsItsDirection) {
  // The limit is half of the ring's width of 200. The knob's own size is not subtracted.
  EXPECT_FLOAT_EQ(stick->mRadius, 100);
  ExpectNear(stick->InitPostion, {0, -500});
  ExpectNear(stick->pos(), {0, 0});
  // The capture starts before the press because the component logs one error-level message when a
  // drag starts and one when it stops, and both are expected at the end.
  LogCapture log;
  MouseButtonFrame({500, 500}, true);
  MouseFrame({530, 540});
  EXPECT_THAT(events, ElementsAre("drag on"));
  ExpectNear(knob->GetComponent<RectTransform>()->AnchoredPosition(), {30, 40});
  // The offset (30, 40) has length 50, so its direction is (0.6, 0.8). Unlike the move of the
  // other joystick, this value does not grow with the distance.
  ExpectNear(stick->pos(), {0.6f, 0.8f});

  // The offset (300, 400) has length 500 and is cut to 100, which puts the knob near (60, 80) with
  // its direction unchanged.
  MouseFrame({800, 900});
  const Vector2 knobAt = knob->GetComponent<RectTransform>()->AnchoredPosition();
  EXPECT_NEAR(knobAt.Magnitude(), 100, 1e-3f);
  ExpectNear(stick->pos(), Vector2{300, 400}.Normalized());

  MouseButtonFrame({800, 900}, false);
  EXPECT_THAT(events, ElementsAre("drag on", "drag off"));
  ExpectNear(stick->pos(), {0, 0});
  EXPECT_THAT(log.Errors(), ElementsAre("开始移动", "停止移动"));
}

TEST_F(JoystickScrollTest, APressOutsideTheUiMovesTheStickThere) {
  // With its raycast target off the ring no longer counts as UI under the pointer. The press then
  // moves the whole stick object to that point, not just the knob.
  ringObject->GetComponent<Image>()->SetRaycastTarget(false);
  MouseButtonFrame({100, 200}, true);
  ExpectNear(WorldXY(*ringObject), {100, 200});
}

}  // namespace
}  // namespace Engine::Testing
