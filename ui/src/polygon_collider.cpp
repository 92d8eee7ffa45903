/*
 * Tests a point against a polygon by counting edge crossings in local space; an odd count means
 * inside.
 */
#include "ui/polygon_collider.h"

#include "engine/core/scene_object.h"

bool PolygonCollider::OverlapPoint(Engine::Vector2 worldPoint) const {
  const Engine::Vector3 local3 = GetTransform().WorldToLocal({worldPoint.x, worldPoint.y, 0});
  const Engine::Vector2 p = Engine::Vector2{local3.x, local3.y} - offset;
  // Counts the edges that a ray from p towards +x crosses.
  bool inside = false;
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const Engine::Vector2 a = points[i];
    const Engine::Vector2 b = points[j];
    // The differing y sides rule out horizontal edges, so the division never has a zero divisor.
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
  }
  return inside;
}
