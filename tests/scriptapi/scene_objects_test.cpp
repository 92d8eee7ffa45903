// Scene objects, transforms and components from scripts, through the real runtime and the test
// hot-fix (cs/SceneTests.cs): reads and edits seen on the engine side, one script object per engine
// object, destroyed objects that answer null and raise on use, component lookups by type.
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "script_api_test.h"

namespace Veltra::Testing {
namespace {

using Engine::SceneObject;
using Engine::Vector3;
using ::testing::HasSubstr;

constexpr std::string_view kTests = "SceneTests";

// A component with no script class of its own: scripts see it as an Engine.Component.
class Marker : public Engine::Component {};

class SceneObjectsTest : public ScriptApiTest {};

TEST_F(SceneObjectsTest, ScriptsReadTheHierarchyAndTheEngineSeesTheirEdits) {
  SceneObject* root = SceneObject::Create("Root");
  SceneObject* child = SceneObject::Create("Child");
  child->SetParent(root);
  root->GetTransform().SetPosition({10, 0, 0});
  child->GetTransform().SetLocalPosition({1, 2, 3});

  EXPECT_EQ(Call(kTests, "ReadThenEdit").As<std::string>(),
            "Child at 11,2,3 under Root, 1 child; child now at 1,2,3, active False");
  EXPECT_EQ(child->Name(), "Renamed");
  EXPECT_EQ(child->Layer(), 5);
  EXPECT_EQ(child->GetTransform().LocalScale(), (Vector3{2, 2, 2}));
  EXPECT_FALSE(child->ActiveFlag());
  ASSERT_EQ(root->ChildCount(), 2u);
  SceneObject* made = root->Child(1);
  EXPECT_EQ(made->Name(), "Made");
  EXPECT_EQ(made->GetTransform().Position(), (Vector3{0, 1, 0}));  // local placement kept
}

TEST_F(SceneObjectsTest, OneEngineObjectIsOneScriptObject) {
  SceneObject* root = SceneObject::Create("Root");
  SceneObject::Create("Child")->SetParent(root);
  EXPECT_TRUE(Call(kTests, "SameObjectTwice").As<bool>());
}

TEST_F(SceneObjectsTest, ADestroyedObjectAnswersNullAndRaisesOnUseEvenAfterItsMemoryIsGone) {
  SceneObject* doomed = SceneObject::Create("Doomed");
  Call(kTests, "Hold", ScriptOf(doomed));
  SceneObject::Destroy(doomed);
  EXPECT_EQ(Call(kTests, "HeldState").As<std::string>(), "null True, bool false, destroyed True, text SceneObject (destroyed)");
  Frame();  // the end of the frame releases the object's memory
  Frame();
  for (const char* use : {"UseHeld", "MoveHeld"}) {
    SCOPED_TRACE(use);
    EXPECT_EQ(RaisedBy(kTests, use),
              "System.InvalidOperationException: the Engine.SceneObject has been destroyed, but a script still uses "
              "it; test it against null before using it");
  }
}

TEST_F(SceneObjectsTest, ScriptsDestroyObjects) {
  SceneObject* doomed = SceneObject::Create("Doomed");
  const Engine::Ref<SceneObject> ref(doomed);
  Call(kTests, "Hold", ScriptOf(doomed));
  EXPECT_EQ(Call(kTests, "DestroyHeld").As<int32_t>(), 1);
  EXPECT_FALSE(ref);
}

TEST_F(SceneObjectsTest, ComponentsAreFoundByTypeOnTheObjectAndBelowIt) {
  SceneObject* holder = SceneObject::Create("Holder");
  holder->AddComponent<Marker>();
  holder->AddComponent<Marker>()->SetEnabled(false);
  SceneObject* parent = SceneObject::Create("Parent");
  holder->SetParent(parent);
  SceneObject::Create("Bare");

  EXPECT_EQ(Call(kTests, "Components", "Holder").As<std::string>(), "Holder, 2, Component[], Holder, enabled True");
  EXPECT_EQ(Call(kTests, "Components", "Parent").As<std::string>(), "none, 0, Component[], Holder, enabled False");
  EXPECT_EQ(Call(kTests, "Components", "Bare").As<std::string>(), "none, 0, Component[], none, enabled False");
  EXPECT_THAT(RaisedBy(kTests, "AskForNonEngineType", "Holder"),
              HasSubstr("System.ArgumentException: the type is not an engine component type"));
}

TEST_F(SceneObjectsTest, ScriptsAddRegisteredComponentsAndOnlyThose) {
  SceneObject* holder = SceneObject::Create("Holder");
  EXPECT_EQ(Call(kTests, "AddImage", "Holder").As<std::string>(), "True 1");
  EXPECT_NE(holder->GetComponent<Engine::Image>(), nullptr);
  EXPECT_THAT(RaisedBy(kTests, "AddPlainComponent", "Holder"),
              HasSubstr("System.ArgumentException: the type is no component the engine can add by itself"));
}

TEST_F(SceneObjectsTest, InstantiateCopiesATreeUnderAParent) {
  SceneObject* original = SceneObject::Create("Enemy");
  SceneObject::Create("Gun")->SetParent(original);
  SceneObject::Create("Level");
  EXPECT_EQ(Call(kTests, "CopyUnder", "Enemy", "Level").As<std::string>(), "Enemy (Clone) under Level, 1 child");
}

TEST_F(SceneObjectsTest, TheIdentityTableForgetsObjectsScriptsNoLongerHold) {
  Call(kTests, "Churn", 5000);
  Call(kTests, "Churn", 1);  // a wrap after the collection sweeps the table
  EXPECT_LT(Scripting::EngineObjects::TrackedCount(), 1024u);
}

}  // namespace
}  // namespace Veltra::Testing
