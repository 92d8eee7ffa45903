/*
 * Runs the 2D simulation on Box2D and keeps it in step with the scene objects. Components register
 * slots; Step turns these into bodies and fixtures, pushes moved transforms into Box2D, simulates,
 * and writes the results back. Box2D's contact callbacks only count touching shapes per collider
 * pair in m_pairs, and DeliverReports later turns those counts into Enter, Stay and Exit calls on
 * listeners. Slots, fixtures and pairs refer to one another by raw pointer, so fixtures go before
 * their bodies, and pairs before the slots they name.
 */
#include "physics_world.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>
#include <optional>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/player.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/contact_listener2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "shape_builder.h"

namespace Engine::Internal {
namespace {

// Box2D's recommended iterations for games.
constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;

enum ReportKind { kEnter, kStay, kExit };

constexpr float kDegreesPerRadian = 180 / std::numbers::pi_v<float>;

// The rotation about z of a world rotation: the angle of its x axis in the xy plane.
float AngleAboutZ(Quaternion rotation) {
  const Vector3 xAxis = rotation * Vector3{1, 0, 0};
  return std::atan2(xAxis.y, xAxis.x);
}

// Quaternion::Euler(0, 0, degrees) without its two identity factors.
Quaternion RotationAboutZ(float radians) { return {0, 0, std::sin(radians / 2), std::cos(radians / 2)}; }

// Places a new body where its object is and remembers that placement as seen.
void StartAtTransform(BodySlot& slot, b2BodyDef& definition) {
  const Transform& transform = slot.object->GetTransform();
  const Vector3 position = transform.Position();
  slot.seenPosition = {position.x, position.y};
  slot.seenRotation = transform.Rotation();
  slot.bodyAngle = AngleAboutZ(slot.seenRotation);
  definition.position = {position.x, position.y};
  definition.angle = slot.bodyAngle;
}

Vector2 ToVector(b2Vec2 v) { return {v.x, v.y}; }
b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }

// BuildCollider puts the slot's address into the fixture settings. The address holds while
// m_colliders grows because the slots live behind unique_ptr, and DetachFixtures destroys the
// fixtures before FreeLeftSlots frees a slot.
ColliderSlot& SlotOf(b2Fixture* fixture) {
  return *reinterpret_cast<ColliderSlot*>(fixture->GetUserData().pointer);
}

b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
  }
  return b2_dynamicBody;
}

bool Takes(uint32_t layerMask, int layer) { return (layerMask >> layer) & 1u; }

// Collects ray hits for Raycast (nearest only) and RaycastAll (every one).
class RayCollector final : public b2RayCastCallback {
 public:
  RayCollector(uint32_t layerMask, bool hitTriggers, float distance, std::vector<RaycastHit2D>* all)
      : m_layerMask(layerMask), m_hitTriggers(hitTriggers), m_distance(distance), m_all(all) {}

  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    const ColliderSlot& slot = SlotOf(fixture);
    // -1 tells Box2D to ignore this fixture and go on.
    if (!Takes(m_layerMask, slot.layer) || (fixture->IsSensor() && !m_hitTriggers)) return -1;
    const RaycastHit2D hit{slot.collider, ToVector(point), ToVector(normal), fraction * m_distance};
    if (m_all) {
      m_all->push_back(hit);
      return 1;
    }
    // Returning the fraction clips the ray there, so a later report can only be as near or nearer
    // and may overwrite this one. On a ray of length 10, a hit at 0.25 is stored with distance
    // 2.5, and nothing beyond 2.5 is reported afterwards.
    nearest = hit;
    return fraction;
  }

  RaycastHit2D nearest;

 private:
  uint32_t m_layerMask;
  bool m_hitTriggers;
  float m_distance;
  std::vector<RaycastHit2D>* m_all;
};

struct Ray {
  b2Vec2 from;
  b2Vec2 to;
  float length;
};

// The segment a cast follows; none for a ray without direction or length.
std::optional<Ray> MakeRay(Vector2 origin, Vector2 direction, float distance) {
  const Vector2 unit = direction.Normalized();
  distance = std::min(distance, Physics2D::kMaxRayDistance);
  // Written as !(distance > 0) so that NaN is refused along with zero and negative lengths. The
  // clamp above bounds an infinite distance at kMaxRayDistance.
  if (unit == Vector2{} || !(distance > 0)) return std::nullopt;
  return Ray{ToB2(origin), ToB2(origin + unit * distance), distance};
}

class PointQuery final : public b2QueryCallback {
 public:
  PointQuery(b2Vec2 point, uint32_t layerMask, bool hitTriggers)
      : m_point(point), m_layerMask(layerMask), m_hitTriggers(hitTriggers) {}

  bool ReportFixture(b2Fixture* fixture) override {
    const ColliderSlot& slot = SlotOf(fixture);
    if (!Takes(m_layerMask, slot.layer) || (fixture->IsSensor() && !m_hitTriggers)) return true;
    // Box2D offers fixtures whose bounding boxes overlap the query box, so the shape itself is
    // tested here. True goes on to the next fixture; false ends the query, so found is the first
    // match in Box2D's order.
    if (!fixture->TestPoint(m_point)) return true;
    found = slot.collider;
    return false;
  }

  Collider2D* found = nullptr;

 private:
  b2Vec2 m_point;
  uint32_t m_layerMask;
  bool m_hitTriggers;
};

}  // namespace

// ---- Ownership

PhysicsWorld& PhysicsWorld::Current() {
  Player* player = Player::Current();
  if (!player) throw std::logic_error("2D physics needs a running Player");
  return player->UseService<PhysicsWorld>(EngineService::Physics2D);
}

PhysicsWorld* PhysicsWorld::Existing() {
  const Player* player = Player::Current();
  return player ? player->FindService<PhysicsWorld>(EngineService::Physics2D) : nullptr;
}

void PhysicsWorld::Run() { Step(Time::FixedDeltaTime()); }

PhysicsWorld::PhysicsWorld() : m_world(b2Vec2(0, -9.81f)) {
  m_layerMasks.fill(Physics2D::kAllLayers);
  m_world.SetContactListener(this);
  // This replaces Box2D's default filter, so fixture category and mask bits play no part and
  // ShouldCollide decides by m_layerMasks alone.
  m_world.SetContactFilter(this);
}

PhysicsWorld::~PhysicsWorld() {
  // b2World frees its bodies itself; only the components' links back to the slots go.
  for (const auto& slot : m_colliders) {
    // A leaving slot had its component's m_slot cleared when it was retired, and the component
    // itself may be gone by now, so its pointer is not followed.
    if (slot->collider && !slot->leaving) slot->collider->m_slot = nullptr;
  }
  for (const auto& slot : m_bodies) {
    if (slot->rigidbody) slot->rigidbody->m_slot = nullptr;
  }
  m_world.SetContactListener(nullptr);
}

// ---- Registration

void PhysicsWorld::AddCollider(Collider2D& collider) {
  auto slot = std::make_unique<ColliderSlot>();
  slot->collider = &collider;
  slot->layer = collider.Owner().Layer();
  collider.m_slot = slot.get();
  m_colliders.push_back(std::move(slot));
}

void PhysicsWorld::RemoveCollider(Collider2D& collider) {
  // Clearing m_slot first makes a second removal do nothing, for instance one that comes after
  // RetireDestroyed has already let the collider go.
  ColliderSlot* slot = std::exchange(collider.m_slot, nullptr);
  if (!slot) return;
  RetireCollider(*slot);
  // The other sides hear their exits now, while the collider can still be named; inside a report
  // pass, the pass picks them up before it ends.
  DeliverReports();
}

void PhysicsWorld::AddBody(Rigidbody2D& rigidbody) {
  auto slot = std::make_unique<BodySlot>();
  slot->rigidbody = &rigidbody;
  slot->object = &rigidbody.Owner();
  rigidbody.m_slot = slot.get();
  m_bodies.push_back(std::move(slot));
  // Colliders on this object or below it may now belong to this body instead of a static or outer
  // one; the flag makes the next step check.
  m_attachmentsChanged = true;
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rigidbody) {
  BodySlot* slot = std::exchange(rigidbody.m_slot, nullptr);
  if (!slot) return;
  RetireBody(*slot);
  DeliverReports();
}

void PhysicsWorld::RetireCollider(ColliderSlot& slot) {
  // The slot stays in m_colliders, marked as leaving: pairs still point at it, and RetireDestroyed
  // is iterating over the vector when it calls this.
  DetachFixtures(slot);
  slot.leaving = true;
  m_slotsLeft = true;
}

void PhysicsWorld::RetireBody(BodySlot& slot) {
  // Its colliders fall back to static bodies of their own (or to an outer rigid body) next step.
  for (const auto& collider : m_colliders) {
    if (collider->body != &slot) continue;
    // The fixtures go before DestroyBody, which would otherwise free them and leave dangling
    // pointers in the collider's list.
    DetachFixtures(*collider);
    collider->needsBuild = true;
  }
  if (slot.body) m_world.DestroyBody(slot.body);
  std::erase_if(m_bodies, [&slot](const auto& held) { return held.get() == &slot; });
  m_attachmentsChanged = true;
}

void PhysicsWorld::DetachFixtures(ColliderSlot& slot) {
  // Destroying a touching fixture makes Box2D call EndContact, which lowers the pair's count.
  // Calling this on a detached slot does nothing, since fixtures, body and ownBody are then all
  // empty.
  if (slot.body && slot.body->body) {
    for (b2Fixture* fixture : slot.fixtures) slot.body->body->DestroyFixture(fixture);
  }
  slot.fixtures.clear();
  slot.body = nullptr;
  if (slot.ownBody) {
    if (slot.ownBody->body) m_world.DestroyBody(slot.ownBody->body);
    slot.ownBody.reset();
  }
}

// ---- Settings and queries

Vector2 PhysicsWorld::Gravity() const { return ToVector(m_world.GetGravity()); }

void PhysicsWorld::SetGravity(Vector2 gravity) { m_world.SetGravity(ToB2(gravity)); }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  // Both directions are written, so ShouldCollide needs to look up only one. Ignoring layers 3 and
  // 5 clears bit 5 (32) in mask 3 and bit 3 (8) in mask 5; with a equal to b, the layer's own bit
  // is cleared. Contacts already present are looked at again when the next step refilters.
  const uint32_t bitA = 1u << a, bitB = 1u << b;
  if (ignore) {
    m_layerMasks[a] &= ~bitB;
    m_layerMasks[b] &= ~bitA;
  } else {
    m_layerMasks[a] |= bitB;
    m_layerMasks[b] |= bitA;
  }
  m_layersChanged = true;
}

RaycastHit2D PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask) {
  const std::optional<Ray> ray = MakeRay(origin, direction, distance);
  if (!ray) return {};
  RayCollector collector(layerMask, m_queriesHitTriggers, ray->length, nullptr);
  m_world.RayCast(&collector, ray->from, ray->to);
  return collector.nearest;
}

int PhysicsWorld::RaycastAll(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask,
                             std::vector<RaycastHit2D>& hits) {
  hits.clear();
  const std::optional<Ray> ray = MakeRay(origin, direction, distance);
  if (!ray) return 0;
  RayCollector collector(layerMask, m_queriesHitTriggers, ray->length, &hits);
  m_world.RayCast(&collector, ray->from, ray->to);
  // A collider made of several shapes is reported once, at its nearest point.
  std::ranges::sort(hits, [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
  // hits[0, kept) holds the nearest hit of each collider met so far, and kept never passes i, so
  // no unread hit is overwritten. Sorted hits A at 1, B at 2 and A at 3 leave A and B: the last
  // finds A in the kept part and is dropped, and the method returns 2.
  size_t kept = 0;
  for (size_t i = 0; i < hits.size(); ++i) {
    const auto seen = hits.begin() + static_cast<std::ptrdiff_t>(kept);
    if (std::find_if(hits.begin(), seen, [&](const RaycastHit2D& k) { return k.collider == hits[i].collider; }) == seen) {
      hits[kept++] = hits[i];
    }
  }
  hits.resize(kept);
  return static_cast<int>(hits.size());
}

Collider2D* PhysicsWorld::OverlapPoint(Vector2 point, uint32_t layerMask) {
  PointQuery query(ToB2(point), layerMask, m_queriesHitTriggers);
  b2AABB box;
  box.lowerBound = ToB2(point) - b2Vec2(b2_linearSlop, b2_linearSlop);
  box.upperBound = ToB2(point) + b2Vec2(b2_linearSlop, b2_linearSlop);
  m_world.QueryAABB(&query, box);
  return query.found;
}

// ---- The step

void PhysicsWorld::Step(float seconds) {
  // The order matters: bodies must exist before BuildCollider puts fixtures on them, and
  // transforms moved since the last step must reach Box2D before it simulates. WriteBack comes
  // before the reports, so listeners see the transforms of the finished step.
  RetireDestroyed();
  BuildBodies();
  ReattachColliders();
  BuildColliders();
  RefilterLayers();
  FollowTransforms();
  m_world.Step(seconds, kVelocityIterations, kPositionIterations);
  WriteBack();
  MarkStays();
  DeliverReports();
}

void PhysicsWorld::RetireDestroyed() {
  // A destroyed component's OnDisable comes only at the end of the frame; until then it must not
  // take part in further steps of this frame.
  for (const auto& slot : m_colliders) {
    if (!slot->leaving && slot->collider->IsDestroyed()) {
      // With the link cut, a later RemoveCollider for this component returns at once. The exits
      // this causes wait for DeliverReports at the end of the step.
      slot->collider->m_slot = nullptr;
      RetireCollider(*slot);
    }
  }
  for (size_t i = 0; i < m_bodies.size();) {
    BodySlot& slot = *m_bodies[i];
    if (!slot.rigidbody->IsDestroyed()) {
      ++i;
      continue;
    }
    slot.rigidbody->m_slot = nullptr;
    RetireBody(slot);  // removes it from m_bodies
  }
}

void PhysicsWorld::BuildBodies() {
  for (const auto& slot : m_bodies) {
    if (!slot->body) {
      BuildBody(*slot);
    } else if (slot->typeChanged) {
      slot->body->SetType(ToB2(slot->rigidbody->BodyType()));
    }
    slot->typeChanged = false;
  }
}

void PhysicsWorld::BuildBody(BodySlot& slot) {
  const Rigidbody2D& rigidbody = *slot.rigidbody;
  b2BodyDef definition;
  StartAtTransform(slot, definition);
  definition.type = ToB2(rigidbody.m_type);
  definition.linearVelocity = ToB2(rigidbody.m_velocity);
  definition.angularVelocity = rigidbody.m_freezeRotation ? 0 : rigidbody.m_angularVelocity / kDegreesPerRadian;
  definition.gravityScale = rigidbody.m_gravityScale;
  definition.fixedRotation = rigidbody.m_freezeRotation;
  definition.allowSleep = rigidbody.m_sleepMode != RigidbodySleepMode2D::NeverSleep;
  definition.awake = rigidbody.m_sleepMode != RigidbodySleepMode2D::StartAsleep;
  definition.userData.pointer = reinterpret_cast<uintptr_t>(&slot);
  slot.body = m_world.CreateBody(&definition);
}

BodySlot* PhysicsWorld::HoldingBody(const Collider2D& collider) const {
  // The search starts at the collider's own object and climbs, so the nearest enabled rigid body
  // wins. One without a slot is passed over: it is not registered, or was retired earlier in this
  // step.
  for (const SceneObject* object = &collider.Owner(); object; object = object->Parent()) {
    const Rigidbody2D* rigidbody = object->GetComponent<Rigidbody2D>();
    if (rigidbody && rigidbody->m_slot && rigidbody->IsEnabledInHierarchy()) return rigidbody->m_slot;
  }
  return nullptr;
}

void PhysicsWorld::ReattachColliders() {
  if (!std::exchange(m_attachmentsChanged, false)) return;
  for (const auto& slot : m_colliders) {
    if (slot->leaving || slot->needsBuild) continue;
    BodySlot* holder = HoldingBody(*slot->collider);
    // A static body of the collider's own counts as having no holder, so it compares equal to a
    // failed search and is kept. Slots that need building are skipped above because BuildCollider
    // searches for itself.
    const BodySlot* current = slot->ownBody ? nullptr : slot->body;
    if (holder == current) continue;
    DetachFixtures(*slot);
    slot->needsBuild = true;
  }
}

void PhysicsWorld::BuildColliders() {
  for (const auto& slot : m_colliders) {
    if (slot->leaving || !slot->needsBuild) continue;
    DetachFixtures(*slot);
    BuildCollider(*slot);
    slot->needsBuild = false;
  }
}

void PhysicsWorld::BuildCollider(ColliderSlot& slot) {
  const Collider2D& collider = *slot.collider;
  const Transform& transform = collider.Owner().GetTransform();
  BodySlot* holder = HoldingBody(collider);
  // With no rigid body to hold it, the collider gets a static body of its own. That slot keeps
  // rigidbody null, which tells ReportSide that there is no second object to notify.
  if (!holder) {
    slot.ownBody = std::make_unique<BodySlot>();
    holder = slot.ownBody.get();
    holder->object = &collider.Owner();
    b2BodyDef definition;
    StartAtTransform(*holder, definition);
    definition.type = b2_staticBody;
    holder->body = m_world.CreateBody(&definition);
  }
  slot.body = holder;
  slot.layer = collider.Owner().Layer();
  b2FixtureDef settings;
  settings.isSensor = collider.m_isTrigger;
  settings.density = collider.m_density;
  settings.userData.pointer = reinterpret_cast<uintptr_t>(&slot);
  ShapeBuilder builder(*holder->body, transform, collider.m_offset, settings, slot.fixtures);
  collider.BuildShapes(builder);
}

void PhysicsWorld::RefilterLayers() {
  const bool all = std::exchange(m_layersChanged, false);
  bool refiltered = false;
  for (const auto& slot : m_colliders) {
    if (slot->leaving) continue;
    const int layer = slot->collider->Owner().Layer();
    if (!all && layer == slot->layer) continue;
    slot->layer = layer;
    for (b2Fixture* fixture : slot->fixtures) fixture->Refilter();
    refiltered = true;
  }
  // Refiltering ends forbidden contacts in the coming step, but Box2D pairs up newly allowed
  // shapes only after it; looking for them now lets both happen in this step.
  if (refiltered) const_cast<b2ContactManager&>(m_world.GetContactManager()).FindNewContacts();
}

void PhysicsWorld::FollowTransforms() {
  for (const auto& slot : m_bodies) FollowTransform(*slot);
  for (const auto& slot : m_colliders) {
    if (slot->ownBody) FollowTransform(*slot->ownBody);
  }
}

void PhysicsWorld::FollowTransform(BodySlot& slot) {
  const Transform& transform = slot.object->GetTransform();
  const Vector3 position = transform.Position();
  const Quaternion rotation = transform.Rotation();
  // Exact comparison works because WriteBack stores what the transform reads back, so an object
  // nothing else moved compares equal. A change in z alone is ignored.
  if (position.x == slot.seenPosition.x && position.y == slot.seenPosition.y && rotation == slot.seenRotation) return;
  slot.seenPosition = {position.x, position.y};
  slot.seenRotation = rotation;
  slot.bodyAngle = AngleAboutZ(rotation);
  slot.body->SetTransform({position.x, position.y}, slot.bodyAngle);
  if (slot.body->GetType() != b2_staticBody) slot.body->SetAwake(true);
}

void PhysicsWorld::WriteBack() {
  for (const auto& slot : m_bodies) {
    const b2Body& body = *slot->body;
    if (body.GetType() == b2_staticBody || !body.IsAwake()) continue;
    const b2Vec2 position = body.GetPosition();
    // The turn is judged by the body's own angle, not through the quaternion, so rounding in the
    // conversion cannot look like a turn. When only the position changed, the transform's rotation
    // stays untouched, including any tilt about x or y.
    const bool turned = body.GetAngle() != slot->bodyAngle;
    if (position.x == slot->seenPosition.x && position.y == slot->seenPosition.y && !turned) continue;
    Transform& transform = slot->object->GetTransform();
    transform.SetPosition({position.x, position.y, transform.Position().z});
    if (turned) {
      slot->bodyAngle = body.GetAngle();
      transform.SetRotation(RotationAboutZ(slot->bodyAngle));
    }
    // What the transform reads back, which under a parent may differ from what was written by a
    // rounding; the next step compares with this to see whether anything else moved it.
    const Vector3 stored = transform.Position();
    slot->seenPosition = {stored.x, stored.y};
    slot->seenRotation = transform.Rotation();
  }
}

// ---- Contacts

ContactPair* PhysicsWorld::FindPair(const ColliderSlot* a, const ColliderSlot* b) {
  for (ContactPair& pair : m_pairs) {
    if ((pair.a == a && pair.b == b) || (pair.a == b && pair.b == a)) return &pair;
  }
  return nullptr;
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
  ColliderSlot& a = SlotOf(contact->GetFixtureA());
  ColliderSlot& b = SlotOf(contact->GetFixtureB());
  ContactPair* pair = FindPair(&a, &b);
  if (!pair) {
    pair = &m_pairs.emplace_back();
    pair->a = &a;
    pair->b = &b;
    pair->trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    if (!pair->trigger) {
      b2WorldManifold manifold;
      contact->GetWorldManifold(&manifold);
      pair->point = ToVector(manifold.points[0]);
      pair->normal = ToVector(manifold.normal);
    }
  }
  // Counting shapes makes one pair of many contacts. If a box rests on two shapes of one collider,
  // the count goes 0, 1, 2, and Exit falls due only when it is back at 0.
  ++pair->touchingShapes;
}

void PhysicsWorld::EndContact(b2Contact* contact) {
  ContactPair* pair = FindPair(&SlotOf(contact->GetFixtureA()), &SlotOf(contact->GetFixtureB()));
  // The pair stays in the list at 0 so that ReportPair can still send its Exit. If the shapes
  // touch again before the reports, BeginContact finds it and the contact simply carries on.
  if (pair && pair->touchingShapes > 0) --pair->touchingShapes;
}

bool PhysicsWorld::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
  return Takes(m_layerMasks[SlotOf(fixtureA).layer], SlotOf(fixtureB).layer);
}

void PhysicsWorld::MarkStays() {
  for (ContactPair& pair : m_pairs) {
    // A pair that began in this step has not been entered yet, so it reports only Enter now and
    // its first Stay comes a step later at the earliest.
    if (!pair.entered || pair.touchingShapes == 0) continue;
    // Sleeping pairs keep touching but stop reporting, as their bodies stop simulating.
    pair.stayDue = (pair.a->body && pair.a->body->body->IsAwake()) || (pair.b->body && pair.b->body->body->IsAwake());
  }
}

void PhysicsWorld::DeliverReports() {
  // A listener may disable a component, which can lead back here through RemoveCollider or
  // RemoveBody. The nested call only asks for another pass, so the outer loop keeps its pair
  // references and the erasing waits until the passes are done.
  if (m_delivering) {
    m_deliverAgain = true;
    return;
  }
  m_delivering = true;
  do {
    m_deliverAgain = false;
    // By index: reports may end contacts (changing their counts) but never add pairs, since pairs
    // begin only inside the simulation.
    for (size_t i = 0; i < m_pairs.size(); ++i) ReportPair(m_pairs[i]);
  } while (m_deliverAgain);
  m_delivering = false;
  std::erase_if(m_pairs, [](const ContactPair& pair) { return pair.touchingShapes == 0; });
  FreeLeftSlots();
}

void PhysicsWorld::ReportPair(ContactPair& pair) {
  if (!pair.entered && pair.touchingShapes > 0) {
    // The flags change before the listeners run, so a further pass does not report the same event
    // twice.
    pair.entered = true;
    ReportSide(*pair.a, *pair.b, kEnter, pair, true);
    ReportSide(*pair.b, *pair.a, kEnter, pair, false);
  } else if (pair.stayDue && pair.touchingShapes > 0) {
    pair.stayDue = false;
    ReportSide(*pair.a, *pair.b, kStay, pair, true);
    ReportSide(*pair.b, *pair.a, kStay, pair, false);
  }
  // A pair that ended before its Enter was reported reports nothing at all.
  if (pair.touchingShapes == 0 && pair.entered) {
    pair.entered = false;
    pair.stayDue = false;
    ReportSide(*pair.a, *pair.b, kExit, pair, true);
    ReportSide(*pair.b, *pair.a, kExit, pair, false);
  }
}

void PhysicsWorld::ReportSide(ColliderSlot& self, ColliderSlot& other, int kind, const ContactPair& pair,
                              bool first) {
  Collider2D& own = *self.collider;
  if (self.leaving || !own.IsEnabledInHierarchy()) return;
  const Collision2D collision{other.collider, &own, pair.point, first ? pair.normal : -pair.normal};
  auto report = [&](ContactListener2D& listener) {
    switch (kind) {
      case kEnter: return pair.trigger ? listener.OnTriggerEnter2D(*other.collider) : listener.OnCollisionEnter2D(collision);
      case kStay: return pair.trigger ? listener.OnTriggerStay2D(*other.collider) : listener.OnCollisionStay2D(collision);
      default: return pair.trigger ? listener.OnTriggerExit2D(*other.collider) : listener.OnCollisionExit2D(collision);
    }
  };
  auto reportTo = [&](const SceneObject& object) {
    object.ForEachComponent<Component>([&](Component& component) {
      auto* listener = dynamic_cast<ContactListener2D*>(&component);
      if (!listener || !component.IsEnabledInHierarchy()) return;
      // An exception leaving here would skip the remaining listeners and leave m_delivering set,
      // so that every later DeliverReports call would return without reporting.
      try {
        report(*listener);
      } catch (...) {
        Log::Exception(std::current_exception());
      }
    });
  };
  const SceneObject& object = own.Owner();
  reportTo(object);
  // The body's object hears its child colliders' contacts as well.
  const BodySlot* body = self.body;
  if (body && body->rigidbody && body->object != &object && !self.leaving) reportTo(*body->object);
}

void PhysicsWorld::FreeLeftSlots() {
  if (!std::exchange(m_slotsLeft, false)) return;
  // Their contacts have all ended (detaching ended them) and reported, so no pair names them.
  std::erase_if(m_colliders, [](const auto& slot) { return slot->leaving; });
}

}  // namespace Engine::Internal
