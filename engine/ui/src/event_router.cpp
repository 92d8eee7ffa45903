// Pointer routing: per-pointer state, hover chains, press/drag/release, and bubbling delivery.
#include "engine/ui/event_router.h"

#include <algorithm>
#include <vector>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace Engine {
namespace {

// Enabled routers in enable order; the last one routes.
std::vector<EventRouter*>& Routers() {
  // Function-local, so the list exists from the first call on, whichever code enables a router
  // first.
  static std::vector<EventRouter*> routers;
  return routers;
}

template <class Target>
std::vector<Target*> HandlersOn(SceneObject& object) {
  // Gathered before any call is made, so the caller walks its own list and not the object's
  // components. Disabled handlers are left out, which lets an event pass on to an ancestor.
  std::vector<Target*> handlers;
  for (Component* component : object.Components()) {
    if (auto* handler = dynamic_cast<Target*>(component); handler && component->IsEnabledInHierarchy()) {
      handlers.push_back(handler);
    }
  }
  return handlers;
}

// The object itself or its nearest ancestor that has a handler of Target, or nullptr.
template <class Target>
SceneObject* FindHandler(SceneObject* start) {
  for (SceneObject* object = start; object; object = object->Parent()) {
    if (!HandlersOn<Target>(*object).empty()) return object;
  }
  return nullptr;
}

// Calls every handler of Target on `object`; a handler may destroy the object or its siblings, so
// each is checked again right before its call.
template <class Target, class Event>
void DeliverTo(SceneObject* object, void (Target::*method)(Event&), Event& event) {
  if (!object) return;
  for (Target* handler : HandlersOn<Target>(*object)) {
    if (dynamic_cast<Component*>(handler)->IsEnabledInHierarchy()) (handler->*method)(event);
  }
}

// Delivers to the nearest handler of `start` and returns the object that took it, or nullptr.
template <class Target, class Event>
SceneObject* Bubble(SceneObject* start, void (Target::*method)(Event&), Event& event) {
  // Exactly one object takes the event: ancestors above it hear nothing, and with no handler found
  // DeliverTo gets nullptr and does nothing.
  SceneObject* target = FindHandler<Target>(start);
  DeliverTo(target, method, event);
  return target;
}

// Runs from the object up to its root, and is empty for nullptr. Hover relies on this order to
// stop at the first shared ancestor.
std::vector<SceneObject*> Chain(SceneObject* object) {
  std::vector<SceneObject*> chain;
  for (; object; object = object->Parent()) chain.push_back(object);
  return chain;
}

SceneObject* TopmostAt(Vector2 point) {
  // Relies on RaycastAll listing the frontmost graphic first.
  const std::vector<Graphic*> hits = Canvas::RaycastAll(point);
  return hits.empty() ? nullptr : &hits.front()->Owner();
}

}  // namespace

EventRouter* EventRouter::Active() { return Routers().empty() ? nullptr : Routers().back(); }

bool EventRouter::IsPointerOverUI(int pointerId) {
  if (pointerId == kMousePointerId) return Input::MousePresent() && TopmostAt(Input::MousePosition());
  const std::vector<Touch> touches = Input::Touches();
  // A finger that is not among the current touches counts as not over the UI.
  const auto touch = std::ranges::find(touches, pointerId, &Touch::fingerId);
  return touch != touches.end() && TopmostAt(touch->position);
}

void EventRouter::OnEnable() { Routers().push_back(this); }

void EventRouter::OnDisable() {
  // Erased wherever it stands: removing the last router hands routing back to the one enabled
  // before it, removing another changes nothing.
  std::erase(Routers(), this);
  // Presses and hovers do not survive a pause of the router; a later press starts afresh.
  m_pointers.clear();
}

void EventRouter::SetSelected(SceneObject* object) {
  if (m_selected.Get() == object) return;
  // Both callbacks share this event, so OnDeselect too is given the newly selected object.
  SelectionEvent event{object, Time::RealtimeSinceStartup()};
  if (SceneObject* previous = m_selected.Get()) DeliverTo(previous, &DeselectTarget::OnDeselect, event);
  // Assigned between the two calls: OnDeselect still finds the old selection in place, OnSelect
  // already the new one.
  m_selected = object;
  if (object) DeliverTo(object, &SelectTarget::OnSelect, event);
}

void EventRouter::OnUpdate() {
  if (Active() != this) return;
  if (Input::MousePresent()) {
    Route(m_pointers[kMousePointerId], {Input::MousePosition(), Input::GetMouseButtonDown(MouseButton::Left),
                                        Input::GetMouseButtonUp(MouseButton::Left), false});
  }
  for (const Touch& touch : Input::Touches()) {
    const bool ended = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled;
    // The first frame of a touch creates its state here, with no earlier position to measure
    // movement from.
    Pointer& pointer = m_pointers[touch.fingerId];
    pointer.event.pointerId = touch.fingerId;
    Route(pointer, {touch.position, touch.phase == TouchPhase::Began, ended, touch.phase == TouchPhase::Cancelled});
    if (ended) {
      // Leaving to nothing sends the exits still owed to the hovered chain; once the entry is
      // erased, nobody would know whom to tell.
      Hover(pointer, nullptr);
      m_pointers.erase(touch.fingerId);
    }
  }
  // Comes after the pointers, so an object selected by a press gets its first update in the same
  // frame.
  if (SceneObject* selected = m_selected.Get()) {
    SelectionEvent event{selected, Time::RealtimeSinceStartup()};
    DeliverTo(selected, &UpdateSelectedTarget::OnUpdateSelected, event);
  }
}

void EventRouter::Route(Pointer& pointer, const Frame& frame) {
  PointerEvent& event = pointer.event;
  // Must be read before event.position is overwritten. From (10, 10) to (13, 14) the delta is (3,
  // 4); a pointer's first frame gives zero instead of a jump from the origin.
  event.delta = pointer.seen ? frame.position - event.position : Vector2{};
  event.position = frame.position;
  event.time = Time::RealtimeSinceStartup();
  pointer.seen = true;
  SceneObject* under = TopmostAt(frame.position);
  event.under = under;
  // Hover goes first so that an object hears its enter before the move or press that came with it.
  Hover(pointer, under);
  if (under && event.delta != Vector2{}) Bubble(under, &PointerMoveTarget::OnPointerMove, event);
  // Press, drag, release in this order lets a press and release within one frame still make a
  // click: Press sets the `pressing` flag that the release tests.
  if (frame.pressed) Press(pointer);
  if (pointer.pressing) Drag(pointer);
  if (frame.released && pointer.pressing) Release(pointer, frame.cancelled);
}

void EventRouter::Hover(Pointer& pointer, SceneObject* under) {
  const std::vector<SceneObject*> before = Chain(pointer.hovered.Get());
  // Nothing to do when the pointer stays on the same object, or stays on none.
  if (before.empty() ? !under : before.front() == under) return;
  const std::vector<SceneObject*> after = Chain(under);
  pointer.hovered = under;
  PointerEvent& event = pointer.event;
  // Only the part of the chain that is not shared hears anything. Moving from C in A/B/C to D in
  // A/D exits C, then B, and enters D; A is still hovered and gets no call.
  for (SceneObject* object : before) {
    if (std::ranges::find(after, object) != after.end()) break;
    DeliverTo(object, &PointerExitTarget::OnPointerExit, event);
  }
  for (SceneObject* object : after) {
    if (std::ranges::find(before, object) != before.end()) break;
    DeliverTo(object, &PointerEnterTarget::OnPointerEnter, event);
  }
}

void EventRouter::Press(Pointer& pointer) {
  PointerEvent& event = pointer.event;
  SceneObject* hit = event.under.Get();
  event.pressPosition = event.position;
  event.dragging = false;
  event.dragged = nullptr;
  // With no SelectTarget under the pointer this passes nullptr, so pressing elsewhere clears the
  // selection.
  SetSelected(FindHandler<SelectTarget>(hit));

  SceneObject* downHandler = FindHandler<PointerDownTarget>(hit);
  // A down handler wins over a click handler further up. Release compares this object with the
  // nearest click handler, so a click needs both to be the same object.
  SceneObject* pressed = downHandler ? downHandler : FindHandler<PointerClickTarget>(hit);
  const bool again = pressed && pointer.lastPressed.Get() == pressed &&
                     event.time - pointer.lastPressTime < kMultiClickSeconds;
  // Three quick presses on one object count 1, 2, 3; a pause of kMultiClickSeconds or another
  // object starts again at 1.
  event.clickCount = again ? event.clickCount + 1 : 1;
  pointer.lastPressed = pressed;
  pointer.lastPressTime = event.time;
  event.pressed = pressed;
  // Found independently of the pressed object, so a Button inside a ScrollRect can be pressed
  // while the ScrollRect waits for a drag.
  pointer.dragCandidate = FindHandler<DragTarget>(hit);
  pointer.pressing = true;
  pointer.clickEligible = true;
  // Delivered last, when the handler can already read the complete press state from the event.
  DeliverTo(downHandler, &PointerDownTarget::OnPointerDown, event);
}

void EventRouter::Drag(Pointer& pointer) {
  PointerEvent& event = pointer.event;
  SceneObject* candidate = pointer.dragCandidate.Get();
  if (!candidate) return;
  // Measured from the press point, not summed over frames, so jitter around that point starts no
  // drag.
  if (!event.dragging && Vector2::Distance(event.position, event.pressPosition) >= m_dragThreshold) {
    event.dragging = true;
    event.dragged = candidate;
    pointer.clickEligible = false;
    // The begin event may be taken by an ancestor of the candidate, while OnDrag below goes to the
    // candidate itself.
    Bubble(candidate, &DragBeginTarget::OnDragBegin, event);
  }
  // Also runs in the frame the drag begins, with that frame's delta only. With a threshold of 10
  // and two moves of 6, the drag starts at 12 and OnDrag first gets 6.
  if (event.dragging && event.delta != Vector2{}) DeliverTo(candidate, &DragTarget::OnDrag, event);
}

void EventRouter::Release(Pointer& pointer, bool cancelled) {
  PointerEvent& event = pointer.event;
  SceneObject* pressed = event.pressed.Get();
  // Sent from the pressed object, wherever the pointer is now, so whoever heard the press can also
  // hear it end.
  Bubble(pressed, &PointerUpTarget::OnPointerUp, event);
  // A click needs the pointer back over the pressed object, no drag since the press, and no
  // cancelled touch.
  if (!cancelled && pointer.clickEligible && pressed && FindHandler<PointerClickTarget>(event.under.Get()) == pressed) {
    DeliverTo(pressed, &PointerClickTarget::OnPointerClick, event);
  }
  if (event.dragging) {
    // Drop comes before drag end, while event.dragged still names what is dropped. A cancelled
    // drag ends without a drop.
    if (!cancelled) Bubble(event.under.Get(), &DropTarget::OnDrop, event);
    if (SceneObject* dragged = event.dragged.Get()) Bubble(dragged, &DragEndTarget::OnDragEnd, event);
  }
  // Reset after the callbacks, which read these fields. The last pressed object, its time and the
  // click count stay for counting the next press.
  pointer.pressing = false;
  pointer.clickEligible = false;
  event.dragging = false;
  event.pressed = nullptr;
  event.dragged = nullptr;
  pointer.dragCandidate = nullptr;
}

}  // namespace Engine
