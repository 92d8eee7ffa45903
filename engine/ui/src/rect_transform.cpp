/*
 * Computes rectangles from anchors, pivot, size delta and anchored position, and writes the
 * resulting position to the Transform. Sizes come from above: GetRect asks the parent's rect, or
 * the screen where the parent has none. Setters store a value and push the layout down to the
 * children through Relayout. WorldCorners and ContainsScreenPoint first bring the chain of
 * ancestors up to date, since the screen may have changed without any setter running.
 */
#include "engine/ui/rect_transform.h"

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/screen.h"

namespace Engine {
namespace {

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 Size(const Rect& rect) { return {rect.width, rect.height}; }
Vector2 Min(const Rect& rect) { return {rect.x, rect.y}; }

}  // namespace

void RectTransform::SetAnchorMin(Vector2 anchor) {
  m_anchorMin = anchor;
  Relayout();
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
  m_anchorMax = anchor;
  Relayout();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
  m_anchoredPosition = position;
  Relayout();
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
  m_sizeDelta = sizeDelta;
  Relayout();
}

void RectTransform::SetPivot(Vector2 pivot) {
  m_pivot = pivot;
  Relayout();
}

Vector2 RectTransform::OffsetMax() const {
  // With position 10, size 100 and pivot 0.5 on one axis, this is 10 + 50 = 60.
  return m_anchoredPosition + Mul(m_sizeDelta, Vector2{1 - m_pivot.x, 1 - m_pivot.y});
}

void RectTransform::SetOffsetMin(Vector2 offset) {
  const Vector2 change = offset - OffsetMin();
  m_sizeDelta = m_sizeDelta - change;
  // Size and position change together so that the opposite edge stays put. With position 10, size
  // 100 and pivot 0.5, a change of 20 gives size 80 and position 20: the far edge remains at 60.
  m_anchoredPosition = m_anchoredPosition + Mul(change, Vector2{1 - m_pivot.x, 1 - m_pivot.y});
  Relayout();
}

void RectTransform::SetOffsetMax(Vector2 offset) {
  const Vector2 change = offset - OffsetMax();
  m_sizeDelta = m_sizeDelta + change;
  m_anchoredPosition = m_anchoredPosition + Mul(change, m_pivot);
  Relayout();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  const Vector2 parentSize = Size(ParentRect());
  // Solves GetRect for the size delta. With a parent 800 wide and anchors 0.25 and 0.75, a size of
  // 500 needs 500 - 400 = 100.
  if (axis == 0) m_sizeDelta.x = size - (m_anchorMax.x - m_anchorMin.x) * parentSize.x;
  else m_sizeDelta.y = size - (m_anchorMax.y - m_anchorMin.y) * parentSize.y;
  Relayout();
}

Rect RectTransform::GetRect() const {
  const Vector2 size = m_sizeDelta + Mul(m_anchorMax - m_anchorMin, Size(ParentRect()));
  // The local origin is the pivot: a width of 100 with pivot 0.5 spans -50 to 50.
  return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::ParentRect() const {
  if (const RectTransform* parent = ParentRectTransform()) return parent->GetRect();
  return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

RectTransform* RectTransform::ParentRectTransform() const {
  SceneObject* parent = Owner().Parent();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
  // Between spread anchors the pivot picks the point: anchors 0 and 1 with pivot 0.5 refer to the
  // parent's middle.
  const Vector2 anchor = m_anchorMin + Mul(m_anchorMax - m_anchorMin, m_pivot);
  return Min(parent) + Mul(anchor, Size(parent));
}

void RectTransform::ApplyOwnLayout() {
  const Vector2 position = AnchorReference(ParentRect()) + m_anchoredPosition;
  Transform& transform = GetTransform();
  // Layout is flat, so the depth set on the Transform is kept.
  transform.SetLocalPosition({position.x, position.y, transform.LocalPosition().z});
}

void RectTransform::Relayout() {
  ApplyOwnLayout();
  for (SceneObject* child : Owner().Children()) {
    // A child without a RectTransform ends the walk on its branch.
    if (auto* rect = child->GetComponent<RectTransform>()) rect->Relayout();
  }
}

// Recursion rather than a list of the chain: presenters read the corners of every rect each frame,
// and this way that costs no allocation.
void RectTransform::LayoutChain() const {
  if (const RectTransform* parent = ParentRectTransform()) parent->LayoutChain();
  // The cast lets const readers refresh the Transform; the rect's own layout fields are not
  // touched.
  const_cast<RectTransform*>(this)->ApplyOwnLayout();
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
  LayoutChain();
  const Rect rect = GetRect();
  const Transform& transform = GetTransform();
  return {transform.LocalToWorld({rect.x, rect.y, 0}), transform.LocalToWorld({rect.x, rect.YMax(), 0}),
          transform.LocalToWorld({rect.XMax(), rect.YMax(), 0}), transform.LocalToWorld({rect.XMax(), rect.y, 0})};
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
  LayoutChain();
  // Takes screen coordinates as world coordinates at depth 0.
  const Vector3 local = GetTransform().WorldToLocal({screenPoint.x, screenPoint.y, 0});
  return GetRect().Contains({local.x, local.y});
}

void RectTransform::SetParent(SceneObject* parent, bool keepWorld) {
  LayoutChain();
  // Measured before the move, because the size depends on the parent.
  const Rect before = GetRect();
  Owner().SetParent(parent, keepWorld);
  if (keepWorld) {
    // The Transform kept the world placement; express the same rect in the new parent's terms.
    const Rect parentRect = ParentRect();
    const Vector3 local = GetTransform().LocalPosition();
    // The inverse of GetRect and, on the next line, of ApplyOwnLayout, so the Relayout below
    // reproduces the same size and place. Without keepWorld the fields stay as they are and
    // stretch to the new parent.
    m_sizeDelta = Size(before) - Mul(m_anchorMax - m_anchorMin, Size(parentRect));
    m_anchoredPosition = Vector2{local.x, local.y} - AnchorReference(parentRect);
  }
  Relayout();
}

}  // namespace Engine
