/*
 * Accepts a hit only inside the PolygonCollider on the same object, which is looked up on demand
 * and cached.
 */
#include "ui/ui_polygon_image.h"

#include "engine/core/scene_object.h"

PolygonCollider* UIPolygonImage::Polygon() const {
  if (!areaPolygon) areaPolygon = Owner().GetComponent<PolygonCollider>();
  return areaPolygon.Get();
}

bool UIPolygonImage::AcceptsHit(Engine::Vector2 screenPoint) const {
  const PolygonCollider* polygon = Polygon();
  // Without a collider nothing is hit.
  return polygon && polygon->OverlapPoint(screenPoint);
}
