#pragma once
// 2D collider shapes. A collider's shape lies in its object's local space (offset and sizes are
// local units) and takes the object's world scale and its placement relative to its body when the
// collider is built: when it is enabled, when one of its properties changes, or when it moves to
// another body. Changes reach the simulation at the next physics step.
//
// Sizes are never refused: a piece too thin for the simulation (a box of zero width, a polygon or
// an edge without enough points) has no shape and touches nothing until it gets one, and a
// circle's radius is at least 0.01.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Engine {

class Rigidbody2D;

namespace Internal {
class PhysicsWorld;
class ShapeBuilder;
struct ColliderSlot;
}  // namespace Internal

void RegisterPhysics2DComponents();

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  Vector2 Offset() const { return m_offset; }
  void SetOffset(Vector2 offset);
  // A trigger reports contacts but does not push or get pushed.
  bool IsTrigger() const { return m_isTrigger; }
  void SetTrigger(bool isTrigger);
  // Mass per square unit, for dynamic bodies; 1 by default.
  float Density() const { return m_density; }
  void SetDensity(float density);

  // The rigid body this collider is part of as of the last physics step, or nullptr (static, or
  // not yet in the world).
  Rigidbody2D* AttachedRigidbody() const;
  // Whether the collider's shape, as of the last physics step, contains `worldPoint`.
  bool OverlapPoint(Vector2 worldPoint) const;

 protected:
  Collider2D() = default;
  // Marks the shape for rebuilding at the next physics step.
  void ShapeChanged();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Internal::PhysicsWorld;
  friend void RegisterPhysics2DComponents();
  // Adds the collider's pieces in its object's local space, offset not yet applied.
  virtual void BuildShapes(Internal::ShapeBuilder& builder) const = 0;

  Vector2 m_offset;
  bool m_isTrigger = false;
  float m_density = 1;
  Internal::ColliderSlot* m_slot = nullptr;
};

class BoxCollider2D final : public Collider2D {
 public:
  // Full width and height; 1 x 1 by default.
  Vector2 Size() const { return m_size; }
  void SetSize(Vector2 size);

 private:
  friend void RegisterPhysics2DComponents();
  void BuildShapes(Internal::ShapeBuilder& builder) const override;
  Vector2 m_size{1, 1};
};

class CircleCollider2D final : public Collider2D {
 public:
  // 0.5 by default. Under uneven scale the circle takes the larger of the x and y scales.
  float Radius() const { return m_radius; }
  void SetRadius(float radius);

 private:
  friend void RegisterPhysics2DComponents();
  void BuildShapes(Internal::ShapeBuilder& builder) const override;
  float m_radius = 0.5f;
};

// A filled polygon: its points in order (either winding) with no edge crossing another; it may be
// concave. Made of triangles inside, but touches and reports as one collider.
class PolygonCollider2D final : public Collider2D {
 public:
  const std::vector<Vector2>& Points() const { return m_points; }
  void SetPoints(std::vector<Vector2> points);

 private:
  friend void RegisterPhysics2DComponents();
  void BuildShapes(Internal::ShapeBuilder& builder) const override;
  std::vector<Vector2> m_points;
};

// An open line through its points, solid from both sides; it encloses nothing.
class EdgeCollider2D final : public Collider2D {
 public:
  const std::vector<Vector2>& Points() const { return m_points; }
  void SetPoints(std::vector<Vector2> points);

 private:
  friend void RegisterPhysics2DComponents();
  void BuildShapes(Internal::ShapeBuilder& builder) const override;
  std::vector<Vector2> m_points;
};

}  // namespace Engine
