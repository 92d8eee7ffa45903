#pragma once
// Relays from the engine's UI pointer events to delegate fields, for code that attaches handlers
// at run time (the hot-fix assembly) instead of deriving a component. A relay is added on demand
// with Get; each delegate is raised only while it is set.
#include <any>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/ui/events.h"

class EventListener : public Engine::Component,
                      public Engine::PointerClickTarget,
                      public Engine::PointerDownTarget,
                      public Engine::PointerEnterTarget,
                      public Engine::PointerExitTarget,
                      public Engine::PointerUpTarget,
                      public Engine::SelectTarget,
                      public Engine::UpdateSelectedTarget,
                      public Engine::PointerMoveTarget {
 public:
  using PointerDataDelegate = std::function<void(Engine::PointerEvent&)>;
  using BaseDataDelegate = std::function<void(Engine::SelectionEvent&)>;
  // The engine's move event is the pointer moving over the object; its delta is the axis.
  using AxisDataDelegate = std::function<void(Engine::PointerEvent&)>;

  // The listener on `go`, added first when there is none; nullptr for a destroyed object.
  static EventListener* Get(Engine::SceneObject& go);
  static EventListener* Get(Engine::Component& go) { return Get(go.Owner()); }

  PointerDataDelegate onClick;
  PointerDataDelegate onDown;
  PointerDataDelegate onEnter;
  PointerDataDelegate onExit;
  PointerDataDelegate onUp;
  BaseDataDelegate onSelect;
  BaseDataDelegate onUpdateSelect;
  AxisDataDelegate onMove;

  void OnPointerClick(Engine::PointerEvent& event) override;
  void OnPointerDown(Engine::PointerEvent& event) override;
  void OnPointerEnter(Engine::PointerEvent& event) override;
  void OnPointerExit(Engine::PointerEvent& event) override;
  void OnPointerUp(Engine::PointerEvent& event) override;
  void OnSelect(Engine::SelectionEvent& event) override;
  void OnUpdateSelected(Engine::SelectionEvent& event) override;
  void OnPointerMove(Engine::PointerEvent& event) override;
};

// Relays drags, drops and the clicks that are not part of a drag.
class DragEventListener : public Engine::Component,
                          public Engine::DragTarget,
                          public Engine::DragBeginTarget,
                          public Engine::DragEndTarget,
                          public Engine::DropTarget,
                          public Engine::PointerClickTarget {
 public:
  using PointerDataDelegate = EventListener::PointerDataDelegate;

  // The listener on `go`, added when missing; `arg` replaces whatever an earlier Get stored.
  // nullptr for a destroyed object.
  static DragEventListener* Get(Engine::SceneObject& go, std::any arg = {});

  PointerDataDelegate onDrag;
  PointerDataDelegate onBeginDrag;
  PointerDataDelegate onEndDrag;
  PointerDataDelegate onDrop;
  PointerDataDelegate onClick;
  // The caller's value, kept for its delegates; the listener never reads it.
  std::any arg;
  // A drag has begun here and has not yet ended or been dropped.
  bool isDrangTriggered = false;

  void OnDrag(Engine::PointerEvent& event) override;
  void OnDragBegin(Engine::PointerEvent& event) override;
  void OnDragEnd(Engine::PointerEvent& event) override;
  void OnDrop(Engine::PointerEvent& event) override;
  void OnPointerClick(Engine::PointerEvent& event) override;
};
