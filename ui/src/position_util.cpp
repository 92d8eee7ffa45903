#include "ui/position_util.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "vector_compare_private.h"

namespace Veltra::PositionUtil {
namespace {

using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;

constexpr Vector3 kUp{0, 1, 0};
constexpr float kRadiansToDegrees = 180 / std::numbers::pi_v<float>;

// The 2D cross product of ground-plane vectors: positive when `b` turns left from `a`.
float GroundCross(Vector3 a, Vector3 b) { return a.x * b.z - a.z * b.x; }

// Looking along the unit vector `forward` with the world up as up. Straight up or down there is
// no horizon to keep, so the world x axis is kept as right (the up across forward that gives it).
Quaternion LookRotation(Vector3 forward) {
  const bool vertical = Vector3::Cross(kUp, forward).Normalized() == Vector3{};
  return Quaternion::LookRotation(forward, vertical ? Vector3::Cross(forward, {1, 0, 0}) : kUp);
}

}  // namespace

Vector3 RayCastV2ToV3(Vector2 pos) { return {pos.x, 0, pos.y}; }
Vector3 RayCastXYToV3(float x, float y) { return {x, 0, y}; }
Vector3 RayCastV3ToV3(Vector3 pos) { return {pos.x, 0, pos.z}; }
Vector3 ToVector3(Vector2 vector2) { return {vector2.x, 0, vector2.y}; }
Vector2 ToVector2(Vector3 vector3) { return {vector3.x, vector3.z}; }
Vector2 IgnoreYAxis(Vector3 vector3) { return {vector3.x, vector3.z}; }

float Distance2D(Vector3 v1, Vector3 v2) { return Vector2::Distance(ToVector2(v1), ToVector2(v2)); }

Quaternion AngleToQuaternion(int angle) { return GetAngleToQuaternion(static_cast<float>(angle)); }

Quaternion GetAngleToQuaternion(float angle) {
  return Quaternion::AngleAxis(-angle, kUp) * Quaternion::AngleAxis(90, kUp);
}

Quaternion GetVector3ToQuaternion(Vector3 source, Vector3 dire) {
  if (Internal::Approximately(source, dire)) return {0, 0, 0, 0};
  return LookRotation((dire - source).Normalized());
}

float Vector3ToAngle360(Vector3 from, Vector3 to) {
  const float lengths = from.Magnitude() * to.Magnitude();
  const float cosine = lengths > 0 ? std::clamp(Vector3::Dot(from, to) / lengths, -1.0f, 1.0f) : 1.0f;
  const float angle = std::acos(cosine) * kRadiansToDegrees;
  return Vector3::Cross(from, to).y > 0 ? angle : 360 - angle;
}

float DistanceOfPointToVector(Vector3 startPoint, Vector3 endPoint, Vector3 point) {
  const Vector2 a = ToVector2(startPoint), b = ToVector2(endPoint), p = ToVector2(point);
  const float length = Vector2::Distance(a, b);
  // A line needs two distinct points; through a single one the nearest point is that one.
  if (length == 0) return Vector2::Distance(a, p);
  return std::abs((b.y - a.y) * p.x + (a.x - b.x) * p.y + (a.y * b.x - a.x * b.y)) / length;
}

float GGTheorem(float x, float y) { return std::hypot(x, y); }

bool RayCastSphere(const Ray& ray, Vector3 center, float redius, float& dist) {
  dist = 0;
  const float directionLength = ray.direction.Magnitude();
  if (directionLength == 0) return false;
  const Vector3 toCenter = center - ray.origin;
  const float d = Vector3::Cross(toCenter, ray.direction).Magnitude() / directionLength;
  if (redius <= d) return false;
  // Rounding can push L^2 - d^2 a little below zero when the centre lies on the line.
  const float alongToCenter = std::sqrt(std::max(0.0f, Vector3::Dot(toCenter, toCenter) - d * d));
  dist = alongToCenter - std::sqrt(redius * redius - d * d);
  return true;
}

bool PointOnLeftSideOfVector(Vector3 vector3, Vector3 originPoint, Vector3 point) {
  return GroundCross(vector3, point - originPoint) > 0;
}

}  // namespace Veltra::PositionUtil
