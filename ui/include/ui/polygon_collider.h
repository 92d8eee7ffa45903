#pragma once
// A polygon area on a scene object, in the object's local space, that answers whether a world
// point lies inside it. The UI polygon hit test and the model turner read it; on a canvas, world
// space is screen pixels.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

class PolygonCollider : public Engine::Component {
 public:
  // Shifts every point, in local units.
  Engine::Vector2 offset;
  // The outline in order, either winding; fewer than three points enclose nothing.
  std::vector<Engine::Vector2> points;

  // Whether the point, taken in this object's local space, is inside the outline (even-odd rule).
  bool OverlapPoint(Engine::Vector2 worldPoint) const;
};
