#pragma once
// 2D physics: colliders and rigid bodies on scene objects, simulated at the player's fixed
// physics step, with trigger and collision reports and ray casts.
//
// Each physics step of a frame runs, in this order (after the components' OnPhysicsStep):
//   1. colliders and bodies enabled, disabled, destroyed or changed since the last step join,
//      leave or are rebuilt; bodies take their scene objects' transforms where those moved
//   2. the simulation advances by the fixed step
//   3. dynamic and moving kinematic bodies write their placement back to their transforms
//   4. contact reports go to the components (see contact_listener2d.h)
// Queries (ray casts, point overlaps) see the world as the last step left it.
//
// Layers: a collider belongs to its scene object's layer (0 to 31). Two colliders can touch only
// when the collision matrix lets their layers meet; by default every pair does.
//
// Bodies: a collider is part of the rigid body on its object or its nearest ancestor; without
// one it is static, following its transform. Contacts arise only where at least one side is
// dynamic (kinematic and static bodies pass through each other unreported).
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace Engine {

class Collider2D;

struct RaycastHit2D {
  // nullptr: nothing was hit.
  Collider2D* collider = nullptr;
  Vector2 point;
  Vector2 normal;
  // From the origin, in world units.
  float distance = 0;

  explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr uint32_t kAllLayers = 0xffffffffu;
  // The longest ray a cast follows.
  static constexpr float kMaxRayDistance = 100000.0f;

  // Everything below needs a running Player: the settings belong to its physics world and start
  // from their defaults in every run. Layers outside 0..31 throw std::out_of_range.

  // World units per second squared; (0, -9.81) by default.
  static Vector2 Gravity();
  static void SetGravity(Vector2 gravity);

  // Whether colliders of layers `a` and `b` pass through each other without touching. Takes effect
  // at the next physics step; contacts that it forbids then end with an exit report.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  // The layers that `layer` touches, one bit each.
  static uint32_t LayerCollisionMask(int layer);

  // Whether ray casts and point overlaps report triggers; true by default.
  static bool QueriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  // The first collider of a layer in `layerMask` that the ray from `origin` along `direction`
  // (need not be normalized) meets within `distance`. A ray starting inside a collider does not
  // report that collider.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kMaxRayDistance,
                              uint32_t layerMask = kAllLayers);
  // Every collider the ray meets, nearest first, into `hits` (cleared first; its capacity is
  // reused, so a kept vector makes repeated casts allocation-free). Returns the count.
  static int RaycastAll(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask,
                        std::vector<RaycastHit2D>& hits);
  // A collider of a layer in `layerMask` that contains `point`, or nullptr.
  static Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask = kAllLayers);
};

}  // namespace Engine
