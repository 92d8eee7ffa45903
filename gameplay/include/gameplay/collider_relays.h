#pragma once
// Collision relays between the engine's 2D physics and the game's script, which decides combat.
//
// ColliderData tags a combatant (on the object that carries its colliders or on an ancestor) with
// an id and a group. BulletCollider (on a projectile or any hitting object) and PlayerCollider (on
// the player) hear their trigger contacts and pass on only the meaningful ones, as the other
// side's ColliderData: the tag on the other collider's object or its nearest tagged ancestor,
// provided it is not the relay's own tag, not of the relay's own group, and not Invalid. A relay
// without its own tag has no side and finds nothing meaningful.
//
// Stay reports of a bullet come at most once per stayCheckTime from one counter shared by all its
// contacts: any enter or exit restarts it, each stay step of a meaningful contact adds one physics
// step until the counter has reached stayCheckTime, and the step that finds it there reports and
// restarts it.
//
// Reports arrive at the end of a physics step (see engine/physics2d/contact_listener2d.h), so a
// handler may destroy either object or change colliders; it must not replace the event that is
// running. Nothing here allocates per contact.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/contact_listener2d.h"
#include "engine/physics2d/rigidbody2d.h"

class ColliderData : public Engine::Component {
 public:
  // Kept for the script; the relays do not read it.
  int Layer = 0;
  int Id = 0;
  // Contacts with this combatant are ignored.
  bool Invalid = false;
  // The side; contacts within a side are ignored.
  int Group = 0;
};

class BulletCollider : public Engine::Component, public Engine::ContactListener2D {
 public:
  // Radius of the trigger added to a bullet that brings no collider.
  static constexpr float kDefaultRadius = 0.25f;

  Engine::Ref<Engine::Collider2D> Collision;
  Engine::Ref<Engine::Rigidbody2D> Rigidbody;
  // Seconds between stay reports; 0 or less: none.
  float stayCheckTime = 0;
  std::function<void(::ColliderData&)> onTriggerEnter;
  std::function<void(::ColliderData&)> onTriggerStay;
  std::function<void(::ColliderData&)> onTriggeExit;
  // A contact began with something that is no meaningful combatant: a wall, an own-side member,
  // an untagged object. Raised only when onTriggerEnter is set.
  std::function<void(Engine::Collider2D&)> onTriggerOther;
  Engine::Ref<::ColliderData> ColliderData;
  float mStayTimeCount = 0;

  // The other side's tag when the contact with `other` is meaningful, else nullptr.
  [[nodiscard]] ::ColliderData* getColliderData(const Engine::Collider2D& other) const;

  void OnTriggerEnter2D(Engine::Collider2D& other) override;
  void OnTriggerStay2D(Engine::Collider2D& other) override;
  void OnTriggerExit2D(Engine::Collider2D& other) override;

 protected:
  // Finds or adds the trigger and a weightless body.
  void OnCreate() override;
  // A bullet that reports stays never sleeps; whether it does is decided here, once.
  void OnFirstFrame() override;
};

class PlayerCollider : public Engine::Component, public Engine::ContactListener2D {
 public:
  static constexpr float kDefaultRadius = 0.25f;

  Engine::Ref<Engine::Collider2D> Collision;
  std::function<void(::ColliderData&)> onTriggerEnter;
  std::function<void(::ColliderData&)> onTriggeExit;
  Engine::Ref<::ColliderData> ColliderData;

  [[nodiscard]] ::ColliderData* getColliderData(const Engine::Collider2D& other) const;

  void OnTriggerEnter2D(Engine::Collider2D& other) override;
  void OnTriggerExit2D(Engine::Collider2D& other) override;

 protected:
  // Makes the collider on its own object (or a new circle) a trigger; the player's body, or the
  // other side's, makes it report.
  void OnCreate() override;
};
