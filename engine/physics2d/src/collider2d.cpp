/*
 * Connects colliders to the physics world and describes their shapes to it. Enabling registers a
 * collider and disabling removes it; in between, m_slot links it to its body and Box2D fixtures.
 * Setters only store the value and flag the slot, so several changes before a step cost one
 * rebuild, which reads the fields through BuildShapes.
 */
#include "engine/physics2d/collider2d.h"

#include <utility>

#include "engine/physics2d/rigidbody2d.h"
#include "physics_world.h"
#include "shape_builder.h"

namespace Engine {

Collider2D::~Collider2D() {
  // OnDisable normally unregisters; this covers a collider dropped without its callbacks.
  if (!m_slot) return;
  if (Internal::PhysicsWorld* world = Internal::PhysicsWorld::Existing()) world->RemoveCollider(*this);
}

void Collider2D::OnEnable() { Internal::PhysicsWorld::Current().AddCollider(*this); }

void Collider2D::OnDisable() {
  if (Internal::PhysicsWorld* world = Internal::PhysicsWorld::Existing()) world->RemoveCollider(*this);
}

void Collider2D::ShapeChanged() {
  // Without a slot there is nothing to flag: the stored fields are read when the collider is built
  // after enabling.
  if (m_slot) m_slot->needsBuild = true;
}

void Collider2D::SetOffset(Vector2 offset) {
  m_offset = offset;
  ShapeChanged();
}

void Collider2D::SetTrigger(bool isTrigger) {
  m_isTrigger = isTrigger;
  ShapeChanged();
}

void Collider2D::SetDensity(float density) {
  m_density = density;
  ShapeChanged();
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
  return m_slot && m_slot->body ? m_slot->body->rigidbody : nullptr;
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
  if (!m_slot) return false;
  // One collider may own several fixtures, so a hit in any piece counts; with no fixtures the
  // answer is false.
  for (const b2Fixture* fixture : m_slot->fixtures) {
    if (fixture->TestPoint({worldPoint.x, worldPoint.y})) return true;
  }
  return false;
}

void BoxCollider2D::SetSize(Vector2 size) {
  m_size = size;
  ShapeChanged();
}

void BoxCollider2D::BuildShapes(Internal::ShapeBuilder& builder) const {
  // Size (2, 1) gives half (1, 0.5) and corners from (-1, -0.5) to (1, 0.5), centred on the local
  // origin because the offset is not applied here.
  const Vector2 half = m_size / 2;
  const Vector2 corners[] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
  builder.AddPolygon(corners);
}

void CircleCollider2D::SetRadius(float radius) {
  m_radius = radius;
  ShapeChanged();
}

void CircleCollider2D::BuildShapes(Internal::ShapeBuilder& builder) const { builder.AddCircle({}, m_radius); }

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
  m_points = std::move(points);
  ShapeChanged();
}

void PolygonCollider2D::BuildShapes(Internal::ShapeBuilder& builder) const { builder.AddPolygon(m_points); }

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
  m_points = std::move(points);
  ShapeChanged();
}

void EdgeCollider2D::BuildShapes(Internal::ShapeBuilder& builder) const {
  // Three points give two edges, and the last point is not joined to the first. Writing i + 1 <
  // size() avoids the unsigned wrap that size() - 1 would have on an empty list.
  for (size_t i = 0; i + 1 < m_points.size(); ++i) builder.AddEdge(m_points[i], m_points[i + 1]);
}

}  // namespace Engine
