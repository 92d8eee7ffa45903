#pragma once
// Turns a collider's pieces, given in its object's local space, into fixtures on the body that
// holds it: points go through the object's transform to world space and from there into the
// body's frame, so offsets, rotations and scales anywhere up the hierarchy are all taken in.
#include <box2d/box2d.h>

#include <span>
#include <vector>

#include "engine/core/math.h"

namespace Engine {
class Transform;
}

namespace Engine::Internal {

class ShapeBuilder {
 public:
  ShapeBuilder(b2Body& body, const Transform& transform, Vector2 offset, const b2FixtureDef& settings,
               std::vector<b2Fixture*>& fixtures);

  void AddCircle(Vector2 center, float radius);
  // Any simple polygon, either winding, convex or not.
  void AddPolygon(std::span<const Vector2> points);
  void AddEdge(Vector2 from, Vector2 to);

 private:
  // A convex piece of at most b2_maxPolygonVertices points, counter-clockwise in body space.
  void AddConvex(std::span<const b2Vec2> points);
  b2Vec2 ToBody(Vector2 local) const;
  void Attach(const b2Shape& shape);

  b2Body& m_body;
  const Transform& m_transform;
  Vector2 m_offset;
  const b2FixtureDef& m_settings;
  std::vector<b2Fixture*>& m_fixtures;
};

}  // namespace Engine::Internal
