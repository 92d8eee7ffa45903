#pragma once
// Rectangle layout for canvas UI. A RectTransform sits on a scene object and drives that object's
// Transform (its local x and y) from a rectangle placed inside the parent's rectangle:
//
//   anchors      two points in the parent rect, 0..1 on each axis (min = bottom-left). Equal anchors
//                pin the rect to a point; apart, the rect stretches with the parent.
//   pivot        the point of the own rect, 0..1, that the Transform's position stands on.
//   anchoredPosition   the pivot's offset from the anchor reference point (the anchors blended by
//                the pivot).
//   sizeDelta    the rect's size minus the size of the area between the anchors.
//   offsetMin/Max      the rect's corners relative to the anchor corners; another view of
//                anchoredPosition and sizeDelta.
//
// The parent rect is the parent object's RectTransform rect; an object whose parent has none lays
// out against the screen rect (0, 0, Screen::Width(), Screen::Height()), which is how a root
// Canvas gets its own rect (see canvas.h).
//
// Every setter lays out this object and everything below it at once. Moving objects with
// SceneObject::SetParent bypasses that; use RectTransform::SetParent, or any read of world corners
// (which re-lays out the chain above it first).
#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Engine {

class SceneObject;

class RectTransform : public Component {
 public:
  Vector2 AnchorMin() const { return m_anchorMin; }
  Vector2 AnchorMax() const { return m_anchorMax; }
  Vector2 AnchoredPosition() const { return m_anchoredPosition; }
  Vector2 SizeDelta() const { return m_sizeDelta; }
  Vector2 Pivot() const { return m_pivot; }
  void SetAnchorMin(Vector2 anchor);
  void SetAnchorMax(Vector2 anchor);
  void SetAnchoredPosition(Vector2 position);
  void SetSizeDelta(Vector2 sizeDelta);
  void SetPivot(Vector2 pivot);

  Vector2 OffsetMin() const { return m_anchoredPosition - Vector2{m_sizeDelta.x * m_pivot.x, m_sizeDelta.y * m_pivot.y}; }
  Vector2 OffsetMax() const;
  // Moves one corner and leaves the other where it is.
  void SetOffsetMin(Vector2 offset);
  void SetOffsetMax(Vector2 offset);
  // Sets the size along an axis (0 = x, 1 = y) whatever the anchors, keeping the pivot in place.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // The rect in this object's local space: its origin is the pivot.
  Rect GetRect() const;
  // The rect this one lays out in, in the parent's local space.
  Rect ParentRect() const;
  // The corners in world space: bottom-left, top-left, top-right, bottom-right. For a screen-space
  // canvas world space is screen pixels.
  std::array<Vector3, 4> WorldCorners() const;
  // Whether a screen point (world space of an overlay canvas) lies inside the rect.
  bool ContainsScreenPoint(Vector2 screenPoint) const;

  // Moves the object under `parent` (nullptr: to the scene root). With `keepWorld` it stays where
  // it is on screen with the same size: anchors are kept and anchoredPosition and sizeDelta are
  // recomputed. Otherwise anchors, anchoredPosition and sizeDelta are kept and the rect is laid out
  // anew in the new parent.
  void SetParent(SceneObject* parent, bool keepWorld = true);

  // The RectTransform of the parent object, or nullptr.
  RectTransform* ParentRectTransform() const;

  // Lays out this object and all below it; setters call it, readers of world corners call
  // LayoutChain.
  void Relayout();

 protected:
  void OnCreate() override { Relayout(); }

 private:
  friend void RegisterUiComponents();

  void ApplyOwnLayout();
  // Lays out every RectTransform from the topmost one down to this one.
  void LayoutChain() const;
  Vector2 AnchorReference(const Rect& parent) const;

  Vector2 m_anchorMin{0.5f, 0.5f};
  Vector2 m_anchorMax{0.5f, 0.5f};
  Vector2 m_anchoredPosition;
  Vector2 m_sizeDelta{100, 100};
  Vector2 m_pivot{0.5f, 0.5f};
};

}  // namespace Engine
