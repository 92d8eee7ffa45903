/*
 * Converts between local and world space, storing local values and deriving world ones by
 * recursing through the parents on each call. Nothing is cached, so a parent's change shows at
 * once and the cost grows with depth.
 */
#include "engine/core/transform.h"

#include "engine/core/scene_object.h"

namespace Engine {

Transform* Transform::Parent() const {
  SceneObject* parent = m_owner.Parent();
  return parent ? &parent->GetTransform() : nullptr;
}

Vector3 Transform::LocalToWorld(Vector3 localPoint) const {
  // Scales, then rotates, then moves: local x 1 with scale 2, no rotation and position 10 gives
  // 12.
  return Position() + Rotation() * Vector3::Scale(WorldScale(), localPoint);
}

Vector3 Transform::WorldToLocal(Vector3 worldPoint) const {
  // Undoes LocalToWorld in reverse order: 12 - 10 = 2, divided by scale 2, is 1 again. An axis
  // with zero scale yields 0.
  const Vector3 rotated = Quaternion::Inverse(Rotation()) * (worldPoint - Position());
  const Vector3 scale = WorldScale();
  auto divide = [](float value, float by) { return by != 0 ? value / by : 0; };
  return {divide(rotated.x, scale.x), divide(rotated.y, scale.y), divide(rotated.z, scale.z)};
}

Vector3 Transform::Position() const {
  const Transform* parent = Parent();
  return parent ? parent->LocalToWorld(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(Vector3 worldPosition) {
  const Transform* parent = Parent();
  m_localPosition = parent ? parent->WorldToLocal(worldPosition) : worldPosition;
}

Quaternion Transform::Rotation() const {
  const Transform* parent = Parent();
  return parent ? parent->Rotation() * m_localRotation : m_localRotation;
}

void Transform::SetRotation(Quaternion worldRotation) {
  const Transform* parent = Parent();
  // Chosen so that the parent's rotation times the local one gives worldRotation back.
  m_localRotation = parent ? Quaternion::Inverse(parent->Rotation()) * worldRotation : worldRotation;
}

Vector3 Transform::WorldScale() const {
  const Transform* parent = Parent();
  return parent ? Vector3::Scale(parent->WorldScale(), m_localScale) : m_localScale;
}

}  // namespace Engine
