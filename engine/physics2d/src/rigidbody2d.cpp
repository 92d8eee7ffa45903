/*
 * Keeps a rigid body's settings in its own fields and passes changes on to the Box2D body once one
 * exists. OnEnable registers with the PhysicsWorld, but the body is only created in the next step,
 * so setters store the value for BuildBody to use and getters fall back on the stored one until
 * then. A type change is only flagged and waits for the next step.
 */
#include "engine/physics2d/rigidbody2d.h"

#include <numbers>

#include "physics_world.h"

namespace Engine {
namespace {

constexpr float kDegreesPerRadian = 180 / std::numbers::pi_v<float>;

}  // namespace

Rigidbody2D::~Rigidbody2D() {
  // The world holds a pointer to this object while m_slot is set, so a body destroyed without
  // OnDisable has to leave here.
  if (!m_slot) return;
  if (Internal::PhysicsWorld* world = Internal::PhysicsWorld::Existing()) world->RemoveBody(*this);
}

void Rigidbody2D::OnEnable() { Internal::PhysicsWorld::Current().AddBody(*this); }

void Rigidbody2D::OnDisable() {
  // Existing neither throws nor installs a new world, so leaving also works when the player is
  // gone.
  if (Internal::PhysicsWorld* world = Internal::PhysicsWorld::Existing()) world->RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type == m_type) return;
  m_type = type;
  // Changing a body's type ends its contacts, which must not happen during a report pass.
  if (m_slot) m_slot->typeChanged = true;
}

void Rigidbody2D::SetSleepMode(RigidbodySleepMode2D mode) {
  m_sleepMode = mode;
  // In Box2D, disallowing sleep also wakes the body. StartAsleep only allows sleep here, since
  // starting asleep is decided when the body is created.
  if (m_slot && m_slot->body) m_slot->body->SetSleepingAllowed(mode != RigidbodySleepMode2D::NeverSleep);
}

Vector2 Rigidbody2D::Velocity() const {
  if (!m_slot || !m_slot->body) return m_velocity;
  const b2Vec2 velocity = m_slot->body->GetLinearVelocity();
  return {velocity.x, velocity.y};
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
  m_velocity = velocity;
  if (m_slot && m_slot->body) m_slot->body->SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody2D::AngularVelocity() const {
  if (m_freezeRotation) return 0;
  if (!m_slot || !m_slot->body) return m_angularVelocity;
  return m_slot->body->GetAngularVelocity() * kDegreesPerRadian;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  m_angularVelocity = degreesPerSecond;
  // Box2D would go on turning a body of fixed rotation at the speed it is given.
  if (m_slot && m_slot->body && !m_freezeRotation) m_slot->body->SetAngularVelocity(degreesPerSecond / kDegreesPerRadian);
}

void Rigidbody2D::SetGravityScale(float scale) {
  m_gravityScale = scale;
  if (m_slot && m_slot->body) m_slot->body->SetGravityScale(scale);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  m_freezeRotation = freeze;
  if (m_slot && m_slot->body) m_slot->body->SetFixedRotation(freeze);  // which also stops its turning
}

bool Rigidbody2D::IsAwake() const {
  if (!m_slot || !m_slot->body) return m_sleepMode != RigidbodySleepMode2D::StartAsleep;
  return m_slot->body->IsAwake();
}

void Rigidbody2D::WakeUp() {
  if (m_slot && m_slot->body) m_slot->body->SetAwake(true);
}

}  // namespace Engine
