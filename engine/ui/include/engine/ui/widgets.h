#pragma once
// Interactive widgets: Button, Slider and ScrollRect. They receive pointer events from the
// EventRouter like any other component.
#include <functional>
#include <map>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/events.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

class RectTransform;

// Listeners kept by id, run in the order added; a listener may add or remove listeners.
template <class... Args>
class ListenerList {
 public:
  int Add(std::function<void(Args...)> listener) {
    m_listeners.emplace(m_nextId, std::move(listener));
    return m_nextId++;
  }
  void Remove(int id) { m_listeners.erase(id); }
  void Invoke(Args... args) const {
    const auto listeners = m_listeners;
    for (const auto& [id, listener] : listeners) listener(args...);
  }

 private:
  int m_nextId = 1;
  std::map<int, std::function<void(Args...)>> m_listeners;
};

class Button : public Component, public PointerClickTarget, public SelectTarget {
 public:
  bool Interactable() const { return m_interactable; }
  void SetInteractable(bool interactable) { m_interactable = interactable; }
  // Runs on a click routed to this button while it is interactable and enabled.
  int AddClickListener(std::function<void()> listener) { return m_onClick.Add(std::move(listener)); }
  void RemoveClickListener(int id) { m_onClick.Remove(id); }

  void OnPointerClick(PointerEvent& event) override;
  void OnSelect(SelectionEvent&) override {}

 private:
  friend void RegisterUiComponents();

  bool m_interactable = true;
  ListenerList<> m_onClick;
};

// A value between MinValue and MaxValue, shown by a fill rect that spans the left part of its
// parent up to the value (its anchors run from 0 to the normalised value along x). Pressing or
// dragging on the slider sets the value from the pointer's place along the fill rect's parent
// (or along the slider's own rect when it has no fill rect).
class Slider : public Component, public PointerDownTarget, public DragTarget {
 public:
  float MinValue() const { return m_minValue; }
  float MaxValue() const { return m_maxValue; }
  void SetMinValue(float value);
  void SetMaxValue(float value);
  bool WholeNumbers() const { return m_wholeNumbers; }
  void SetWholeNumbers(bool wholeNumbers);
  float Value() const { return m_value; }
  // Rounds (with whole numbers), clamps between the bounds, and runs the listeners if the value
  // changed. Bounds given in the wrong order are taken the other way round.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // 0 at MinValue, 1 at MaxValue; 0 when the bounds are equal.
  float NormalizedValue() const;
  void SetNormalizedValue(float normalized);
  bool Interactable() const { return m_interactable; }
  void SetInteractable(bool interactable) { m_interactable = interactable; }

  RectTransform* FillRect() const { return m_fillRect.Get(); }
  void SetFillRect(RectTransform* fill);

  int AddValueChangedListener(std::function<void(float)> listener) { return m_onValueChanged.Add(std::move(listener)); }
  void RemoveValueChangedListener(int id) { m_onValueChanged.Remove(id); }

  void OnPointerDown(PointerEvent& event) override { SetFromPointer(event); }
  void OnDrag(PointerEvent& event) override { SetFromPointer(event); }

 protected:
  // Documents set the fields raw; the value is brought into its bounds once the slider runs.
  void OnEnable() override {
    m_value = Constrain(m_value);
    UpdateFill();
  }

 private:
  friend void RegisterUiComponents();

  float Constrain(float value) const;
  void Store(float value, bool notify);
  void UpdateFill();
  void SetFromPointer(const PointerEvent& event);

  float m_minValue = 0;
  float m_maxValue = 1;
  float m_value = 0;
  bool m_wholeNumbers = false;
  bool m_interactable = true;
  Ref<RectTransform> m_fillRect;
  ListenerList<float> m_onValueChanged;
};

// A viewport showing part of a larger content rect. NormalizedPosition is (0, 0) with the content's
// bottom-left corner at the viewport's, (1, 1) with the top-right corners together; along an axis
// where the content is no larger than the viewport it reads 0 and setting it does nothing.
// Dragging moves the content along the enabled axes, held inside those bounds; with the movement
// Unrestricted it follows the drag freely (a knob inside a joystick ring).
enum class ScrollMovement { Clamped = 0, Unrestricted = 1 };

class ScrollRect : public Component, public DragBeginTarget, public DragTarget, public DragEndTarget {
 public:
  RectTransform* Content() const { return m_content.Get(); }
  void SetContent(RectTransform* content) { m_content = content; }
  // The visible area; the ScrollRect's own RectTransform when none is set.
  RectTransform* Viewport() const;
  void SetViewport(RectTransform* viewport) { m_viewport = viewport; }
  bool Horizontal() const { return m_horizontal; }
  void SetHorizontal(bool horizontal) { m_horizontal = horizontal; }
  bool Vertical() const { return m_vertical; }
  void SetVertical(bool vertical) { m_vertical = vertical; }
  ScrollMovement Movement() const { return m_movement; }
  void SetMovement(ScrollMovement movement) { m_movement = movement; }

  Vector2 NormalizedPosition() const;
  // Each component is clamped to 0..1.
  void SetNormalizedPosition(Vector2 position);
  bool IsDragging() const { return m_dragging; }

  int AddValueChangedListener(std::function<void(Vector2)> listener) { return m_onValueChanged.Add(std::move(listener)); }
  void RemoveValueChangedListener(int id) { m_onValueChanged.Remove(id); }

  void OnDragBegin(PointerEvent&) override { m_dragging = true; }
  void OnDrag(PointerEvent& event) override;
  void OnDragEnd(PointerEvent&) override { m_dragging = false; }

 private:
  friend void RegisterUiComponents();

  // Content bounds and viewport rect, both in the viewport's local space.
  struct Bounds {
    Rect content;
    Rect view;
  };
  bool GetBounds(Bounds& bounds) const;
  // Moves the content by `delta` in viewport space.
  void MoveContent(Vector2 delta);

  Ref<RectTransform> m_content;
  Ref<RectTransform> m_viewport;
  bool m_horizontal = true;
  bool m_vertical = true;
  ScrollMovement m_movement = ScrollMovement::Clamped;
  bool m_dragging = false;
  ListenerList<Vector2> m_onValueChanged;
};

}  // namespace Engine
