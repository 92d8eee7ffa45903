// EventListener and DragEventListener, driven by fed mouse and touch input through the router.
// The canvas centre is at screen (500, 1000); a panel at anchored position p is centred there + p.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <string>

#include "ui/event_listener.h"
#include "ui_test_support.h"

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Delegates append a name to a shared journal, and the tests feed input one frame at a time and
// compare the names with the exact order expected. Take hands over the journal and empties it, so
// each check sees only what happened since the one before. The drag tests build on the same
// fixture with two listeners, so one journal shows which object received an event and in what
// order.
constexpr Vector2 kCentre{500, 1000};
constexpr Vector2 kOutside{50, 50};

class EventListenerTest : public UiTest {
 protected:
  EventListener::PointerDataDelegate Note(std::string what) {
    return [this, what](PointerEvent& event) {
      journal.push_back(what);
      // The event is copied so that its position, delta and drag data can be checked after the
      // callback has returned. Later events overwrite it, so it describes the last noted pointer
      // event.
      last = event;
    };
  }
  EventListener::BaseDataDelegate NoteSelection(std::string what) {
    return [this, what](SelectionEvent&) { journal.push_back(what); };
  }

  void TouchFrame(int finger, Vector2 position, bool down) {
    // Each touch change gets a player step of its own, so a down and an up are never handled in
    // the same frame.
    down ? Input::FeedTouchDown(finger, position) : Input::FeedTouchUp(finger, position);
    player->Step(kFrame);
  }

  PointerEvent last;
};

TEST_F(EventListenerTest, GetAddsOneListenerPerObject) {
  SceneObject* button = MakeImage("Button", canvasObject, {0, 0}, {100, 100});
  EventListener* listener = EventListener::Get(*button);
  ASSERT_NE(listener, nullptr);
  EXPECT_EQ(EventListener::Get(*button), listener);
  EXPECT_EQ(EventListener::Get(*button->GetComponent<Image>()), listener);
  EXPECT_EQ(button->GetComponents<EventListener>().size(), 1u);
}

TEST_F(EventListenerTest, EachRoutedEventReachesItsDelegate) {
  SceneObject* button = MakeImage("Button", canvasObject, {0, 0}, {100, 100});
  EventListener* listener = EventListener::Get(*button);
  // With no delegate set, events pass without effect.
  MouseFrame(kCentre);
  MouseButtonFrame(kCentre, true);
  MouseButtonFrame(kCentre, false);
  MouseFrame(kOutside);
  // The press above selected the button. Clearing the selection, with the pointer already outside,
  // lets the second half see "enter" and "select" from a fresh start.
  router->SetSelected(nullptr);
  EXPECT_THAT(Take(journal), IsEmpty());

  listener->onClick = Note("click");
  listener->onDown = Note("down");
  listener->onEnter = Note("enter");
  listener->onExit = Note("exit");
  listener->onUp = Note("up");
  listener->onSelect = NoteSelection("select");
  listener->onUpdateSelect = NoteSelection("updateSelect");
  listener->onMove = Note("move");

  MouseFrame(kCentre);
  EXPECT_THAT(Take(journal), ElementsAre("enter", "move"));
  // The pointer was last at (50, 50), so the delta is (450, 950).
  EXPECT_EQ(last.delta, kCentre - kOutside);
  MouseButtonFrame(kCentre, true);
  EXPECT_THAT(Take(journal), ElementsAre("select", "down", "updateSelect"));
  // The pointer moves and the button is released in one frame, and the move is reported before the
  // release. Four pixels still count as a click, and pressPosition keeps the point of the press.
  MouseButtonFrame(kCentre + Vector2{4, 0}, false);
  EXPECT_THAT(Take(journal), ElementsAre("move", "up", "click", "updateSelect"));
  EXPECT_EQ(last.position, (kCentre + Vector2{4, 0}));
  EXPECT_EQ(last.pressPosition, kCentre);
  MouseFrame(kOutside);
  // The button stays selected after the pointer leaves, so "updateSelect" goes on each frame.
  EXPECT_THAT(Take(journal), ElementsAre("exit", "updateSelect"));
}

TEST_F(EventListenerTest, DragGetKeepsOneListenerAndReplacesItsArg) {
  SceneObject* card = MakeImage("Card", canvasObject, {0, 0}, {100, 100});
  DragEventListener* listener = DragEventListener::Get(*card, 7);
  ASSERT_NE(listener, nullptr);
  EXPECT_EQ(std::any_cast<int>(listener->arg), 7);
  EXPECT_EQ(DragEventListener::Get(*card, std::string("slot")), listener);
  EXPECT_EQ(std::any_cast<std::string>(listener->arg), "slot");
  // Calling Get without an argument also replaces the old one, leaving arg empty. Code that only
  // wants the listener will therefore clear an argument set earlier.
  DragEventListener::Get(*card);
  EXPECT_FALSE(listener->arg.has_value());
  EXPECT_EQ(card->GetComponents<DragEventListener>().size(), 1u);
}

class DragListenerTest : public EventListenerTest {
 protected:
  void SetUp() override {
    EventListenerTest::SetUp();
    card = Listen("Card", {-200, 0});
    slot = Listen("Slot", {200, 0});
  }
  DragEventListener* Listen(const std::string& name, Vector2 position) {
    // The listener is set up with no argument, and its delegates carry the object's name, so
    // "Slot.drop" and "Card.drop" can be told apart.
    DragEventListener* listener = DragEventListener::Get(*MakeImage(name, canvasObject, position, {100, 100}));
    listener->onDrag = Note(name + ".drag");
    listener->onBeginDrag = Note(name + ".beginDrag");
    listener->onEndDrag = Note(name + ".endDrag");
    listener->onDrop = Note(name + ".drop");
    listener->onClick = Note(name + ".click");
    return listener;
  }

  // Screen points of the two objects: the centre's x of 500 minus 200 for the card and plus 200
  // for the slot.
  static constexpr Vector2 kCard{300, 1000};
  static constexpr Vector2 kSlot{700, 1000};
  DragEventListener* card = nullptr;
  DragEventListener* slot = nullptr;
};

TEST_F(DragListenerTest, AClickWithoutADragIsRelayed) {
  MouseButtonFrame(kCard, true);
  // Five pixels is too short to begin a drag, so the release is still a click.
  MouseButtonFrame(kCard + Vector2{5, 0}, false);
  EXPECT_THAT(Take(journal), ElementsAre("Card.click"));
  EXPECT_FALSE(card->isDrangTriggered);
}

TEST_F(DragListenerTest, ADragReleasedOverItsOwnObjectDropsThereAndDoesNotClick) {
  MouseButtonFrame(kCard, true);
  MouseFrame(kCard + Vector2{20, 0});
  EXPECT_THAT(Take(journal), ElementsAre("Card.beginDrag", "Card.drag"));
  EXPECT_TRUE(card->isDrangTriggered);
  // Moving back to 10 pixels from the press does not cancel the drag once it has begun. The
  // release then gives a drop followed by the end of the drag, and no click.
  MouseFrame(kCard + Vector2{10, 0});
  EXPECT_THAT(Take(journal), ElementsAre("Card.drag"));
  MouseButtonFrame(kCard + Vector2{10, 0}, false);
  EXPECT_THAT(Take(journal), ElementsAre("Card.drop", "Card.endDrag"));
  EXPECT_FALSE(card->isDrangTriggered);
}

TEST_F(DragListenerTest, ADropOnAnotherListenerRaisesItsOnDropAndEndsTheDraggedOne) {
  MouseButtonFrame(kCard, true);
  // One jump of 400 pixels both begins the drag and reports its first step in the same frame.
  MouseFrame(kSlot);
  MouseButtonFrame(kSlot, false);
  EXPECT_THAT(Take(journal), ElementsAre("Card.beginDrag", "Card.drag", "Slot.drop", "Card.endDrag"));
  // The last event noted is the card's endDrag, which still names the dragged object after the
  // drop.
  EXPECT_EQ(last.dragged.Get(), &card->Owner());
  EXPECT_FALSE(card->isDrangTriggered);
  EXPECT_FALSE(slot->isDrangTriggered);
}

TEST_F(DragListenerTest, AClickFromAnotherFingerDuringADragIsNotRelayed) {
  TouchFrame(0, kCard, true);
  Input::FeedTouchMove(0, kCard + Vector2{30, 0});
  player->Step(kFrame);
  EXPECT_THAT(Take(journal), ElementsAre("Card.beginDrag", "Card.drag"));

  // The second finger makes a full tap on the card while the first is still dragging it. The card
  // holds back that click; the same tap after the drag has ended is relayed, so the block lasts
  // only as long as the drag.
  TouchFrame(1, kCard, true);
  TouchFrame(1, kCard, false);
  EXPECT_THAT(Take(journal), IsEmpty());

  TouchFrame(0, kCard + Vector2{30, 0}, false);
  EXPECT_THAT(Take(journal), ElementsAre("Card.drop", "Card.endDrag"));
  TouchFrame(1, kCard, true);
  TouchFrame(1, kCard, false);
  EXPECT_THAT(Take(journal), ElementsAre("Card.click"));
}

}  // namespace
}  // namespace Engine::Testing
