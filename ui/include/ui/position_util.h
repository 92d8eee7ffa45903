#pragma once
// Conversions between the ground plane and 3D positions, and angles, distances and hit tests in
// it. The ground plane is x-z: a "2D" point (x, y) stands for the 3D point (x, 0, y), seen from
// above with z pointing up the page.
#include "engine/core/math.h"

namespace Veltra {

// A half-line from `origin` along `direction` (any length but zero).
struct Ray {
  Engine::Vector3 origin;
  Engine::Vector3 direction;
};

namespace PositionUtil {

Engine::Vector3 RayCastV2ToV3(Engine::Vector2 pos);
Engine::Vector3 RayCastXYToV3(float x, float y);
// The point dropped onto the ground plane.
Engine::Vector3 RayCastV3ToV3(Engine::Vector3 pos);
Engine::Vector3 ToVector3(Engine::Vector2 vector2);
Engine::Vector2 ToVector2(Engine::Vector3 vector3);
Engine::Vector2 IgnoreYAxis(Engine::Vector3 vector3);
// Distance between the ground-plane projections of `v1` and `v2`.
float Distance2D(Engine::Vector3 v1, Engine::Vector3 v2);

// A turn of (90 - angle) degrees about the up axis: angles count clockwise from the z axis, seen
// from above.
Engine::Quaternion AngleToQuaternion(int angle);
Engine::Quaternion GetAngleToQuaternion(float angle);
// The rotation that looks from `source` towards `dire` with the world up axis as up. When the two
// points are (approximately) equal there is no direction, and the answer is the all-zero
// quaternion (0, 0, 0, 0), which callers test for.
Engine::Quaternion GetVector3ToQuaternion(Engine::Vector3 source, Engine::Vector3 dire);
// The unsigned angle from `from` to `to` in degrees when the y component of from x to is
// positive, else 360 minus it: equal vectors give 360, opposite ones 180.
float Vector3ToAngle360(Engine::Vector3 from, Engine::Vector3 to);

// Ground-plane distance from `point` to the infinite line through `startPoint` and `endPoint`;
// when the two coincide, the distance to that point.
float DistanceOfPointToVector(Engine::Vector3 startPoint, Engine::Vector3 endPoint, Engine::Vector3 point);
// The hypotenuse sqrt(x^2 + y^2).
float GGTheorem(float x, float y);

// Whether the line of `ray` passes through the sphere (touching does not count). On a hit `dist`
// is the distance along the line from the origin to the near surface point; it is negative when
// the origin is inside, and a sphere behind the origin counts like one in front. On a miss, and
// for a ray without direction, `dist` is 0.
bool RayCastSphere(const Ray& ray, Engine::Vector3 center, float redius, float& dist);

// Whether `point` lies strictly to the left of the direction `vector3` drawn from `originPoint`,
// all taken in the ground plane (x, z) seen from above with z up the page: facing +z, the -x side
// is left. Points on the line, and any point for a zero direction, are not on the left.
bool PointOnLeftSideOfVector(Engine::Vector3 vector3, Engine::Vector3 originPoint, Engine::Vector3 point);

}  // namespace PositionUtil
}  // namespace Veltra
