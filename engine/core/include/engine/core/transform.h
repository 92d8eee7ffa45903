#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent, and the
// world placement derived from them. Every scene object owns exactly one; the hierarchy itself
// (parent and children) is kept by the scene object and only read here.
#include "engine/core/math.h"

namespace Engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : m_owner(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Owner() const { return m_owner; }
  // The parent's transform, or nullptr for a root object.
  Transform* Parent() const;

  Vector3 LocalPosition() const { return m_localPosition; }
  void SetLocalPosition(Vector3 position) { m_localPosition = position; }
  Quaternion LocalRotation() const { return m_localRotation; }
  void SetLocalRotation(Quaternion rotation) { m_localRotation = rotation; }
  Vector3 LocalScale() const { return m_localScale; }
  void SetLocalScale(Vector3 scale) { m_localScale = scale; }

  Vector3 Position() const;
  void SetPosition(Vector3 worldPosition);
  Quaternion Rotation() const;
  void SetRotation(Quaternion worldRotation);
  // World scale as the product of the scales up the hierarchy; exact unless a rotated parent is
  // scaled unevenly, which would need a shear no Vector3 can express.
  Vector3 WorldScale() const;

  // A point in this transform's local space expressed in world space, and back.
  Vector3 LocalToWorld(Vector3 localPoint) const;
  Vector3 WorldToLocal(Vector3 worldPoint) const;

 private:
  SceneObject& m_owner;
  Vector3 m_localPosition;
  Quaternion m_localRotation;
  Vector3 m_localScale{1, 1, 1};
};

}  // namespace Engine
