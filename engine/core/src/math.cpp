#include "engine/core/math.h"

#include <numbers>

namespace Engine {
namespace {

constexpr float kHalfDegreesToRadians = std::numbers::pi_v<float> / 360;

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  const Vector3 unit = axis.Normalized();
  if (unit == Vector3{}) return Identity();
  const float half = degrees * kHalfDegreesToRadians;
  const float s = std::sin(half);
  return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
  const Quaternion aboutX = AngleAxis(xDegrees, {1, 0, 0});
  const Quaternion aboutY = AngleAxis(yDegrees, {0, 1, 0});
  const Quaternion aboutZ = AngleAxis(zDegrees, {0, 0, 1});
  return aboutY * aboutX * aboutZ;
}

Quaternion Quaternion::Inverse(Quaternion q) {
  const float lengthSquared = Dot(q, q);
  if (lengthSquared <= 0) return Identity();
  return {-q.x / lengthSquared, -q.y / lengthSquared, -q.z / lengthSquared, q.w / lengthSquared};
}

Quaternion Quaternion::Normalized() const {
  const float length = std::sqrt(Dot(*this, *this));
  if (length <= 0) return Identity();
  return {x / length, y / length, z / length, w / length};
}

Quaternion operator*(Quaternion a, Quaternion b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
      a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
      a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
  };
}

Vector3 operator*(Quaternion q, Vector3 v) {
  // v + 2w(u x v) + 2u x (u x v), with u the vector part: cheaper than q v q^-1.
  const Vector3 u{q.x, q.y, q.z};
  const Vector3 t = Vector3::Cross(u, v) * 2;
  return v + t * q.w + Vector3::Cross(u, t);
}

}  // namespace Engine
