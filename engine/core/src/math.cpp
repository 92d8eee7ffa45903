#include "engine/core/math.h"

#include <algorithm>
#include <numbers>

namespace Engine {
namespace {

constexpr float kHalfDegreesToRadians = std::numbers::pi_v<float> / 360;
constexpr float kRadiansToDegrees = 180 / std::numbers::pi_v<float>;

// An angle in degrees brought into 0 (inclusive) to 360 (exclusive).
float Wrapped360(float degrees) {
  const float wrapped = std::fmod(degrees, 360.0f);
  return wrapped < 0 ? wrapped + 360 : (wrapped >= 360 ? 0 : wrapped);
}

// The rotation whose matrix has the columns `x`, `y` and `z` (an orthonormal, right-handed basis).
Quaternion FromBasis(Vector3 x, Vector3 y, Vector3 z) {
  const float trace = x.x + y.y + z.z;
  if (trace > 0) {
    const float s = std::sqrt(trace + 1) * 2;
    return {(y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, s / 4};
  }
  if (x.x > y.y && x.x > z.z) {
    const float s = std::sqrt(1 + x.x - y.y - z.z) * 2;
    return {s / 4, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
  }
  if (y.y > z.z) {
    const float s = std::sqrt(1 + y.y - x.x - z.z) * 2;
    return {(y.x + x.y) / s, s / 4, (z.y + y.z) / s, (z.x - x.z) / s};
  }
  const float s = std::sqrt(1 + z.z - x.x - y.y) * 2;
  return {(z.x + x.z) / s, (z.y + y.z) / s, s / 4, (x.y - y.x) / s};
}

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

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
  const Vector3 z = forward.Normalized();
  if (z == Vector3{}) return Identity();
  Vector3 x = Vector3::Cross(upwards, z).Normalized();
  if (x == Vector3{}) {
    // No up that is not along forward: any axis across forward will do.
    const Vector3 other = std::fabs(z.x) < 0.9f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
    x = Vector3::Cross(other, z).Normalized();
  }
  return FromBasis(x, Vector3::Cross(z, x), z).Normalized();
}

// Euler builds y * x * z; its matrix gives sin x = -m12, tan y = m02 / m22, tan z = m10 / m11.
Vector3 Quaternion::EulerAngles() const {
  const float m12 = 2 * (y * z - w * x);
  const float sinX = std::clamp(-m12, -1.0f, 1.0f);
  const float xAngle = std::asin(sinX);
  float yAngle = 0;
  float zAngle = 0;
  if (std::fabs(sinX) < 0.9999f) {
    yAngle = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
    zAngle = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
  } else {
    // Looking straight up or down only y - z (or y + z) is fixed; z is taken as 0.
    yAngle = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
  }
  return {Wrapped360(xAngle * kRadiansToDegrees), Wrapped360(yAngle * kRadiansToDegrees), Wrapped360(zAngle * kRadiansToDegrees)};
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
