#pragma once
// An invisible UI element whose clickable area is a polygon: the graphic is hit, as every graphic,
// inside its rect, and this filter narrows the hit to the polygon collider.
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "ui/polygon_collider.h"

class UIPolygonImage : public Engine::Image, public Engine::IHitTestFilter {
 public:
  // Found lazily, also from the const hit test: the collider on this object when not set.
  mutable Engine::Ref<PolygonCollider> areaPolygon;

  PolygonCollider* Polygon() const;
  // The engine lays every canvas, camera ones included, out in screen pixels, so the polygon is
  // tested against the screen point itself. Without a polygon nothing is hit.
  bool AcceptsHit(Engine::Vector2 screenPoint) const override;
};
