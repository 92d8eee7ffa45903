// Hit-testing order, hit filters, and the pointer event sequences the router delivers. The canvas
// centre is at screen (500, 1000), so a panel at anchored position p is centred on (500, 1000) + p.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "ui_test_support.h"

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Accepts only points within `radius` of the centre of its object's rect.
class CircleFilter : public Component, public IHitTestFilter {
 public:
  explicit CircleFilter(float radius) : m_radius(radius) {}
  // Corners 0 and 2 are diagonal opposites, so their midpoint is the centre. The owner needs a
  // RectTransform, which is used without a null check, and a point exactly on the radius is
  // accepted.
  bool AcceptsHit(Vector2 point) const override {
    const auto corners = Owner().GetComponent<RectTransform>()->WorldCorners();
    const Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    return Vector2::Distance(point, centre) <= m_radius;
  }

 private:
  float m_radius;
};

// It handles selection events but no pointer events, so the journal of a pressed object shows
// nothing except selection changes. The journal is held by reference and has to outlive the
// component.
class Selectable : public Component, public SelectTarget, public DeselectTarget, public UpdateSelectedTarget {
 public:
  explicit Selectable(std::vector<std::string>& journal) : m_journal(journal) {}
  void OnSelect(SelectionEvent&) override { m_journal.push_back(Owner().Name() + ".select"); }
  void OnDeselect(SelectionEvent&) override { m_journal.push_back(Owner().Name() + ".deselect"); }
  void OnUpdateSelected(SelectionEvent&) override { m_journal.push_back(Owner().Name() + ".updateSelected"); }

 private:
  std::vector<std::string>& m_journal;
};

// Keeps the order of the hits, topmost first, so that tests can compare the stacking order by
// name.
std::vector<std::string> Names(const std::vector<Graphic*>& graphics) {
  std::vector<std::string> names;
  for (const Graphic* graphic : graphics) names.push_back(graphic->Owner().Name());
  return names;
}

constexpr Vector2 kCentre{500, 1000};
// This is (-450, -950) from the centre, well clear of the panels here, which reach at most 200
// pixels from it.
constexpr Vector2 kOutside{50, 50};

using RaycastTest = UiTest;

TEST_F(RaycastTest, LaterSiblingsAndChildrenAreOnTopAndHigherCanvasesAboveAll) {
  SceneObject* back = MakeImage("Back", canvasObject, {0, 0}, {400, 400});
  MakeImage("BackChild", back, {0, 0}, {100, 100});
  MakeImage("Front", canvasObject, {0, 0}, {200, 200});
  // "Front" comes after "Back" among the siblings, so it covers Back's whole subtree, including
  // the child.
  EXPECT_THAT(Names(Canvas::RaycastAll(kCentre)), ElementsAre("Front", "BackChild", "Back"));
  // At 150 pixels from the centre only "Back" is left: it reaches 200, "Front" 100 and the child
  // 50.
  EXPECT_THAT(Names(Canvas::RaycastAll(kCentre + Vector2{150, 0})), ElementsAre("Back"));
  EXPECT_THAT(Canvas::RaycastAll(kOutside), IsEmpty());

  SceneObject* popupCanvas = SceneObject::Create("Popup");
  popupCanvas->AddComponent<RectTransform>();
  auto* popup = popupCanvas->AddComponent<Canvas>();
  MakeImage("PopupImage", popupCanvas, {0, 0}, {50, 50});
  // The sorting order outweighs creation order: although its canvas was made last, the popup image
  // drops to the bottom.
  popup->SetSortingOrder(-1);
  EXPECT_EQ(Names(Canvas::RaycastAll(kCentre)).back(), "PopupImage");
  popup->SetSortingOrder(5);
  EXPECT_EQ(Names(Canvas::RaycastAll(kCentre)).front(), "PopupImage");
  popup->SetEnabled(false);
  EXPECT_THAT(Names(Canvas::RaycastAll(kCentre)), ElementsAre("Front", "BackChild", "Back"));
}

TEST_F(RaycastTest, OnlyEnabledActiveRaycastTargetsAreHit) {
  SceneObject* flagOff = MakeImage("FlagOff", canvasObject, {0, 0}, {100, 100});
  SceneObject* disabled = MakeImage("Disabled", canvasObject, {0, 0}, {100, 100});
  SceneObject* inactive = MakeImage("Inactive", canvasObject, {0, 0}, {100, 100});
  // A rect without any graphic is not a target either, although it covers the point.
  MakePanel("NoGraphic", canvasObject, {0, 0}, {100, 100});
  flagOff->GetComponent<Graphic>()->SetRaycastTarget(false);
  disabled->GetComponent<Graphic>()->SetEnabled(false);
  inactive->SetActive(false);
  EXPECT_THAT(Canvas::RaycastAll(kCentre), IsEmpty());
  // Switching one back on proves that the empty result came from the flags and not from the
  // placement.
  disabled->GetComponent<Graphic>()->SetEnabled(true);
  EXPECT_THAT(Names(Canvas::RaycastAll(kCentre)), ElementsAre("Disabled"));
}

TEST_F(RaycastTest, AHitFilterRefusesPointsItsGraphicDoesNotCover) {
  MakeImage("Below", canvasObject, {0, 0}, {200, 200});
  SceneObject* round = MakeImage("Round", canvasObject, {0, 0}, {200, 200});
  auto* filter = round->AddComponent<CircleFilter>(100.0f);
  // The point lies inside the 200 x 200 square but about 127 pixels from the centre, beyond the
  // circle's 100. The refusal lets the hit through to the image below instead of ending the
  // search.
  const Vector2 nearCorner = kCentre + Vector2{90, 90};
  EXPECT_THAT(Names(Canvas::RaycastAll(kCentre)), ElementsAre("Round", "Below"));
  EXPECT_THAT(Names(Canvas::RaycastAll(nearCorner)), ElementsAre("Below"));
  // A disabled filter is not consulted, so the whole rectangle counts again.
  filter->SetEnabled(false);
  EXPECT_THAT(Names(Canvas::RaycastAll(nearCorner)), ElementsAre("Round", "Below"));
}

class PointerTest : public UiTest {
 protected:
  // The object's name becomes the prefix of its journal entries. All probes share one journal, so
  // it also shows the order of events between objects.
  Probe* AddProbe(SceneObject* object) { return object->AddComponent<Probe>(journal, object->Name()); }
};

TEST_F(PointerTest, ClickIsDownUpClickWithEnterAndExitOnMoves) {
  Probe* target = AddProbe(MakeImage("Target", canvasObject, {0, 0}, {100, 100}));
  MouseFrame(kOutside);
  // Take empties the journal as well as returning it, so each expectation covers only what
  // happened since the previous one.
  EXPECT_THAT(Take(journal), IsEmpty());
  MouseFrame(kCentre);
  EXPECT_THAT(Take(journal), ElementsAre("Target.enter"));
  MouseButtonFrame(kCentre, true);
  EXPECT_THAT(Take(journal), ElementsAre("Target.down"));
  // Moving 3 pixels stays under the drag threshold, so the release still counts as a click. The
  // press position keeps the starting point while the position follows the pointer.
  MouseButtonFrame(kCentre + Vector2{3, 0}, false);
  EXPECT_THAT(Take(journal), ElementsAre("Target.up", "Target.click"));
  EXPECT_EQ(target->last.pointerId, kMousePointerId);
  EXPECT_EQ(target->last.pressPosition, kCentre);
  EXPECT_EQ(target->last.position, (kCentre + Vector2{3, 0}));
  EXPECT_EQ(target->last.pressed.Get(), &target->Owner());
  EXPECT_EQ(target->last.clickCount, 1);
  EXPECT_FALSE(target->last.dragging);
  MouseFrame(kOutside);
  EXPECT_THAT(Take(journal), ElementsAre("Target.exit"));
}

TEST_F(PointerTest, ReleasingElsewhereSendsUpButNoClickAndNoDrop) {
  AddProbe(MakeImage("Target", canvasObject, {0, 0}, {100, 100}));
  MouseButtonFrame(kCentre, true);
  // The move and the release arrive in one frame, and the move is worked through first: exit and
  // drag start come before the up. With nothing under the pointer there is no drop.
  MouseButtonFrame(kOutside, false);
  // The probe also handles drags, and the jump away is far past the threshold.
  EXPECT_THAT(Take(journal), ElementsAre("Target.enter", "Target.down", "Target.exit", "Target.dragBegin",
                                         "Target.drag", "Target.up", "Target.dragEnd"));
}

TEST_F(PointerTest, QuickPressesOnTheSameObjectCountClicks) {
  Probe* target = AddProbe(MakeImage("Target", canvasObject, {0, 0}, {100, 100}));
  // Press and release fed between two frames still make a whole click.
  const auto click = [&] {
    Input::FeedMousePosition(kCentre);
    Input::FeedMouseButton(MouseButton::Left, true);
    Input::FeedMouseButton(MouseButton::Left, false);
    player->Step(kFrame);
  };
  click();
  click();
  EXPECT_EQ(target->last.clickCount, 2);
  // A second without input is longer than the time within which presses are joined, so the count
  // starts again at 1.
  player->Step(1.0f);
  click();
  EXPECT_EQ(target->last.clickCount, 1);
  // The journal was not emptied in between, so it holds all three clicks.
  EXPECT_EQ(std::ranges::count(journal, "Target.click"), 3);
}

TEST_F(PointerTest, DragBeginsPastTheThresholdAndDropsOnTheObjectUnderThePointer) {
  Probe* source = AddProbe(MakeImage("Source", canvasObject, {-100, 0}, {100, 100}));
  AddProbe(MakeImage("Slot", canvasObject, {100, 0}, {100, 100}));
  const Vector2 start = kCentre + Vector2{-100, 0};
  MouseButtonFrame(start, true);
  EXPECT_THAT(Take(journal), ElementsAre("Source.enter", "Source.down"));
  MouseFrame(start + Vector2{6, 6});  // 8.5 pixels: still under the 10-pixel threshold
  EXPECT_THAT(Take(journal), IsEmpty());
  // The distance is measured from the press, and exactly 10 pixels is enough to begin the drag.
  MouseFrame(start + Vector2{10, 0});
  EXPECT_THAT(Take(journal), ElementsAre("Source.dragBegin", "Source.drag"));
  EXPECT_TRUE(source->last.dragging);
  EXPECT_EQ(source->last.dragged.Get(), &source->Owner());
  // The delta is taken from the previous frame's position, not from the press: (10, 0) - (6, 6) =
  // (4, -6).
  EXPECT_EQ(source->last.delta, (Vector2{4, -6}));
  MouseFrame(kCentre + Vector2{100, 0});
  // The dragged object keeps receiving drag events while the pointer is over another one, and
  // enter and exit still follow the pointer.
  EXPECT_THAT(Take(journal), ElementsAre("Source.exit", "Slot.enter", "Source.drag"));
  MouseButtonFrame(kCentre + Vector2{100, 0}, false);
  // The up goes to the pressed object and the drop to the one under the pointer; the end of the
  // drag comes last, so the source hears of it after the slot has taken the drop.
  EXPECT_THAT(Take(journal), ElementsAre("Source.up", "Slot.drop", "Source.dragEnd"));
  EXPECT_EQ(source->last.under.Get(), SceneObject::Find("Slot"));
}

TEST_F(PointerTest, ADragThatEndsWhereItBeganStillDoesNotClick) {
  AddProbe(MakeImage("Target", canvasObject, {0, 0}, {100, 100}));
  MouseButtonFrame(kCentre, true);
  // 20 pixels is past the threshold yet within the target's half-width of 50, so the drag begins
  // without an exit.
  MouseFrame(kCentre + Vector2{20, 0});
  // Returning to the start does not undo the drag, so the click stays suppressed. The way back
  // makes the second drag event, and the target, being under the pointer, receives its own drop.
  MouseButtonFrame(kCentre, false);
  EXPECT_THAT(Take(journal), ElementsAre("Target.enter", "Target.down", "Target.dragBegin", "Target.drag",
                                         "Target.drag", "Target.up", "Target.drop", "Target.dragEnd"));
}

TEST_F(PointerTest, EventsBubbleToTheNearestAncestorWithAHandler) {
  SceneObject* panel = MakePanel("Panel", canvasObject, {0, 0}, {400, 400});
  // The panel has a handler but no graphic, so it is reached only through hits on its children.
  AddProbe(panel);
  MakeImage("Plain", panel, {-100, 0}, {100, 100});
  AddProbe(MakeImage("Handled", panel, {100, 0}, {100, 100}));

  // "Plain" is hit but has no handler, so its events go up to the panel.
  MouseButtonFrame(kCentre + Vector2{-100, 0}, true);
  MouseButtonFrame(kCentre + Vector2{-100, 0}, false);
  EXPECT_THAT(Take(journal), ElementsAre("Panel.enter", "Panel.down", "Panel.up", "Panel.click"));

  // Moving between two children keeps the panel entered; the child's own handler takes the press.
  MouseButtonFrame(kCentre + Vector2{100, 0}, true);
  EXPECT_THAT(Take(journal), ElementsAre("Handled.enter", "Handled.down"));
  MouseButtonFrame(kCentre + Vector2{100, 0}, false);
  MouseFrame(kOutside);
  // On leaving, the child is exited before its ancestor.
  EXPECT_THAT(Take(journal), ElementsAre("Handled.up", "Handled.click", "Handled.exit", "Panel.exit"));
}

TEST_F(PointerTest, TouchesAreRoutedByFingerAndACancelledTouchDoesNotClick) {
  AddProbe(MakeImage("Target", canvasObject, {0, 0}, {100, 100}));
  // A finger does not hover first, so the enter arrives together with the down, and the exit
  // follows in the frame in which the touch ends.
  Input::FeedTouchDown(0, kCentre);
  player->Step(kFrame);
  EXPECT_THAT(Take(journal), ElementsAre("Target.enter", "Target.down"));
  Input::FeedTouchUp(0, kCentre);
  player->Step(kFrame);
  EXPECT_THAT(Take(journal), ElementsAre("Target.up", "Target.click", "Target.exit"));

  Input::FeedTouchDown(4, kCentre);
  player->Step(kFrame);
  // A cancelled touch still gets its up and exit, so a pressed state can be undone, but no click.
  Input::FeedTouchCancel(4);
  player->Step(kFrame);
  EXPECT_THAT(Take(journal), ElementsAre("Target.enter", "Target.down", "Target.up", "Target.exit"));
}

TEST_F(PointerTest, IsPointerOverUIAsksAboutRaycastTargets) {
  SceneObject* image = MakeImage("Image", canvasObject, {0, 0}, {100, 100});
  EXPECT_FALSE(EventRouter::IsPointerOverUI());  // no mouse yet
  MouseFrame(kCentre);
  EXPECT_TRUE(EventRouter::IsPointerOverUI());
  MouseFrame(kOutside);
  EXPECT_FALSE(EventRouter::IsPointerOverUI());

  // Both fingers go down in the same frame and are still answered separately by finger id; an id
  // that is not touching, such as 9, yields false.
  Input::FeedTouchDown(2, kCentre);
  Input::FeedTouchDown(3, kOutside);
  player->Step(kFrame);
  EXPECT_TRUE(EventRouter::IsPointerOverUI(2));
  EXPECT_FALSE(EventRouter::IsPointerOverUI(3));
  EXPECT_FALSE(EventRouter::IsPointerOverUI(9));
  // No frame is stepped before the next query, so the answer has to reflect the flag as it is now
  // and not a hit remembered from the last frame.
  image->GetComponent<Graphic>()->SetRaycastTarget(false);
  EXPECT_FALSE(EventRouter::IsPointerOverUI(2));
}

TEST_F(PointerTest, PressingMovesTheSelectionWhichGetsUpdatesEachFrame) {
  SceneObject* first = MakeImage("First", canvasObject, {-100, 0}, {100, 100});
  first->AddComponent<Selectable>(journal);
  SceneObject* second = MakeImage("Second", canvasObject, {100, 0}, {100, 100});
  second->AddComponent<Selectable>(journal);

  MouseButtonFrame(kCentre + Vector2{-100, 0}, true);
  // The selected object's update follows the press handling, so a newly selected object already
  // gets one in the same frame.
  EXPECT_THAT(Take(journal), ElementsAre("First.select", "First.updateSelected"));
  MouseButtonFrame(kCentre + Vector2{-100, 0}, false);
  MouseButtonFrame(kCentre + Vector2{100, 0}, true);
  // The first entry belongs to the release frame. In the press frame the old selection is told
  // before the new one, and only the new one is updated.
  EXPECT_THAT(Take(journal), ElementsAre("First.updateSelected", "First.deselect", "Second.select",
                                         "Second.updateSelected"));
  MouseButtonFrame(kCentre + Vector2{100, 0}, false);
  // Pressing where nothing is hit clears the selection, and no update follows the deselect in that
  // frame.
  MouseButtonFrame(kOutside, true);
  EXPECT_EQ(router->Selected(), nullptr);
  EXPECT_THAT(Take(journal), ElementsAre("Second.updateSelected", "Second.deselect"));
}

TEST_F(PointerTest, OnlyTheLastEnabledRouterRoutes) {
  AddProbe(MakeImage("Target", canvasObject, {0, 0}, {100, 100}));
  auto* second = SceneObject::Create("Router2")->AddComponent<EventRouter>();
  EXPECT_EQ(EventRouter::Active(), second);
  MouseButtonFrame(kCentre, true);
  // Two routers are enabled, yet each event appears once, so the earlier one stays idle until the
  // later is disabled.
  EXPECT_THAT(Take(journal), ElementsAre("Target.enter", "Target.down"));
  second->SetEnabled(false);
  EXPECT_EQ(EventRouter::Active(), router);
}

}  // namespace
}  // namespace Engine::Testing
