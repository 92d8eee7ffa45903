#pragma once
// A player with one physics step per frame, helpers that put colliders and bodies on new scene
// objects, and a listener that writes every contact report into a journal.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/contact_listener2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine_test_support.h"

namespace Engine::Testing {

// One step per frame at this delta.
inline constexpr float kStep = 0.02f;

// Writes "<object>.<Report>(<other object>)" for each report it hears, and runs the action set for
// that report, if any, right after.
class ContactRecorder : public Component, public ContactListener2D {
 public:
  explicit ContactRecorder(std::vector<std::string>& journal) : m_journal(journal) {}

  void On(const std::string& report, std::function<void(Collider2D&)> action) {
    m_actions.emplace_back(report, std::move(action));
  }

  void OnTriggerEnter2D(Collider2D& other) override { Record("TriggerEnter", other); }
  void OnTriggerStay2D(Collider2D& other) override { Record("TriggerStay", other); }
  void OnTriggerExit2D(Collider2D& other) override { Record("TriggerExit", other); }
  void OnCollisionEnter2D(const Collision2D& collision) override { Record("CollisionEnter", *collision.collider); }
  void OnCollisionStay2D(const Collision2D& collision) override { Record("CollisionStay", *collision.collider); }
  void OnCollisionExit2D(const Collision2D& collision) override { Record("CollisionExit", *collision.collider); }

 private:
  void Record(const std::string& report, Collider2D& other) {
    m_journal.push_back(Owner().Name() + "." + report + "(" + other.Owner().Name() + ")");
    for (auto& [name, action] : m_actions) {
      if (name == report) action(other);
    }
  }

  std::vector<std::string>& m_journal;
  std::vector<std::pair<std::string, std::function<void(Collider2D&)>>> m_actions;
};

class PhysicsTest : public PlayerTest {
 protected:
  PlayerOptions Options() const override {
    PlayerOptions options = PlayerTest::Options();
    options.fixedDeltaTime = kStep;
    return options;
  }

  static SceneObject* At(const std::string& name, Vector2 position) {
    SceneObject* object = SceneObject::Create(name);
    object->GetTransform().SetPosition({position.x, position.y, 0});
    return object;
  }
  static BoxCollider2D* Box(SceneObject* object, Vector2 size, bool trigger = false) {
    auto* box = object->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return box;
  }
  static CircleCollider2D* Circle(SceneObject* object, float radius, bool trigger = false) {
    auto* circle = object->AddComponent<CircleCollider2D>();
    circle->SetRadius(radius);
    circle->SetTrigger(trigger);
    return circle;
  }
  static Rigidbody2D* Body(SceneObject* object, RigidbodyType2D type, Vector2 velocity = {}, float gravityScale = 0) {
    auto* body = object->AddComponent<Rigidbody2D>();
    body->SetBodyType(type);
    body->SetVelocity(velocity);
    body->SetGravityScale(gravityScale);
    return body;
  }
  ContactRecorder* Listen(SceneObject* object) { return object->AddComponent<ContactRecorder>(journal); }

  // Steps one frame and returns what the listeners heard in it.
  std::vector<std::string> Frame() {
    player->Step(kStep);
    return Take(journal);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) player->Step(kStep);
  }

  // Outlives the player, whose end still reaches the listeners.
  std::vector<std::string> journal;
};

}  // namespace Engine::Testing
