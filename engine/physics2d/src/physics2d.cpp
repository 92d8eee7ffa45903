/*
 * Forwards the static 2D physics calls to the running player's PhysicsWorld, fetched afresh
 * through Current on each call. Layer numbers are range-checked here before they reach the world,
 * while rays, points and masks pass through unchanged.
 */
#include "engine/physics2d/physics2d.h"

#include <stdexcept>
#include <string>

#include "physics_world.h"

namespace Engine {
namespace {

using Internal::PhysicsWorld;

// The world indexes its mask array and shifts by the layer with no check of its own, so a bad
// number has to stop here.
int CheckedLayer(int layer) {
  if (layer < 0 || layer >= Physics2D::kLayerCount) throw std::out_of_range("no layer " + std::to_string(layer));
  return layer;
}

}  // namespace

Vector2 Physics2D::Gravity() { return PhysicsWorld::Current().Gravity(); }

void Physics2D::SetGravity(Vector2 gravity) { PhysicsWorld::Current().SetGravity(gravity); }

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  PhysicsWorld::Current().IgnoreLayerCollision(CheckedLayer(a), CheckedLayer(b), ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  // With a mask of 0b1011 for a and b = 2, the shift leaves 0b10, whose lowest bit is 0, so the
  // pair is ignored.
  return !((LayerCollisionMask(a) >> CheckedLayer(b)) & 1u);
}

uint32_t Physics2D::LayerCollisionMask(int layer) {
  return PhysicsWorld::Current().LayerCollisionMask(CheckedLayer(layer));
}

bool Physics2D::QueriesHitTriggers() { return PhysicsWorld::Current().QueriesHitTriggers(); }

void Physics2D::SetQueriesHitTriggers(bool hit) { PhysicsWorld::Current().SetQueriesHitTriggers(hit); }

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask) {
  return PhysicsWorld::Current().Raycast(origin, direction, distance, layerMask);
}

int Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask,
                          std::vector<RaycastHit2D>& hits) {
  return PhysicsWorld::Current().RaycastAll(origin, direction, distance, layerMask, hits);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, uint32_t layerMask) {
  return PhysicsWorld::Current().OverlapPoint(point, layerMask);
}

}  // namespace Engine
