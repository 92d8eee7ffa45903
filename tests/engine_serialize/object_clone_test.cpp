// Copies of live object trees: structure, registered fields, references turned to the copies,
// and the order in which the copies' components start.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/serialize/component_registry.h"
#include "engine/serialize/object_clone.h"
#include "engine_test_support.h"

namespace Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Testing::Take;

// Builds a small live tree, copies it with Instantiate and compares the copy with the original.
// The fixture makes the tree anew for each test, and its Part components append a line to this
// shared list as they start, which shows both the order of the starts and what was set by then.
// References are the main concern: those into the copied tree must lead to the copies, those out
// of it must stay. Take hands over the list's lines and empties it, so a later check sees only
// newer starts.
std::vector<std::string> g_created;

// Notes at OnCreate its object and what its fields held then.
class Part : public Component {
 public:
  int Value = 0;
  std::string Label;
  std::vector<Vector2> Points;
  Ref<SceneObject> Target;
  Ref<Part> Peer;
  std::vector<Ref<SceneObject>> Group;

 protected:
  void OnCreate() override {
    // The peer is named through its owner, so the line tells which object the reference led to at
    // that moment, as in "Root (Clone):1 peer Hand". A null Peer adds nothing, as in "Sleeping:4".
    g_created.push_back(Owner().Name() + ":" + std::to_string(Value) + (Peer ? " peer " + Peer->Owner().Name() : ""));
  }
};

// RegisterTypes leaves this type out, so a copy has to do without it; the first test expects one
// log line that names it.
class Unregistered : public Component {};

// A field of records holding references, registered through Custom.
class Linker : public Component {
 public:
  struct Link {
    Ref<SceneObject> to;
    int weight = 0;
  };
  std::vector<Link> Links;
};

void RegisterTypes() {
  ComponentRegistry::Register<Part>("Clone.Part")
      .Field("Value", &Part::Value)
      .Field("Label", &Part::Label)
      .Field("Points", &Part::Points)
      .Field("Target", &Part::Target)
      .Field("Peer", &Part::Peer)
      .Field("Group", &Part::Group);
  // The callback that takes JSON just returns false. Copying relies on the second one, which gets
  // the copy's list with its weights already in place and has only the references left to turn.
  ComponentRegistry::Register<Linker>("Clone.Linker")
      .Custom(
          "Links", &Linker::Links, "unused here", [](Linker&, const nlohmann::json&, ObjectLinks&) { return false; },
          [](std::vector<Linker::Link>& links, const ObjectRemap& remap) {
            // Of the links {hand, 2} and {outside, 3} the first is turned to the hand's copy,
            // while the second stays, because outside has no copy.
            for (Linker::Link& link : links) remap.Update(link.to);
          });
}

class ObjectCloneTest : public Testing::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    RegisterTypes();
    g_created.clear();
    BuildOriginal();
    // Drops the lines that the original's own components wrote while it was built, so the tests
    // see only starts caused by copying.
    g_created.clear();
  }

  static SceneObject* Child(SceneObject* parent, const std::string& name) {
    SceneObject* child = SceneObject::Create(name);
    child->SetParent(parent, false);
    return child;
  }

  // Outside, and Root > { Arm > Hand, Sleeping (inactive) }, with fields set after creation.
  void BuildOriginal() {
    outside = SceneObject::Create("Outside");
    root = SceneObject::Create("Root");
    root->SetLayer(3);
    root->GetTransform().SetLocalPosition({1, 2, 0});
    root->GetTransform().SetLocalRotation(Quaternion::Euler({0, 0, 90}));
    root->GetTransform().SetLocalScale({2, 2, 1});
    rootPart = root->AddComponent<Part>();
    root->AddComponent<Unregistered>();
    auto* linker = root->AddComponent<Linker>();
    SceneObject* arm = Child(root, "Arm");
    arm->GetTransform().SetLocalPosition({0, 1, 0});
    hand = Child(arm, "Hand");
    hand->SetLayer(4);
    handPart = hand->AddComponent<Part>();
    SceneObject* sleeping = Child(root, "Sleeping");
    // Deactivated before its Part is added, so that Part does not start here, and its copy can
    // start only once the copied object is activated.
    sleeping->SetActive(false);
    sleeping->AddComponent<Part>()->Value = 4;

    rootPart->Value = 1;
    rootPart->Label = "root";
    rootPart->Points = {{1, 2}, {3, 4}};
    rootPart->Target = arm;
    rootPart->Peer = handPart;
    // One list mixes the tree's root, an object outside it and a nested one, so references to turn
    // and one to keep must come out in the same order.
    rootPart->Group = {root, outside, hand};
    handPart->Value = 3;
    handPart->Target = outside;
    // The two Parts refer to each other, so whichever is copied first refers to a copy that does
    // not exist yet. References can be turned only after both copies are made.
    handPart->Peer = rootPart;
    linker->Links = {{hand, 2}, {outside, 3}};
  }

  SceneObject* outside = nullptr;
  SceneObject* root = nullptr;
  SceneObject* hand = nullptr;
  Part* rootPart = nullptr;
  Part* handPart = nullptr;
};

TEST_F(ObjectCloneTest, ATreeIsCopiedWithItsFieldsAndReferencesIntoItTurnedToTheCopies) {
  Testing::LogCapture log;
  SceneObject* copy = Instantiate(*root);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "Root (Clone)");
  EXPECT_EQ(copy->Parent(), nullptr);
  EXPECT_EQ(&copy->OwnerScene(), &SceneManager::ActiveScene());
  EXPECT_EQ(copy->Layer(), 3);
  EXPECT_EQ(copy->GetTransform().LocalPosition(), root->GetTransform().LocalPosition());
  EXPECT_EQ(copy->GetTransform().LocalScale(), (Vector3{2, 2, 1}));
  SceneObject* copyArm = copy->FindDescendant("Arm");
  SceneObject* copyHand = copy->FindDescendant("Arm/Hand");
  SceneObject* copySleeping = copy->FindDescendant("Sleeping");
  // Ends the test if a path was not found, since the lines below dereference these pointers.
  ASSERT_TRUE(copyArm && copyHand && copySleeping);
  EXPECT_EQ(copyArm->GetTransform().LocalPosition(), (Vector3{0, 1, 0}));
  EXPECT_EQ(copyHand->Layer(), 4);
  EXPECT_FALSE(copySleeping->ActiveFlag());

  auto* part = copy->GetComponent<Part>();
  auto* copyHandPart = copyHand->GetComponent<Part>();
  ASSERT_TRUE(part && copyHandPart);
  EXPECT_EQ(part->Value, 1);
  EXPECT_EQ(part->Label, "root");
  EXPECT_EQ(part->Points, (std::vector<Vector2>{{1, 2}, {3, 4}}));
  EXPECT_EQ(part->Target.Get(), copyArm);
  EXPECT_EQ(part->Peer.Get(), copyHandPart);
  EXPECT_THAT(part->Group, ElementsAre(Ref<SceneObject>(copy), Ref<SceneObject>(outside), Ref<SceneObject>(copyHand)));
  EXPECT_EQ(copyHandPart->Target.Get(), outside) << "a reference out of the tree stays";
  EXPECT_EQ(copyHandPart->Peer.Get(), part);
  auto* linker = copy->GetComponent<Linker>();
  ASSERT_NE(linker, nullptr);
  ASSERT_EQ(linker->Links.size(), 2u);
  EXPECT_EQ(linker->Links[0].to.Get(), copyHand);
  EXPECT_EQ(linker->Links[0].weight, 2);
  EXPECT_EQ(linker->Links[1].to.Get(), outside);

  EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);
  // The skipped component is the only thing logged; the references that lead out of the tree are
  // no cause for a message.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_THAT(log.Lines()[0].second, HasSubstr("Unregistered"));
  // Every field was set before the first OnCreate; the inactive object's component waits.
  EXPECT_THAT(Take(g_created), ElementsAre("Root (Clone):1 peer Hand", "Hand:3 peer Root (Clone)"));
  copySleeping->SetActive(true);
  // The value 4 was copied while the object was inactive; only the start was put off.
  EXPECT_THAT(Take(g_created), ElementsAre("Sleeping:4"));

  EXPECT_EQ(rootPart->Target.Get(), root->FindDescendant("Arm")) << "the original is left as it was";
  EXPECT_EQ(rootPart->Peer.Get(), handPart);
}

// Only the hand is copied here, so its Part's Peer, the root's Part, lies outside the copied tree
// and must stay as it is.
TEST_F(ObjectCloneTest, APartOfATreeCopiedUnderAParentKeepsReferencesToTheRestOfItsOriginalTree) {
  SceneObject* holder = SceneObject::Create("Holder");
  holder->GetTransform().SetLocalPosition({10, 0, 0});
  SceneObject* copy = Instantiate(*hand, holder);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), holder);
  // The local position is carried over unchanged, so in the world the copy is shifted along with
  // the holder at x 10.
  EXPECT_EQ(copy->GetTransform().LocalPosition(), hand->GetTransform().LocalPosition());
  auto* part = copy->GetComponent<Part>();
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->Peer.Get(), rootPart);
  EXPECT_EQ(part->Target.Get(), outside);
  EXPECT_THAT(Take(g_created), ElementsAre("Hand (Clone):3 peer Root"));
}

// The tree to copy must be settled before the copy is attached. Otherwise the copy, being under
// Arm, would become part of its own source.
TEST_F(ObjectCloneTest, ACopyPlacedInsideItsOriginalCopiesTheTreeAsItWasBefore) {
  const size_t children = root->ChildCount();
  SceneObject* copy = Instantiate(*root, root->FindDescendant("Arm"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), root->FindDescendant("Arm"));
  EXPECT_EQ(copy->ChildCount(), children);
  // The original's Arm now has two children, Hand and the copy, while the copied Arm has Hand
  // alone.
  EXPECT_EQ(copy->FindDescendant("Arm")->ChildCount(), 1u) << "the copy holds no copy of itself";
}

TEST_F(ObjectCloneTest, AnInactiveOriginalGivesAnInactiveCopyWhoseComponentsStartWhenItIsActivated) {
  root->SetActive(false);
  SceneObject* copy = Instantiate(*root);
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->ActiveFlag());
  EXPECT_THAT(g_created, IsEmpty());
  copy->SetActive(true);
  // Sleeping's own flag is still off in the copy, so activating the root starts only Root and
  // Hand, parent first.
  EXPECT_THAT(Take(g_created), ElementsAre("Root (Clone):1 peer Hand", "Hand:3 peer Root (Clone)"));
  EXPECT_FALSE(root->ActiveFlag());
}

TEST_F(ObjectCloneTest, NothingIsCopiedFromOrUnderADestroyedObject) {
  Testing::LogCapture log;
  SceneObject* gone = SceneObject::Create("Gone");
  SceneObject::Destroy(gone);
  EXPECT_EQ(Instantiate(*root, gone), nullptr);
  EXPECT_EQ(Instantiate(*gone), nullptr);
  // One line for each refusal: a destroyed parent and a destroyed original.
  EXPECT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(root->ChildCount(), 2u);
}

}  // namespace
}  // namespace Engine
