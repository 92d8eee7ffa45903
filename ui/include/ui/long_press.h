#pragma once
// Long-press triggers for buttons in object templates. A press is timed in game time from pointer
// down; once it has lasted longer than durationThreshold, onLongPress fires, once per press, in
// the frame step that first sees the time exceeded. Timing ends without firing when the pointer
// leaves the object, on a click before the duration, and on a release that moved fast
// (moveDisCancel) or that ended a drag (a drag never clicks, so nothing else would end it).
#include "engine/core/component.h"
#include "engine/ui/events.h"
#include "engine/ui/rect_transform.h"  // widgets.h holds Ref<RectTransform> members
#include "engine/ui/widgets.h"

// The timing both triggers share; a click before the long press goes to OnShortClick.
class LongPressTiming : public Engine::Component,
                        public Engine::PointerDownTarget,
                        public Engine::PointerUpTarget,
                        public Engine::PointerExitTarget,
                        public Engine::PointerClickTarget {
 public:
  // Seconds of game time a press must last, strictly exceeded.
  float durationThreshold = 0.7f;
  // Pointer movement in pixels since the previous event above which a release ends the press.
  float moveDisCancel = 10;
  Engine::ListenerList<> onLongPress;
  bool isPointerDown = false;
  bool longPressTriggered = false;
  double timePressStarted = 0;

  void OnPointerDown(Engine::PointerEvent& event) override;
  void OnPointerUp(Engine::PointerEvent& event) override;
  void OnPointerExit(Engine::PointerEvent& event) override;
  void OnPointerClick(Engine::PointerEvent& event) override;

 protected:
  LongPressTiming() = default;
  void OnUpdate() override;
  virtual void OnShortClick() {}
};

// Raises onLongPress only; a short click does nothing.
class LongPressEventTrigger : public LongPressTiming {};

// Raises onLongPress for a long press and onClick for a click before it.
class LongPressOrClickEventTrigger : public LongPressTiming {
 public:
  Engine::ListenerList<> onClick;

 protected:
  void OnShortClick() override { onClick.Invoke(); }
};
