// Objects, handles and scenes: Ref after Destroy, destruction of trees, persistence across scene
// loads, finding objects by name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine_test_support.h"

namespace Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Testing::kShortFrame;
using Testing::Recorder;
using Testing::Take;

// Reports when its memory is released.
class Tracked : public Component {
 public:
  // The flag must outlive the component, because the destructor writes to it. A test with a local
  // flag has to let the component be released before its body returns.
  explicit Tracked(bool& released) : m_released(released) {}
  ~Tracked() override { m_released = true; }

 private:
  bool& m_released;
};

using RefTest = Testing::PlayerTest;

TEST_F(RefTest, DefaultAndNullRefsLeadNowhere) {
  const Ref<SceneObject> none;
  // The cast gives the null a pointer type, so this goes through construction from an object
  // pointer, and the result must equal a default Ref.
  const Ref<SceneObject> fromNull(static_cast<SceneObject*>(nullptr));
  EXPECT_FALSE(none);
  EXPECT_EQ(none.Get(), nullptr);
  EXPECT_TRUE(none.Id().IsNull());
  EXPECT_EQ(none, fromNull);
  EXPECT_TRUE(none == nullptr);
}

// Destroy works in two stages: Refs to the object and its components turn null at once, while the
// memory stays until the end of the next step. Plain pointers can be read between the two, and not
// after.
TEST_F(RefTest, TurnsNullAtDestroyAndMemoryGoesAtTheEndOfTheFrame) {
  SceneObject* object = SceneObject::Create("target");
  bool released = false;
  Tracked* component = object->AddComponent<Tracked>(released);
  const Ref<SceneObject> objectRef = object;
  // Also covers the conversion from a Ref to a derived component into a Ref to its base.
  const Ref<Component> componentRef = Ref<Tracked>(component);
  ASSERT_EQ(objectRef.Get(), object);
  ASSERT_EQ(componentRef.Get(), component);

  SceneObject::Destroy(object);
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(componentRef) << "components go with their object";
  EXPECT_TRUE(objectRef == nullptr);
  EXPECT_FALSE(released);
  EXPECT_TRUE(object->IsDestroyed()) << "still readable until the end of the frame";

  // The end of this frame releases the component, whose destructor sets the flag. From here on,
  // object and component dangle.
  player->Step(kShortFrame);
  EXPECT_TRUE(released);
  EXPECT_FALSE(objectRef);
}

// Ids carry an index that is used again once an object is released. A Ref must therefore tell the
// new occupant from the old one by more than the index, or stale would lead to "second".
TEST_F(RefTest, ReusedSlotDoesNotRevive) {
  SceneObject* first = SceneObject::Create("first");
  const Ref<SceneObject> stale = first;
  SceneObject::Destroy(first);
  // The slot is freed at the end of the frame, so without this step "second" could not get the
  // same index.
  player->Step(kShortFrame);

  SceneObject* second = SceneObject::Create("second");
  ASSERT_EQ(second->Id().index, stale.Id().index) << "this test needs the freed slot to be reused";
  EXPECT_FALSE(stale);
  EXPECT_NE(stale, Ref<SceneObject>(second));
  EXPECT_EQ(Ref<SceneObject>(second).Get(), second);
}

TEST_F(RefTest, RefFromAnEarlierPlayerStaysNull) {
  const Ref<SceneObject> earlier = SceneObject::Create("earlier");
  Relaunch();
  // Created before the old Ref is checked, so the check also shows that the old Ref does not lead
  // to an object of the new player.
  const Ref<SceneObject> later = SceneObject::Create("later");
  EXPECT_FALSE(earlier);
  EXPECT_EQ(later->Name(), "later");
}

class DestroyTest : public Testing::PlayerTest {
 protected:
  // Outlives the recorders that write to it, because TearDown ends the player first.
  std::vector<std::string> journal;
};

TEST_F(DestroyTest, ParentTakesItsChildrenAlong) {
  SceneObject* parent = SceneObject::Create("parent");
  SceneObject* child = SceneObject::Create("child");
  child->SetParent(parent);
  parent->AddComponent<Recorder>(journal, "p");
  child->AddComponent<Recorder>(journal, "c");
  const Ref<SceneObject> childRef = child;
  Take(journal);

  // Neither object has had a frame yet, so the step below brings just their end callbacks, with no
  // OnFirstFrame or OnUpdate.
  SceneObject::Destroy(parent);
  EXPECT_FALSE(childRef);
  EXPECT_THAT(journal, IsEmpty()) << "end callbacks wait for the end of the frame";
  player->Step(kShortFrame);
  // Every component of the tree is disabled before the first one is destroyed.
  EXPECT_THAT(Take(journal), ElementsAre("p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"));
  EXPECT_THAT(SceneManager::ActiveScene().RootObjects(), IsEmpty());
}

// Destroying the parent walks a tree whose child is already marked as destroyed. The child must
// not be queued a second time, so the journal has to show one OnDisable and one OnDestroy.
TEST_F(DestroyTest, ChildDestroyedBeforeItsParentInTheSameFrameIsReleasedOnce) {
  SceneObject* parent = SceneObject::Create("parent");
  SceneObject* child = SceneObject::Create("child");
  child->SetParent(parent);
  child->AddComponent<Recorder>(journal, "c");
  Take(journal);

  SceneObject::Destroy(child);
  SceneObject::Destroy(parent);
  SceneObject::Destroy(parent);  // a second call changes nothing
  // Null is accepted and ignored.
  SceneObject::Destroy(nullptr);
  player->Step(kShortFrame);
  EXPECT_THAT(Take(journal), ElementsAre("c.OnDisable", "c.OnDestroy"));
}

TEST_F(DestroyTest, SingleComponentLeavesItsObject) {
  SceneObject* object = SceneObject::Create("object");
  Recorder* doomed = object->AddComponent<Recorder>(journal, "doomed");
  object->AddComponent<Recorder>(journal, "kept");
  Take(journal);

  // Given a component, Destroy removes that component alone and leaves the object with its other
  // components.
  SceneObject::Destroy(doomed);
  EXPECT_EQ(object->GetComponents<Recorder>().size(), 1u) << "a destroyed component is no longer found";
  player->Step(kShortFrame);
  // "doomed" never had a first frame, but it was enabled, so it still gets OnDisable before
  // OnDestroy.
  EXPECT_THAT(Take(journal), ElementsAre("kept.OnFirstFrame", "kept.OnUpdate", "kept.OnLateUpdate",
                                         "doomed.OnDisable", "doomed.OnDestroy"));
  EXPECT_EQ(object->Components().size(), 1u);
}

TEST_F(DestroyTest, ObjectsDestroyedFromOnDestroyGoInTheSameFrame) {
  Recorder* first = SceneObject::Create("first")->AddComponent<Recorder>(journal, "first");
  SceneObject* second = SceneObject::Create("second");
  second->AddComponent<Recorder>(journal, "second");
  // Runs during the cleanup at the end of the frame. Capturing the plain pointer is fine because
  // "second" is still alive at that point.
  first->On("OnDestroy", [second] { SceneObject::Destroy(second); });
  Take(journal);

  SceneObject::Destroy(&first->Owner());
  player->Step(kShortFrame);
  // "first" was destroyed before the step and gets no updates, while "second" runs a full frame.
  // The cleanup then goes on until nothing is waiting, so "second" ends in this frame and not in
  // the next.
  EXPECT_THAT(Take(journal), ElementsAre("second.OnFirstFrame", "second.OnUpdate", "second.OnLateUpdate",
                                         "first.OnDisable", "first.OnDestroy", "second.OnDisable", "second.OnDestroy"));
  EXPECT_THAT(SceneManager::ActiveScene().RootObjects(), IsEmpty());
}

TEST_F(DestroyTest, EndingThePlayerDestroysEverything) {
  SceneObject::Create("plain")->AddComponent<Recorder>(journal, "plain");
  SceneObject* kept = SceneObject::Create("kept");
  kept->AddComponent<Recorder>(journal, "kept");
  kept->MarkPersistent();
  Take(journal);
  // Ending the player here, ahead of TearDown, lets the test read what the teardown wrote.
  player.reset();
  // The scene's objects finish completely before the persistent ones begin, so kept.OnDisable
  // comes after plain.OnDestroy.
  EXPECT_THAT(journal, ElementsAre("plain.OnDisable", "plain.OnDestroy", "kept.OnDisable", "kept.OnDestroy"));
}

class SceneLoadTest : public Testing::PlayerTest {
 protected:
  std::vector<std::string> journal;
};

// A single load replaces the loaded scenes but leaves the persistent objects alone. Objects of the
// old scene count as destroyed as soon as LoadScene returns, while their end callbacks wait for
// the next step.
TEST_F(SceneLoadTest, PersistentObjectsSurviveASingleLoad) {
  SceneObject* manager = SceneObject::Create("__Manager__");
  SceneObject* managerChild = SceneObject::Create("worker");
  managerChild->SetParent(manager);
  managerChild->AddComponent<Recorder>(journal, "worker");
  managerChild->MarkPersistent();  // marks the whole hierarchy, from its root
  SceneObject* level = SceneObject::Create("level");
  level->AddComponent<Recorder>(journal, "level");
  const Ref<SceneObject> levelRef = level;
  Scene& first = SceneManager::ActiveScene();
  // Gives both recorders their first frame, so a second OnFirstFrame for "worker" after the load
  // would stand out.
  player->Step(kShortFrame);
  Take(journal);

  Scene& second = SceneManager::LoadScene("Second", SceneLoadMode::Single, [](Scene& scene) {
    SceneObject::Create("fresh", scene);
  });
  EXPECT_FALSE(levelRef);
  EXPECT_TRUE(manager->IsPersistent());
  EXPECT_TRUE(managerChild->IsPersistent());
  EXPECT_FALSE(first.IsLoaded());
  EXPECT_EQ(&SceneManager::ActiveScene(), &second);
  // The persistent objects live apart from the loaded scenes, and no extra scene is listed for
  // them.
  EXPECT_THAT(SceneManager::LoadedScenes(), ElementsAre(&second));

  player->Step(kShortFrame);
  // "worker" simply carries on, without a new OnCreate or OnFirstFrame. "level" gets no update,
  // since it was already destroyed when the frame began.
  EXPECT_THAT(Take(journal), ElementsAre("worker.OnUpdate", "worker.OnLateUpdate", "level.OnDisable", "level.OnDestroy"));
  EXPECT_EQ(SceneObject::Find("__Manager__"), manager);
  EXPECT_NE(SceneObject::Find("fresh"), nullptr);
  EXPECT_EQ(SceneObject::Find("level"), nullptr);
}

// Unlike a single load, an additive one appends its scene to the list and does not make it the
// active one.
TEST_F(SceneLoadTest, AdditiveLoadKeepsTheLoadedScenesAndTheActiveOne) {
  Scene& first = SceneManager::ActiveScene();
  SceneObject* existing = SceneObject::Create("existing");
  Scene& added = SceneManager::LoadScene("Added", SceneLoadMode::Additive, [](Scene& scene) {
    SceneObject::Create("extra", scene);
  });
  EXPECT_THAT(SceneManager::LoadedScenes(), ElementsAre(&first, &added));
  EXPECT_EQ(&SceneManager::ActiveScene(), &first);
  EXPECT_EQ(SceneObject::Find("existing"), existing);
  EXPECT_EQ(&SceneObject::Find("extra")->OwnerScene(), &added);
}

TEST_F(SceneLoadTest, BuilderComponentsStartOnlyOnceTheSceneIsBuilt) {
  // The builder behaves like an open CreationBatch: components added in it get no callbacks until
  // it has returned.
  SceneManager::LoadScene("Built", SceneLoadMode::Single, [this](Scene& scene) {
    SceneObject::Create("a", scene)->AddComponent<Recorder>(journal, "a");
    // Checked inside the builder, between the two objects, since by the time LoadScene returns the
    // callbacks have already run.
    EXPECT_THAT(journal, IsEmpty());
    SceneObject::Create("b", scene)->AddComponent<Recorder>(journal, "b");
  });
  EXPECT_THAT(Take(journal), ElementsAre("a.OnCreate", "a.OnEnable", "b.OnCreate", "b.OnEnable"));
}

using FindTest = Testing::PlayerTest;

TEST_F(FindTest, FindsOnlyObjectsActiveInHierarchy) {
  SceneObject* hidden = SceneObject::Create("target");
  hidden->SetActive(false);
  SceneObject* inactiveParent = SceneObject::Create("folder");
  inactiveParent->SetActive(false);
  // This object is active itself; only its parent hides it from Find.
  SceneObject::Create("nested")->SetParent(inactiveParent);
  EXPECT_EQ(SceneObject::Find("target"), nullptr);
  EXPECT_EQ(SceneObject::Find("nested"), nullptr);

  SceneObject* visible = SceneObject::Create("target");
  EXPECT_EQ(SceneObject::Find("target"), visible) << "the inactive namesake is skipped";
  // Makes "nested" findable without touching it, so Find goes by the state of the whole parent
  // chain.
  inactiveParent->SetActive(true);
  EXPECT_NE(SceneObject::Find("nested"), nullptr);

  // No step follows before the search, so Find skips destroyed objects whose memory is still
  // there.
  SceneObject::Destroy(visible);
  EXPECT_EQ(SceneObject::Find("target"), nullptr) << "destroyed counts as gone at once";
}

TEST_F(FindTest, SearchesThePersistentSetAfterTheLoadedScenes) {
  SceneObject* kept = SceneObject::Create("shared");
  kept->MarkPersistent();
  // With no other object of that name, this shows that Find does reach the persistent set.
  EXPECT_EQ(SceneObject::Find("shared"), kept);
  SceneObject* local = SceneObject::Create("shared");
  // The scene's object wins although it was created later, so the place searched decides and not
  // the age.
  EXPECT_EQ(SceneObject::Find("shared"), local);
}

TEST_F(FindTest, RefusesAParentingCycle) {
  Testing::LogCapture log;
  SceneObject* top = SceneObject::Create("top");
  SceneObject* below = SceneObject::Create("below");
  below->SetParent(top);
  // "below" is already a child of "top", so this would close a loop. The call logs an error and
  // changes nothing: "top" stays a root and keeps its child.
  top->SetParent(below);
  EXPECT_EQ(top->Parent(), nullptr);
  EXPECT_THAT(top->Children(), ElementsAre(below));
  EXPECT_THAT(log.Errors(), ElementsAre(testing::HasSubstr("descendant")));
}

}  // namespace
}  // namespace Engine
