#pragma once
// Value types of the engine: vectors, rotations, rectangles and colours. All are plain structs of
// floats, trivially copyable and standard-layout, so scripts can share their memory layout.
#include <cmath>

namespace Engine {

struct Vector2 {
  float x = 0, y = 0;

  friend bool operator==(const Vector2&, const Vector2&) = default;
  friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
  friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
  friend Vector2 operator*(float s, Vector2 a) { return a * s; }
  friend Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }

  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
  float Magnitude() const { return std::sqrt(Dot(*this, *this)); }
  // A zero vector stays zero rather than becoming NaN.
  Vector2 Normalized() const {
    const float length = Magnitude();
    return length > 0 ? *this / length : Vector2{};
  }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;

  friend bool operator==(const Vector3&, const Vector3&) = default;
  friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
  friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vector3 operator*(float s, Vector3 a) { return a * s; }
  friend Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }

  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // Component-wise product.
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  float Magnitude() const { return std::sqrt(Dot(*this, *this)); }
  Vector3 Normalized() const {
    const float length = Magnitude();
    return length > 0 ? *this / length : Vector3{};
  }
};

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;

  friend bool operator==(const Vector4&, const Vector4&) = default;
};

// A unit quaternion. Default-constructed it is the identity rotation.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  friend bool operator==(const Quaternion&, const Quaternion&) = default;

  static Quaternion Identity() { return {}; }
  // Rotation of `degrees` around `axis` (normalized here; a zero axis gives the identity).
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  // Rotation from Euler angles in degrees: about z first, then x, then y, so that a 2D rotation
  // is just Euler(0, 0, angle).
  static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // The rotation that turns the z axis along `forward` and the y axis as close to `upwards` as
  // it can; only directions count. A zero `forward` gives the identity; an `upwards` along
  // `forward` is replaced by another axis.
  static Quaternion LookRotation(Vector3 forward, Vector3 upwards = {0, 1, 0});
  // The Euler angles in degrees (each 0 to 360) that Euler turns back into this rotation.
  Vector3 EulerAngles() const;
  static Quaternion Inverse(Quaternion q);
  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  Quaternion Normalized() const;

  // The rotation `b` followed by `a`.
  friend Quaternion operator*(Quaternion a, Quaternion b);
  // `v` rotated by `q`.
  friend Vector3 operator*(Quaternion q, Vector3 v);
};

// An axis-aligned rectangle: (x, y) is its minimum corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  friend bool operator==(const Rect&, const Rect&) = default;

  float XMax() const { return x + width; }
  float YMax() const { return y + height; }
  Vector2 Center() const { return {x + width / 2, y + height / 2}; }
  // The minimum edges are inside, the maximum edges outside, so tiled rects never share a point.
  bool Contains(Vector2 point) const {
    return point.x >= x && point.x < XMax() && point.y >= y && point.y < YMax();
  }
};

struct Color {
  float r = 0, g = 0, b = 0, a = 0;

  friend bool operator==(const Color&, const Color&) = default;

  static Color White() { return {1, 1, 1, 1}; }
  static Color Black() { return {0, 0, 0, 1}; }
  static Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace Engine
