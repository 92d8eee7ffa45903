// Button, Slider and ScrollRect.
#include "engine/ui/widgets.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace Engine {
namespace {

Vector2 XY(Vector3 v) { return {v.x, v.y}; }

// A screen/world movement ending at `end`, expressed in `space`'s local space.
Vector2 LocalDelta(const Transform& space, Vector2 end, Vector2 delta) {
  // Converting both ends and subtracting cancels the space's position and leaves its rotation and
  // scale. In a space scaled by 2, a movement of 10 becomes 5.
  const Vector3 to = space.WorldToLocal({end.x, end.y, 0});
  const Vector3 from = space.WorldToLocal({end.x - delta.x, end.y - delta.y, 0});
  return XY(to - from);
}

}  // namespace

// ---- Button ----------------------------------------------------------------------------------

void Button::OnPointerClick(PointerEvent&) {
  // Checked at the click, so a button disabled between press and release does not fire.
  if (m_interactable && IsEnabledInHierarchy()) m_onClick.Invoke();
}

// ---- Slider ----------------------------------------------------------------------------------

void Slider::SetMinValue(float value) {
  m_minValue = value;
  SetValue(m_value);
  // Needed even after SetValue, which returns early when the value itself is unchanged. Raising
  // the maximum from 10 to 20 with the value at 5 keeps the 5 but moves the fill from 0.5 to 0.25.
  UpdateFill();
}

void Slider::SetMaxValue(float value) {
  m_maxValue = value;
  SetValue(m_value);
  UpdateFill();
}

void Slider::SetWholeNumbers(bool wholeNumbers) {
  m_wholeNumbers = wholeNumbers;
  // Turning this on rounds the current value at once and notifies if that changes it; turning it
  // off leaves the value alone.
  SetValue(m_value);
}

void Slider::SetValue(float value) { Store(value, true); }
void Slider::SetValueWithoutNotify(float value) { Store(value, false); }

float Slider::NormalizedValue() const {
  // An empty range would divide by zero.
  if (m_maxValue == m_minValue) return 0;
  return std::clamp((m_value - m_minValue) / (m_maxValue - m_minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
  SetValue(m_minValue + (m_maxValue - m_minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::SetFillRect(RectTransform* fill) {
  m_fillRect = fill;
  UpdateFill();
}

float Slider::Constrain(float value) const {
  if (m_wholeNumbers) value = std::round(value);
  // The limits are sorted because std::clamp needs low before high, and a slider may run from 10
  // down to 0. Clamping after rounding gives the limits the last word.
  return std::clamp(value, std::min(m_minValue, m_maxValue), std::max(m_minValue, m_maxValue));
}

void Slider::Store(float value, bool notify) {
  value = Constrain(value);
  // Compared after constraining, so dragging on past the end raises no further events.
  if (value == m_value) return;
  m_value = value;
  // The value and the fill are both current before listeners run.
  UpdateFill();
  if (notify) m_onValueChanged.Invoke(m_value);
}

void Slider::UpdateFill() {
  RectTransform* fill = m_fillRect.Get();
  if (!fill) return;
  fill->SetAnchorMin({0, 0});
  // The fill is sized by its anchors: at 0.25 they span the left quarter of its parent over the
  // full height.
  fill->SetAnchorMax({NormalizedValue(), 1});
}

void Slider::SetFromPointer(const PointerEvent& event) {
  if (!m_interactable) return;
  RectTransform* fill = m_fillRect.Get();
  // The fill's anchors are relative to its parent, so that parent is the track the pointer is
  // measured on. Without it the slider's own rect serves.
  RectTransform* track = fill && fill->ParentRectTransform() ? fill->ParentRectTransform()
                                                              : Owner().GetComponent<RectTransform>();
  if (!track) return;
  const Rect rect = track->GetRect();
  if (rect.width <= 0) return;
  track->WorldCorners();  // lays the chain out, so the local point below is current
  const Vector3 local = track->GetTransform().WorldToLocal({event.position.x, event.position.y, 0});
  // The rect starts at its left edge, not at the pivot. With width 200 and pivot 0.5, a local x of
  // 50 gives (50 + 100) / 200 = 0.75; points beyond the ends are clamped by SetNormalizedValue.
  SetNormalizedValue((local.x - rect.x) / rect.width);
}

// ---- ScrollRect ------------------------------------------------------------------------------

RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* viewport = m_viewport.Get()) return viewport;
  return Owner().GetComponent<RectTransform>();
}

bool ScrollRect::GetBounds(Bounds& bounds) const {
  RectTransform* content = m_content.Get();
  RectTransform* viewport = Viewport();
  // On false the bounds are left unfilled, so callers must return without reading them.
  if (!content || !viewport) return false;
  viewport->WorldCorners();  // lays the viewport's chain out before reading its transform
  // Starts inside out, so the first corner sets both limits.
  Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector2 high = -low;
  // Takes all four corners, so rotated content yields its enclosing box in viewport space.
  for (const Vector3& corner : content->WorldCorners()) {
    const Vector2 local = XY(viewport->GetTransform().WorldToLocal(corner));
    low = {std::min(low.x, local.x), std::min(low.y, local.y)};
    high = {std::max(high.x, local.x), std::max(high.y, local.y)};
  }
  bounds = {{low.x, low.y, high.x - low.x, high.y - low.y}, viewport->GetRect()};
  return true;
}

Vector2 ScrollRect::NormalizedPosition() const {
  Bounds b;
  if (!GetBounds(b)) return {};
  const auto axis = [](float contentMin, float contentSize, float viewMin, float viewSize) {
    // 0 means the minimum edges meet, 1 the maximum edges. For a view from 0 to 100 and content
    // 300 long starting at -50, this is 50 / 200 = 0.25. Content that fits reports 0.
    return contentSize > viewSize ? (viewMin - contentMin) / (contentSize - viewSize) : 0.0f;
  };
  return {axis(b.content.x, b.content.width, b.view.x, b.view.width),
          axis(b.content.y, b.content.height, b.view.y, b.view.height)};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
  Bounds b;
  if (!GetBounds(b)) return;
  const auto axis = [](float n, float contentMin, float contentSize, float viewMin, float viewSize) {
    if (contentSize <= viewSize) return 0.0f;
    // Target start minus current start: in the same view, 0.25 puts the content at -50, so content
    // now at 0 moves by -50.
    return viewMin - std::clamp(n, 0.0f, 1.0f) * (contentSize - viewSize) - contentMin;
  };
  MoveContent({axis(position.x, b.content.x, b.content.width, b.view.x, b.view.width),
               axis(position.y, b.content.y, b.content.height, b.view.y, b.view.height)});
}

void ScrollRect::OnDrag(PointerEvent& event) {
  Bounds b;
  RectTransform* viewport = Viewport();
  if (!GetBounds(b)) return;
  // Brought into viewport space, where the bounds are measured.
  const Vector2 delta = LocalDelta(viewport->GetTransform(), event.position, event.delta);
  if (m_movement == ScrollMovement::Unrestricted) {
    MoveContent({m_horizontal ? delta.x : 0, m_vertical ? delta.y : 0});
    return;
  }
  // Keeps the content covering the viewport along each axis it can scroll.
  const auto axis = [](bool enabled, float move, float contentMin, float contentSize, float viewMin, float viewSize) {
    if (!enabled || contentSize <= viewSize) return 0.0f;
    // Returns the part of the move that fits. With a view from 0 to 100 and content 300 long, the
    // start may lie from -200 to 0; at -190 a move of -30 stops at -200 and gives -10.
    return std::clamp(contentMin + move, viewMin + viewSize - contentSize, viewMin) - contentMin;
  };
  MoveContent({axis(m_horizontal, delta.x, b.content.x, b.content.width, b.view.x, b.view.width),
               axis(m_vertical, delta.y, b.content.y, b.content.height, b.view.y, b.view.height)});
}

void ScrollRect::MoveContent(Vector2 delta) {
  // A move of zero raises no change event. Otherwise content and viewport are used unchecked, so
  // call this only after GetBounds has succeeded.
  if (delta == Vector2{}) return;
  RectTransform* content = m_content.Get();
  const Transform& view = Viewport()->GetTransform();
  const Vector3 worldFrom = view.LocalToWorld({});
  const Vector3 worldTo = view.LocalToWorld({delta.x, delta.y, 0});
  // anchoredPosition lives in the content parent's space, which may scale differently.
  Vector2 parentDelta = XY(worldTo - worldFrom);
  if (const Transform* parent = content->GetTransform().Parent()) {
    // Subtracting two converted points drops the parent's own position. Content without a parent
    // keeps the world difference.
    parentDelta = XY(parent->WorldToLocal(worldTo) - parent->WorldToLocal(worldFrom));
  }
  content->SetAnchoredPosition(content->AnchoredPosition() + parentDelta);
  // Measured anew after the move, so listeners get the position actually reached.
  m_onValueChanged.Invoke(NormalizedPosition());
}

}  // namespace Engine
