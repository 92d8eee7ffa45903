#pragma once
// Contact reports. A component that also derives from ContactListener2D hears the contacts of the
// colliders on its own scene object and, for a rigid body made of colliders on child objects,
// those of the body's colliders too (a projectile's script on the body's object hears the hits of
// its child's shape).
//
// Rules a listener can count on:
//   - Reports come at the end of each physics step (see physics2d.h), never during the
//     simulation itself, so a listener may do anything: destroy either object, disable colliders,
//     change bodies, add components, cast rays.
//   - For each pair of colliders: Enter in the step they start touching, Stay in every following
//     step while they touch and at least one of their bodies is awake, Exit in the step they stop.
//     A pair made of several shapes (a concave polygon) counts as one contact.
//   - Within a step, pairs report in the order they began touching, the first collider's side
//     before the second's.
//   - A trigger pair (either collider a trigger) reports through the trigger calls, any other
//     pair through the collision calls.
//   - A collider that leaves ends its contacts, and the other side hears Exit naming it: at once
//     when it is disabled or its object deactivated (during a report pass: before that pass
//     ends); when it is destroyed, at the next physics step of the same frame or, when none
//     follows, as the frame releases it. The collider that leaves hears nothing more. A rigid
//     body that leaves ends the contacts of its colliders the same way; they carry on as static
//     colliders (or as part of a body further up) from the next step.
//   - Only listeners that are enabled on an object active in hierarchy, and not destroyed, are
//     called; a listener destroyed by an earlier report of the same step is skipped.
//   - An exception from a listener is logged and the remaining reports still run.
#include "engine/core/math.h"

namespace Engine {

class Collider2D;

// A contact between two solid (non-trigger) colliders.
struct Collision2D {
  // The other side's collider.
  Collider2D* collider = nullptr;
  // The listener's own collider in this contact.
  Collider2D* ownCollider = nullptr;
  // Where the contact began, in world space, and its normal pointing from the own collider to
  // the other; both as of the step in which it began.
  Vector2 point;
  Vector2 normal;
};

class ContactListener2D {
 public:
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}

 protected:
  ContactListener2D() = default;
  ~ContactListener2D() = default;
};

}  // namespace Engine
