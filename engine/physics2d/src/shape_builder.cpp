/*
 * Builds Box2D fixtures from circles, polygons and edges given in an object's local space. The Add
 * methods convert points with ToBody first, so size and winding are judged on body-space values,
 * then hand a shape to Attach, which creates the fixture and records it in the caller's list.
 * Polygons that are concave or have too many points are cut into triangles.
 */
#include "shape_builder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"

namespace Engine::Internal {
namespace {

// Box2D merges points closer than half its linear slop and turns a polygon it cannot hull into a
// unit box, so pieces thinner than this are dropped instead of handed to it.
constexpr float kMinimumExtent = 2 * b2_linearSlop;

float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) { return b2Cross(a - o, b - o); }

// Shoelace sum, positive for counter-clockwise points: the square (0,0), (1,0), (1,1), (0,1) adds
// 0 + 1 + 1 + 0 and gives 1.
float SignedArea(std::span<const b2Vec2> points) {
  float twice = 0;
  for (size_t i = 0; i < points.size(); ++i) twice += b2Cross(points[i], points[(i + 1) % points.size()]);
  return twice / 2;
}

bool IsConvexCounterClockwise(std::span<const b2Vec2> points) {
  for (size_t i = 0; i < points.size(); ++i) {
    const b2Vec2 a = points[i], b = points[(i + 1) % points.size()], c = points[(i + 2) % points.size()];
    if (Cross(a, b, c) < 0) return false;
  }
  return true;
}

bool InsideTriangle(b2Vec2 p, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Ear clipping of a simple counter-clockwise polygon. Adds the triangles to `triangles` (three
// points each); a polygon that is not simple ends early with the ears found so far.
void Triangulate(std::vector<b2Vec2> polygon, std::vector<b2Vec2>& triangles) {
  while (polygon.size() > 3) {
    const size_t n = polygon.size();
    bool clipped = false;
    for (size_t i = 0; i < n && !clipped; ++i) {
      const b2Vec2 a = polygon[(i + n - 1) % n], b = polygon[i], c = polygon[(i + 1) % n];
      if (Cross(a, b, c) <= 0) continue;  // reflex or flat corner: not an ear
      const bool blocked = std::ranges::any_of(polygon, [&](b2Vec2 p) {
        // Corners are skipped by value, so another vertex at the same position as one does not
        // block the ear; other points on the triangle's border do.
        return !(p == a) && !(p == b) && !(p == c) && InsideTriangle(p, a, b, c);
      });
      if (blocked) continue;
      triangles.insert(triangles.end(), {a, b, c});
      // Each clip removes one vertex, so the loop ends, and n points give n - 2 triangles: 5
      // points give 3.
      polygon.erase(polygon.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
    }
    if (!clipped) return;
  }
  if (polygon.size() == 3) triangles.insert(triangles.end(), polygon.begin(), polygon.end());
}

}  // namespace

// Everything but the offset is held by reference and must outlive the builder.
ShapeBuilder::ShapeBuilder(b2Body& body, const Transform& transform, Vector2 offset, const b2FixtureDef& settings,
                           std::vector<b2Fixture*>& fixtures)
    : m_body(body), m_transform(transform), m_offset(offset), m_settings(settings), m_fixtures(fixtures) {}

b2Vec2 ShapeBuilder::ToBody(Vector2 local) const {
  const Vector3 world = m_transform.LocalToWorld({local.x + m_offset.x, local.y + m_offset.y, 0});
  return m_body.GetLocalPoint({world.x, world.y});
}

void ShapeBuilder::Attach(const b2Shape& shape) {
  b2FixtureDef definition = m_settings;
  // CreateFixture clones the shape, so callers may pass one that lives on their stack.
  definition.shape = &shape;
  m_fixtures.push_back(m_body.CreateFixture(&definition));
}

void ShapeBuilder::AddCircle(Vector2 center, float radius) {
  const Vector3 scale = m_transform.WorldScale();
  b2CircleShape circle;
  circle.m_p = ToBody(center);
  // A circle cannot become an ellipse, so the larger axis scale wins, without its sign: radius 0.5
  // under scale (2, -3) becomes 1.5.
  circle.m_radius = std::max(radius * std::max(std::fabs(scale.x), std::fabs(scale.y)), kMinimumExtent);
  Attach(circle);
}

void ShapeBuilder::AddPolygon(std::span<const Vector2> points) {
  if (points.size() < 3) return;
  std::vector<b2Vec2> polygon;
  polygon.reserve(points.size());
  for (Vector2 point : points) polygon.push_back(ToBody(point));
  // A mirroring scale flips the winding, so it is measured after ToBody; the convexity test and
  // the ear clipping both need counter-clockwise points.
  if (SignedArea(polygon) < 0) std::ranges::reverse(polygon);
  if (polygon.size() <= b2_maxPolygonVertices && IsConvexCounterClockwise(polygon)) return AddConvex(polygon);
  std::vector<b2Vec2> triangles;
  Triangulate(std::move(polygon), triangles);
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) AddConvex(std::span(triangles).subspan(i, 3));
}

void ShapeBuilder::AddConvex(std::span<const b2Vec2> points) {
  for (size_t i = 0; i < points.size(); ++i) {
    if (b2Distance(points[i], points[(i + 1) % points.size()]) < kMinimumExtent) return;
  }
  // A sliver can have three long edges and still almost no area, which the edge check lets
  // through.
  if (SignedArea(points) < kMinimumExtent * kMinimumExtent) return;
  b2PolygonShape polygon;
  polygon.Set(points.data(), static_cast<int32>(points.size()));
  Attach(polygon);
}

void ShapeBuilder::AddEdge(Vector2 from, Vector2 to) {
  const b2Vec2 a = ToBody(from), b = ToBody(to);
  if (b2Distance(a, b) < kMinimumExtent) return;
  b2EdgeShape edge;
  edge.SetTwoSided(a, b);
  Attach(edge);
}

}  // namespace Engine::Internal
