#include "gameplay/collider_relays.h"

#include <algorithm>
#include <utility>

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

void ColliderData::OnDestroy() {
  // Taken out first: a handler may end further contacts, which then find nothing to remove here.
  const std::vector<Engine::Ref<TriggerRelay>> relays = std::exchange(m_touchingRelays, {});
  for (const Engine::Ref<TriggerRelay>& relay : relays) {
    if (TriggerRelay* touching = relay.Get()) touching->EndContactsWith(*this);
  }
}

void TriggerRelay::RememberContact(const Engine::Collider2D& other, ::ColliderData& tag) {
  ForgetContact(other);  // a contact whose exit this relay missed while it did not listen
  m_contacts.push_back({other.Object::Id(), &tag});
  // Relays destroyed while touching never said goodbye.
  std::erase_if(tag.m_touchingRelays, [](const Engine::Ref<TriggerRelay>& relay) { return !relay; });
  tag.m_touchingRelays.emplace_back(this);
}

::ColliderData* TriggerRelay::ForgetContact(const Engine::Collider2D& other) {
  const auto contact = std::ranges::find(m_contacts, other.Object::Id(), &Contact::collider);
  if (contact == m_contacts.end()) return nullptr;
  ::ColliderData* tag = contact->tag;
  m_contacts.erase(contact);
  auto& relays = tag->m_touchingRelays;
  if (const auto mine = std::ranges::find(relays, Engine::Ref<TriggerRelay>(this)); mine != relays.end()) relays.erase(mine);
  return tag;
}

void TriggerRelay::EndContactsWith(::ColliderData& tag) {
  // Searched afresh after each report, which may end other contacts of this relay.
  for (;;) {
    const auto contact = std::ranges::find(m_contacts, &tag, &Contact::tag);
    if (contact == m_contacts.end()) return;
    m_contacts.erase(contact);
    // Like the physics reports, only a relay that listens hears it.
    if (IsEnabledInHierarchy()) RaiseExit(tag);
  }
}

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
  ::ColliderData* tag = getColliderData(other);
  if (tag) RememberContact(other, *tag);
  if (!onTriggerEnter) return;
  if (tag) {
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
  if (::ColliderData* tag = ForgetContact(other)) RaiseExit(*tag);
}

void BulletCollider::RaiseExit(::ColliderData& tag) {
  if (onTriggeExit) onTriggeExit(tag);
}

ColliderData* PlayerCollider::getColliderData(const Engine::Collider2D& other) const {
  return MeaningfulTag(other, ColliderData.Get());
}

void PlayerCollider::OnCreate() {
  Collision = MakeTrigger(Owner().GetComponent<Engine::Collider2D>(), Owner(), kDefaultRadius);
}

void PlayerCollider::OnTriggerEnter2D(Engine::Collider2D& other) {
  ::ColliderData* tag = getColliderData(other);
  if (!tag) return;
  RememberContact(other, *tag);
  if (onTriggerEnter) onTriggerEnter(*tag);
}

void PlayerCollider::OnTriggerExit2D(Engine::Collider2D& other) {
  if (::ColliderData* tag = ForgetContact(other)) RaiseExit(*tag);
}

void PlayerCollider::RaiseExit(::ColliderData& tag) {
  if (onTriggeExit) onTriggeExit(tag);
}
