/*
 * Forwards engine pointer, selection and drag events to delegates that other code assigns, so a
 * scene object can be listened to without a component class of its own. Get supplies the listener,
 * adding it on first use. The drag variant also keeps a flag from drag begin to drag end or drop,
 * which holds back clicks.
 */
#include "ui/event_listener.h"

#include <utility>

namespace {

// An unassigned delegate is skipped; calling an empty one would fail.
template <class Delegate, class Event>
void Raise(const Delegate& delegate, Event& event) {
  if (delegate) delegate(event);
}

template <class Listener>
Listener* GetOrAdd(Engine::SceneObject& go) {
  if (auto* listener = go.GetComponent<Listener>()) return listener;
  return go.AddComponent<Listener>();
}

}  // namespace

EventListener* EventListener::Get(Engine::SceneObject& go) { return GetOrAdd<EventListener>(go); }

void EventListener::OnPointerClick(Engine::PointerEvent& event) { Raise(onClick, event); }
void EventListener::OnPointerDown(Engine::PointerEvent& event) { Raise(onDown, event); }
void EventListener::OnPointerEnter(Engine::PointerEvent& event) { Raise(onEnter, event); }
void EventListener::OnPointerExit(Engine::PointerEvent& event) { Raise(onExit, event); }
void EventListener::OnPointerUp(Engine::PointerEvent& event) { Raise(onUp, event); }
void EventListener::OnSelect(Engine::SelectionEvent& event) { Raise(onSelect, event); }
void EventListener::OnUpdateSelected(Engine::SelectionEvent& event) { Raise(onUpdateSelect, event); }
void EventListener::OnPointerMove(Engine::PointerEvent& event) { Raise(onMove, event); }

// Repeated calls share one listener, and each replaces the arg stored before.
DragEventListener* DragEventListener::Get(Engine::SceneObject& go, std::any arg) {
  DragEventListener* listener = GetOrAdd<DragEventListener>(go);
  if (listener) listener->arg = std::move(arg);
  return listener;
}

void DragEventListener::OnDrag(Engine::PointerEvent& event) { Raise(onDrag, event); }

void DragEventListener::OnDragBegin(Engine::PointerEvent& event) {
  Raise(onBeginDrag, event);
  // Set after the delegate has run, so onBeginDrag still sees the previous value.
  isDrangTriggered = true;
}

void DragEventListener::OnDragEnd(Engine::PointerEvent& event) {
  Raise(onEndDrag, event);
  isDrangTriggered = false;
}

void DragEventListener::OnDrop(Engine::PointerEvent& event) {
  Raise(onDrop, event);
  isDrangTriggered = false;
}

void DragEventListener::OnPointerClick(Engine::PointerEvent& event) {
  // A click that arrives while the flag is set is dropped, so dragging doesn't also count as
  // clicking.
  if (!isDrangTriggered) Raise(onClick, event);
}
