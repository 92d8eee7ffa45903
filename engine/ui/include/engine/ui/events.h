#pragma once
// The events the EventRouter delivers and the interfaces components implement to receive them,
// one interface per event. A component receives an event by deriving from Component and the
// interface; the router finds it with a dynamic cast.
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace Engine {

// Pointer ids: the left mouse button is kMousePointerId; touches use their finger id (0 and up).
inline constexpr int kMousePointerId = -1;

struct PointerEvent {
  int pointerId = kMousePointerId;
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 delta;          // movement since the previous frame
  Vector2 pressPosition;  // where the current press began
  Ref<SceneObject> pressed;   // the object that took the press (its down or click handler)
  Ref<SceneObject> under;     // the topmost raycast-target object under the pointer now
  Ref<SceneObject> dragged;   // the object being dragged, once a drag began
  int clickCount = 0;         // presses in a row on the same object, each within kMultiClickSeconds
  double time = 0;            // real time of the event (Time::RealtimeSinceStartup)
  bool dragging = false;
};

// Selection events carry the object and the time; the pointer that caused them, if any, is not
// part of it (SetSelected may be called from code).
struct SelectionEvent {
  Ref<SceneObject> selected;
  double time = 0;
};

class PointerDownTarget {
 public:
  virtual ~PointerDownTarget() = default;
  virtual void OnPointerDown(PointerEvent& event) = 0;
};
class PointerUpTarget {
 public:
  virtual ~PointerUpTarget() = default;
  virtual void OnPointerUp(PointerEvent& event) = 0;
};
class PointerClickTarget {
 public:
  virtual ~PointerClickTarget() = default;
  virtual void OnPointerClick(PointerEvent& event) = 0;
};
class PointerEnterTarget {
 public:
  virtual ~PointerEnterTarget() = default;
  virtual void OnPointerEnter(PointerEvent& event) = 0;
};
class PointerExitTarget {
 public:
  virtual ~PointerExitTarget() = default;
  virtual void OnPointerExit(PointerEvent& event) = 0;
};
class PointerMoveTarget {
 public:
  virtual ~PointerMoveTarget() = default;
  virtual void OnPointerMove(PointerEvent& event) = 0;
};
class DragBeginTarget {
 public:
  virtual ~DragBeginTarget() = default;
  virtual void OnDragBegin(PointerEvent& event) = 0;
};
class DragTarget {
 public:
  virtual ~DragTarget() = default;
  virtual void OnDrag(PointerEvent& event) = 0;
};
class DragEndTarget {
 public:
  virtual ~DragEndTarget() = default;
  virtual void OnDragEnd(PointerEvent& event) = 0;
};
class DropTarget {
 public:
  virtual ~DropTarget() = default;
  virtual void OnDrop(PointerEvent& event) = 0;
};
class SelectTarget {
 public:
  virtual ~SelectTarget() = default;
  virtual void OnSelect(SelectionEvent& event) = 0;
};
class DeselectTarget {
 public:
  virtual ~DeselectTarget() = default;
  virtual void OnDeselect(SelectionEvent& event) = 0;
};
class UpdateSelectedTarget {
 public:
  virtual ~UpdateSelectedTarget() = default;
  virtual void OnUpdateSelected(SelectionEvent& event) = 0;
};

}  // namespace Engine
