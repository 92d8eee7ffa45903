#include "ui/long_press.h"

#include "engine/core/time.h"

void LongPressTiming::OnPointerDown(Engine::PointerEvent&) {
  timePressStarted = Engine::Time::GameTime();
  isPointerDown = true;
  longPressTriggered = false;
}

void LongPressTiming::OnPointerUp(Engine::PointerEvent& event) {
  // A still release waits for the click that follows it; a fast one, or the end of a drag (after
  // which no click comes), ends the press here.
  if (event.delta.Magnitude() > moveDisCancel || event.dragging) isPointerDown = false;
}

void LongPressTiming::OnPointerExit(Engine::PointerEvent&) { isPointerDown = false; }

void LongPressTiming::OnPointerClick(Engine::PointerEvent&) {
  if (longPressTriggered) return;
  OnShortClick();
  isPointerDown = false;
}

void LongPressTiming::OnUpdate() {
  if (!isPointerDown || longPressTriggered) return;
  if (Engine::Time::GameTime() - timePressStarted > durationThreshold) {
    longPressTriggered = true;
    onLongPress.Invoke();
  }
}
