// Bodies and colliders from object templates: the registered fields reach the components, and a
// template's trigger takes part in the world like one made in code.
#include <nlohmann/json.hpp>

#include "engine/core/scene.h"
#include "engine/physics2d/registry.h"
#include "engine/serialize/object_tree.h"
#include "physics_test_support.h"

namespace Engine::Testing {
namespace {

// Turns JSON templates into live scene objects, then checks them by reading fields back through
// the components' getters and by stepping the physics until a contact is reported. Registration
// runs in SetUp, before a test builds anything, because a template names its components by type
// string. Build parses the text into a record and the record into objects in the active scene, and
// hands back the result for the test to inspect or listen to.
class PhysicsDocumentTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    RegisterPhysics2DComponents();
  }

  static SceneObject* Build(const char* json) {
    const ObjectRecord record = ParseObjectRecord(nlohmann::json::parse(json), "template");
    return BuildObjectTree(record, SceneManager::ActiveScene(), nullptr, "template");
  }
};

TEST_F(PhysicsDocumentTest, TemplatesCarryEveryBodyAndColliderField) {
  SceneObject* made = Build(R"({
    "name": "Bullet",
    "components": [
      { "type": "Rigidbody2D", "fields": { "bodyType": 1, "sleepMode": 2, "gravityScale": 0.5, "freezeRotation": true } },
      { "type": "CircleCollider2D", "fields": { "radius": 0.25, "isTrigger": true, "offset": [0.5, 0], "density": 2 } },
      { "type": "BoxCollider2D", "fields": { "size": [2, 3] } },
      { "type": "PolygonCollider2D", "fields": { "points": [[0, 0], [1, 0], [0, 1]] } },
      { "type": "EdgeCollider2D", "fields": { "points": [[0, 0], [4, 0]] } }
    ]
  })");
  const auto* body = made->GetComponent<Rigidbody2D>();
  ASSERT_NE(body, nullptr);
  // Templates store enums as plain numbers: bodyType 1 must read back as Kinematic and sleepMode 2
  // as StartAsleep, so renumbering either enum changes what existing templates mean.
  EXPECT_EQ(body->BodyType(), RigidbodyType2D::Kinematic);
  EXPECT_EQ(body->SleepMode(), RigidbodySleepMode2D::StartAsleep);
  EXPECT_EQ(body->GravityScale(), 0.5f);
  EXPECT_TRUE(body->FreezeRotation());
  const auto* circle = made->GetComponent<CircleCollider2D>();
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->Radius(), 0.25f);
  EXPECT_TRUE(circle->IsTrigger());
  EXPECT_EQ(circle->Offset(), (Vector2{0.5f, 0}));
  EXPECT_EQ(circle->Density(), 2.0f);
  EXPECT_EQ(made->GetComponent<BoxCollider2D>()->Size(), (Vector2{2, 3}));
  EXPECT_EQ(made->GetComponent<PolygonCollider2D>()->Points().size(), 3u);
  EXPECT_EQ(made->GetComponent<EdgeCollider2D>()->Points().size(), 2u);
}

TEST_F(PhysicsDocumentTest, ATemplatesTriggerReportsWhatEntersIt) {
  SceneObject* gate = Build(R"({
    "name": "Gate",
    "components": [ { "type": "BoxCollider2D", "fields": { "size": [1, 1], "isTrigger": true } } ]
  })");
  Listen(gate);
  SceneObject* runner = At("Runner", {-3, 0});
  Circle(runner, 0.25f);
  Body(runner, RigidbodyType2D::Dynamic, {10, 0});
  bool entered = false;
  // With the gate at the origin, contact starts near x = -0.75 (half width 0.5 plus radius 0.25).
  // That is 2.25 units from the start at 0.2 a step, so about 12 frames; 50 is only an upper
  // bound.
  for (int frame = 0; frame < 50 && !entered; ++frame) {
    for (const std::string& report : Frame()) entered = entered || report == "Gate.TriggerEnter(Runner)";
  }
  EXPECT_TRUE(entered);
}

}  // namespace
}  // namespace Engine::Testing
