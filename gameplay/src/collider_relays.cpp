#include "gameplay/collider_relays.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace {

// The tag on `object` or its nearest tagged ancestor.
ColliderData* FindTag(Engine::SceneObject* object) {
  for (; object; object = object->Parent()) {
    if (auto* tag = object->GetComponent<ColliderData>()) return tag;
  }
  return nullptr;
}

// The other side's tag when a contact with `other` matters to a relay tagged `own`.
ColliderData* MeaningfulTag(const Engine::Collider2D& other, const ColliderData* own) {
  ColliderData* tag = FindTag(&other.Owner());
  if (!own || !tag || tag == own || tag->Group == own->Group || tag->Invalid) return nullptr;
  return tag;
}

// The first collider on `object` or, depth first, on its active descendants.
Engine::Collider2D* FindColliderBelow(Engine::SceneObject& object) {
  if (auto* collider = object.GetComponent<Engine::Collider2D>()) return collider;
  for (size_t i = 0; i < object.ChildCount(); ++i) {
    Engine::SceneObject* child = object.Child(i);
    if (!child->ActiveFlag()) continue;
    if (auto* collider = FindColliderBelow(*child)) return collider;
  }
  return nullptr;
}

// `found`, or a new circle trigger of `radius` on `object` when there is none, made a trigger.
Engine::Collider2D* MakeTrigger(Engine::Collider2D* found, Engine::SceneObject& object, float radius) {
  if (!found) {
    auto* circle = object.AddComponent<Engine::CircleCollider2D>();
    circle->SetRadius(radius);
    found = circle;
  }
  found->SetTrigger(true);
  return found;
}

}  // namespace

ColliderData* BulletCollider::getColliderData(const Engine::Collider2D& other) const {
  return MeaningfulTag(other, ColliderData.Get());
}

void BulletCollider::OnCreate() {
  Collision = MakeTrigger(FindColliderBelow(Owner()), Owner(), kDefaultRadius);
  Engine::Rigidbody2D* body = Owner().GetComponent<Engine::Rigidbody2D>();
  if (!body) body = Owner().AddComponent<Engine::Rigidbody2D>();
  body->SetGravityScale(0);
  Rigidbody = body;
}

void BulletCollider::OnFirstFrame() {
  if (Engine::Rigidbody2D* body = Rigidbody.Get()) {
    body->SetSleepMode(onTriggerStay ? Engine::RigidbodySleepMode2D::NeverSleep : Engine::RigidbodySleepMode2D::StartAwake);
  }
}

void BulletCollider::OnTriggerEnter2D(Engine::Collider2D& other) {
  mStayTimeCount = 0;
  if (!onTriggerEnter) return;
  if (::ColliderData* tag = getColliderData(other)) {
    onTriggerEnter(*tag);
  } else if (onTriggerOther) {
    onTriggerOther(other);
  }
}

void BulletCollider::OnTriggerStay2D(Engine::Collider2D& other) {
  if (!onTriggerStay || stayCheckTime <= 0) return;
  ::ColliderData* tag = getColliderData(other);
  if (!tag) return;
  if (mStayTimeCount >= stayCheckTime) {
    mStayTimeCount = 0;
    onTriggerStay(*tag);
  } else {
    mStayTimeCount += Engine::Time::FixedDeltaTime();
  }
}

void BulletCollider::OnTriggerExit2D(Engine::Collider2D& other) {
  mStayTimeCount = 0;
  if (!onTriggeExit) return;
  if (::ColliderData* tag = getColliderData(other)) onTriggeExit(*tag);
}

ColliderData* PlayerCollider::getColliderData(const Engine::Collider2D& other) const {
  return MeaningfulTag(other, ColliderData.Get());
}

void PlayerCollider::OnCreate() {
  Collision = MakeTrigger(Owner().GetComponent<Engine::Collider2D>(), Owner(), kDefaultRadius);
}

void PlayerCollider::OnTriggerEnter2D(Engine::Collider2D& other) {
  if (!onTriggerEnter) return;
  if (::ColliderData* tag = getColliderData(other)) onTriggerEnter(*tag);
}

void PlayerCollider::OnTriggerExit2D(Engine::Collider2D& other) {
  if (!onTriggeExit) return;
  if (::ColliderData* tag = getColliderData(other)) onTriggeExit(*tag);
}
