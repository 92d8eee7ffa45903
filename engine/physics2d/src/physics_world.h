#pragma once
// The Box2D world behind the physics components, one per player.
//
// Components register when enabled and unregister when disabled; the world keeps a slot for each
// and does all Box2D work at the start of a physics step (joining, leaving, rebuilding, following
// transforms), so nothing a component or a listener does ever touches Box2D while it simulates or
// while reports are being delivered. A slot outlives its component's registration until the
// reports that name it have been delivered, so an Exit can still name a collider that has left.
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/player.h"
#include "engine/physics2d/physics2d.h"

namespace Engine {
class Collider2D;
class Rigidbody2D;
class SceneObject;
struct Collision2D;
}  // namespace Engine

namespace Engine::Internal {

struct BodySlot {
  b2Body* body = nullptr;
  // nullptr for the static body of a collider that no rigid body holds.
  Rigidbody2D* rigidbody = nullptr;
  // The object whose transform the body follows.
  SceneObject* object = nullptr;
  // The transform's world placement as last seen or written; a difference means it was moved.
  Vector2 seenPosition;
  Quaternion seenRotation;
  // The body's angle (radians) when its transform last took it or was given it.
  float bodyAngle = 0;
  bool typeChanged = false;
};

struct ColliderSlot {
  Collider2D* collider = nullptr;
  // The body holding the fixtures: a rigid body's slot or ownBody; nullptr while not built.
  BodySlot* body = nullptr;
  std::unique_ptr<BodySlot> ownBody;
  std::vector<b2Fixture*> fixtures;
  int layer = 0;
  bool needsBuild = true;
  // Unregistered; freed once its contacts have reported their exits.
  bool leaving = false;
};

// One pair of colliders in contact, however many of their shapes touch.
struct ContactPair {
  ColliderSlot* a = nullptr;
  ColliderSlot* b = nullptr;
  int touchingShapes = 0;
  bool trigger = false;
  bool entered = false;  // Enter has been reported
  bool stayDue = false;  // Stay is to be reported for this step
  Vector2 point;
  Vector2 normal;  // from a to b
};

// The player's Physics2D service: it steps once per physics step, after the components'
// OnPhysicsStep callbacks, so the velocities they set move the bodies in the same step. The player
// owns it, so it ends after the player's scene objects (and so every component's unregistering).
class PhysicsWorld final : public PlayerService, private b2ContactListener, private b2ContactFilter {
 public:
  // The running player's world, installed on first use. Throws std::logic_error without a player.
  static PhysicsWorld& Current();
  // The running player's world if it has one already, or nullptr.
  static PhysicsWorld* Existing();

  PhysicsWorld();
  ~PhysicsWorld() override;

  void AddCollider(Collider2D& collider);
  void RemoveCollider(Collider2D& collider);
  void AddBody(Rigidbody2D& rigidbody);
  void RemoveBody(Rigidbody2D& rigidbody);

  // Settings (see Physics2D).
  Vector2 Gravity() const;
  void SetGravity(Vector2 gravity);
  void IgnoreLayerCollision(int a, int b, bool ignore);
  uint32_t LayerCollisionMask(int layer) const { return m_layerMasks[layer]; }
  bool QueriesHitTriggers() const { return m_queriesHitTriggers; }
  void SetQueriesHitTriggers(bool hit) { m_queriesHitTriggers = hit; }

  RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask);
  int RaycastAll(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask,
                 std::vector<RaycastHit2D>& hits);
  Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask);

  // One physics step of `seconds`: prepare, simulate, write back, report.
  void Step(float seconds);
  // The player's physics step: Step by the fixed step length.
  void Run() override;

  // The Box2D world as it stands; for measuring the simulation alone.
  b2World& Box2DWorld() { return m_world; }

 private:
  // Preparing a step.
  void RetireDestroyed();
  void BuildBodies();
  void ReattachColliders();
  void BuildColliders();
  void RefilterLayers();
  void FollowTransforms();
  void BuildBody(BodySlot& slot);
  void BuildCollider(ColliderSlot& slot);
  BodySlot* HoldingBody(const Collider2D& collider) const;
  void FollowTransform(BodySlot& slot);
  void WriteBack();

  // Leaving. DetachFixtures ends the slot's contacts, so their exits fall due.
  void DetachFixtures(ColliderSlot& slot);
  void RetireCollider(ColliderSlot& slot);
  void RetireBody(BodySlot& slot);

  // Reports.
  void MarkStays();
  void DeliverReports();
  void ReportPair(ContactPair& pair);
  void ReportSide(ColliderSlot& self, ColliderSlot& other, int kind, const ContactPair& pair, bool first);
  void FreeLeftSlots();
  ContactPair* FindPair(const ColliderSlot* a, const ColliderSlot* b);

  // b2ContactListener, b2ContactFilter: called by Box2D inside its step and when fixtures are
  // destroyed; they only record.
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

  b2World m_world;
  std::vector<std::unique_ptr<BodySlot>> m_bodies;
  std::vector<std::unique_ptr<ColliderSlot>> m_colliders;
  // In the order the pairs began touching.
  std::vector<ContactPair> m_pairs;
  std::array<uint32_t, Physics2D::kLayerCount> m_layerMasks;
  bool m_queriesHitTriggers = true;
  bool m_attachmentsChanged = false;
  bool m_layersChanged = false;
  bool m_delivering = false;
  bool m_deliverAgain = false;
  bool m_slotsLeft = false;
};

}  // namespace Engine::Internal
