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
// A contact counts or not as it begins. Every contact that counted ends with exactly one exit
// report, carrying the tag its enter carried, whatever happened to the combatant meanwhile: turned
// Invalid, changed sides, or destroyed (its collider's exit names a destroyed collider, and a
// destroyed tag is no longer found on its object). A combatant destroyed while touching reports its
// exit in the frame it is destroyed, by the end of it; the tag passed is then destroyed too, still
// readable (fields, object) until the frame ends. Contacts that did not count report no exit.
//
// Reports arrive at the end of a physics step (see engine/physics2d/contact_listener2d.h), so a
// handler may destroy either object or change colliders; it must not replace the event that is
// running. Nothing here allocates per contact once a relay and a tag have held as many contacts.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/contact_listener2d.h"
#include "engine/physics2d/rigidbody2d.h"

class TriggerRelay;

class ColliderData : public Engine::Component {
 public:
  // Kept for the script; the relays do not read it.
  int Layer = 0;
  int Id = 0;
  // Contacts with this combatant are ignored.
  bool Invalid = false;
  // The side; contacts within a side are ignored.
  int Group = 0;

 protected:
  // The relays still touching this combatant hear their exits now, while the tag can be named:
  // its colliders' own exits may come later, when the tag is gone.
  void OnDestroy() override;

 private:
  friend class TriggerRelay;

  // One entry per counted contact not yet ended (a relay touching with two colliders: two).
  std::vector<Engine::Ref<TriggerRelay>> m_touchingRelays;
};

// What both relays share: the contacts that counted, each with the tag it counted with.
class TriggerRelay : public Engine::Component, public Engine::ContactListener2D {
 protected:
  // A counted contact with `other` began.
  void RememberContact(const Engine::Collider2D& other, ::ColliderData& tag);
  // The tag the contact with `other` counted with, forgotten now; nullptr when it did not count.
  ::ColliderData* ForgetContact(const Engine::Collider2D& other);
  // Raises the relay's exit event.
  virtual void RaiseExit(::ColliderData& tag) = 0;

 private:
  friend class ::ColliderData;

  struct Contact {
    Engine::ObjectId collider;
    ::ColliderData* tag;  // valid while remembered: the tag's OnDestroy ends its contacts
  };

  // `tag` is being destroyed: its contacts end here.
  void EndContactsWith(::ColliderData& tag);

  std::vector<Contact> m_contacts;
};

class BulletCollider : public TriggerRelay {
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
  void RaiseExit(::ColliderData& tag) override;
};

class PlayerCollider : public TriggerRelay {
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
  void RaiseExit(::ColliderData& tag) override;
};
