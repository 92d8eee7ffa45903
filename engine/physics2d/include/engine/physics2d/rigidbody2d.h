#pragma once
// A 2D rigid body: makes the colliders on its object and on its descendants (down to any that
// have a body of their own) one moving body.
//   Dynamic    moved by gravity, velocity and contacts; writes its placement to its transform.
//   Kinematic  moved by its velocity or by its transform, never by contacts.
//   Static     does not move except when its transform is moved.
// Every kind follows its transform when something else moves it between steps (a teleport). The
// placement written back is the x and y position (z is kept) and the rotation about z.
// Settings made before the body is in the world (it joins at the next physics step) are kept and
// applied then.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Engine {

namespace Internal {
class PhysicsWorld;
struct BodySlot;
}  // namespace Internal

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

enum class RigidbodySleepMode2D {
  NeverSleep,   // always simulated, so contacts of a resting body keep reporting Stay
  StartAwake,   // sleeps once it comes to rest
  StartAsleep,  // starts asleep, wakes when touched or moved
};

void RegisterPhysics2DComponents();

class Rigidbody2D final : public Component {
 public:
  ~Rigidbody2D() override;

  RigidbodyType2D BodyType() const { return m_type; }
  void SetBodyType(RigidbodyType2D type);
  RigidbodySleepMode2D SleepMode() const { return m_sleepMode; }
  // Takes effect when the body joins the world (or rejoins it after a change of type); NeverSleep
  // also takes effect at once.
  void SetSleepMode(RigidbodySleepMode2D mode);

  // World units per second.
  Vector2 Velocity() const;
  void SetVelocity(Vector2 velocity);
  // Degrees per second, counter-clockwise.
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  // Multiplies the world's gravity for this body; 1 by default.
  float GravityScale() const { return m_gravityScale; }
  void SetGravityScale(float scale);
  // A body of frozen rotation neither turns nor is turned; its angular velocity stays 0.
  bool FreezeRotation() const { return m_freezeRotation; }
  void SetFreezeRotation(bool freeze);

  bool IsAwake() const;
  void WakeUp();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Internal::PhysicsWorld;
  friend void RegisterPhysics2DComponents();

  RigidbodyType2D m_type = RigidbodyType2D::Dynamic;
  RigidbodySleepMode2D m_sleepMode = RigidbodySleepMode2D::StartAwake;
  Vector2 m_velocity;
  float m_angularVelocity = 0;
  float m_gravityScale = 1;
  bool m_freezeRotation = false;
  Internal::BodySlot* m_slot = nullptr;
};

}  // namespace Engine
