// Trigger contacts relayed to the script through BulletCollider and PlayerCollider, stepped one
// physics step per frame: which contacts count, in which order they report, the shared stay
// counter, and objects destroyed from inside a report.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "gameplay/collider_relays.h"
#include "gameplay/registration.h"
#include "gameplay_test_support.h"
#include "physics_test_support.h"

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::UnorderedElementsAre;

class RelayTest : public PhysicsTest {
 protected:
  // The base sets up first; the gameplay types are then registered by name, which the template
  // test needs to build its bullet.
  void SetUp() override {
    PhysicsTest::SetUp();
    RegisterGameplayComponents();
  }

  // Adds a new tag at each call and returns it, so the caller can hand it to a relay as its own
  // side.
  static ColliderData* Tag(SceneObject* object, int id, int group, bool invalid = false) {
    auto* tag = object->AddComponent<ColliderData>();
    tag->Id = id;
    tag->Group = group;
    tag->Invalid = invalid;
    return tag;
  }
  // A combatant: a 1 x 1 static box at `position`, tagged.
  SceneObject* Combatant(const std::string& name, Vector2 position, int id, int group, bool invalid = false) {
    SceneObject* object = At(name, position);
    Box(object, {1, 1});
    Tag(object, id, group, invalid);
    return object;
  }
  // A bullet of group 1 far from everything, with every event writing into the journal.
  BulletCollider* Bullet(int group = 1) {
    // Parked at x = 50, away from the combatants near the origin, so that contacts begin when a
    // test moves the bullet.
    SceneObject* object = At("Bullet", {50, 0});
    auto* bullet = object->AddComponent<BulletCollider>();
    // The tag is added after the bullet, so the reference is set by hand here.
    bullet->ColliderData = Tag(object, 99, group);
    bullet->onTriggerEnter = [this](ColliderData& data) { journal.push_back("enter " + std::to_string(data.Id)); };
    bullet->onTriggerStay = [this](ColliderData& data) { journal.push_back("stay " + std::to_string(data.Id)); };
    bullet->onTriggeExit = [this](ColliderData& data) { journal.push_back("exit " + std::to_string(data.Id)); };
    bullet->onTriggerOther = [this](Collider2D& other) { journal.push_back("other " + other.Owner().Name()); };
    return bullet;
  }
  // Sets the position directly rather than through a velocity; the contacts that begin or end by
  // it are reported in the next frame. z is reset to 0.
  static void MoveTo(Component* component, Vector2 position) {
    component->GetTransform().SetPosition({position.x, position.y, 0});
  }
};

TEST_F(RelayTest, ABulletWithoutAColliderGetsASmallTriggerCircleAndAWeightlessBody) {
  BulletCollider* bullet = Bullet();
  // No frame has run yet: the collider and body are found or made as soon as the component is
  // added, so a script can use them at once.
  auto* circle = dynamic_cast<CircleCollider2D*>(bullet->Collision.Get());
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(&circle->Owner(), &bullet->Owner());
  EXPECT_FLOAT_EQ(circle->Radius(), 0.25f);
  EXPECT_TRUE(circle->IsTrigger());
  ASSERT_NE(bullet->Rigidbody.Get(), nullptr);
  EXPECT_EQ(bullet->Rigidbody.Get(), bullet->Owner().GetComponent<Rigidbody2D>());
  EXPECT_FLOAT_EQ(bullet->Rigidbody->GravityScale(), 0);
  Frame();
  // The sleep mode is settled later than the collider, at the first frame, so that handlers
  // assigned after AddComponent are taken into account.
  EXPECT_EQ(bullet->Rigidbody->SleepMode(), RigidbodySleepMode2D::NeverSleep) << "stay reports were wanted at its first frame";
}

TEST_F(RelayTest, ABulletTakesTheFirstColliderBelowItAndItsOwnBody) {
  SceneObject* object = At("Bullet", {0, 0});
  auto* body = Body(object, RigidbodyType2D::Kinematic, {}, 1);
  SceneObject* shape = At("Shape", {0, 0});
  shape->SetParent(object);
  BoxCollider2D* box = Box(shape, {1, 1});
  // Added last, because the search for a collider and a body happens at this moment. The box lies
  // on a child, and it is turned into a trigger instead of being joined by a new circle.
  auto* bullet = object->AddComponent<BulletCollider>();
  EXPECT_EQ(bullet->Collision.Get(), box);
  EXPECT_TRUE(box->IsTrigger());
  EXPECT_EQ(object->GetComponents<Collider2D>().size(), 0u) << "no circle added";
  EXPECT_EQ(bullet->Rigidbody.Get(), body);
  EXPECT_FLOAT_EQ(body->GravityScale(), 0);
  Frame();
  EXPECT_EQ(body->SleepMode(), RigidbodySleepMode2D::StartAwake) << "no stay reports wanted at its first frame";
  // A stay handler that arrives after the first frame no longer changes the sleep mode. Scripts
  // that want stay reports have to set it before.
  bullet->onTriggerStay = [](ColliderData&) {};
  Frame();
  EXPECT_EQ(body->SleepMode(), RigidbodySleepMode2D::StartAwake) << "decided once";
}

TEST_F(RelayTest, FromATemplateABulletCarriesItsStayIntervalAndItsOwnTag) {
  SceneObject* object = BuildDocument(R"({ "name": "Bullet", "components": [
      { "type": "ColliderData", "fields": { "Id": 5, "Group": 2, "Layer": 8, "Invalid": false } },
      { "type": "BulletCollider", "fields": { "stayCheckTime": 0.25, "ColliderData": "" } } ] })");
  auto* bullet = object->GetComponent<BulletCollider>();
  ASSERT_NE(bullet, nullptr);
  EXPECT_FLOAT_EQ(bullet->stayCheckTime, 0.25f);
  // The empty path resolves to the tree's root, which is the bullet's own object, and the field
  // takes the ColliderData there.
  ASSERT_EQ(bullet->ColliderData.Get(), object->GetComponent<ColliderData>());
  EXPECT_EQ(bullet->ColliderData->Id, 5);
  EXPECT_EQ(bullet->ColliderData->Group, 2);
  EXPECT_EQ(bullet->ColliderData->Layer, 8);
  EXPECT_NE(bullet->Collision.Get(), nullptr);
}

TEST_F(RelayTest, OnlyOtherSidesValidCombatantsCountAndAParentsTagSpeaksForItsChild) {
  // The bullet's group is 1. A collider counts if the nearest answer going up from its object is a
  // valid tag of another group, so Friend fails by its group and Dead by its Invalid flag.
  BulletCollider* bullet = Bullet();
  SceneObject* enemy = Combatant("Enemy", {10, 0}, 7, 2);
  SceneObject* friendly = Combatant("Friend", {12, 0}, 8, 1);
  SceneObject* dead = Combatant("Dead", {14, 0}, 9, 2, true);
  SceneObject* wall = At("Wall", {16, 0});
  Box(wall, {1, 1});
  SceneObject* arm = At("Arm", {18, 0});
  arm->SetParent(enemy);
  Box(arm, {1, 1});
  SceneObject* untaggedBoss = At("Boss", {20, 0});
  SceneObject* bossPart = At("Part", {20, 0});
  bossPart->SetParent(untaggedBoss);
  Tag(bossPart, 11, 3);
  Box(untaggedBoss, {1, 1});

  const struct {
    SceneObject* object;
    ColliderData* expected;
  } cases[] = {{enemy, enemy->GetComponent<ColliderData>()},
               {friendly, nullptr},
               {dead, nullptr},
               {wall, nullptr},
               {arm, enemy->GetComponent<ColliderData>()},
               {untaggedBoss, nullptr},  // a tag below does not count, only above
               {&bullet->Owner(), nullptr}};
  // The lookup is called directly and no frame is stepped, so the result depends on tags and
  // parents, not on touching. The bullet's own collider yields null, its tag being of the bullet's
  // group.
  for (const auto& c : cases) {
    EXPECT_EQ(bullet->getColliderData(*c.object->GetComponent<Collider2D>()), c.expected) << c.object->Name();
  }
}

TEST_F(RelayTest, EnterStayAndExitReportInOrderWithTheOtherSidesData) {
  BulletCollider* bullet = Bullet();
  // Half a step away from a whole number, so rounding cannot decide the outcome: 2 steps are
  // clearly too few and 3 clearly enough.
  bullet->stayCheckTime = 2.5f * kStep;
  SceneObject* enemy = Combatant("Enemy", {0, 0}, 7, 2);
  SceneObject* arm = At("Arm", {0, 5});
  arm->SetParent(enemy);
  Box(arm, {1, 1});
  Frame();

  MoveTo(bullet, {0, 0});
  EXPECT_THAT(Frame(), ElementsAre("enter 7"));
  // Stay steps find the counter at 0, 1, 2 and 3 steps: the fourth reports.
  for (int i = 0; i < 3; ++i) EXPECT_THAT(Frame(), IsEmpty()) << "stay step " << i + 1;
  EXPECT_THAT(Frame(), ElementsAre("stay 7"));
  // A report clears the counter without adding its own step. The next stay step finds 0 again, so
  // the distance between reports is four steps here, the same as from the enter to the first
  // report.
  for (int i = 0; i < 3; ++i) EXPECT_THAT(Frame(), IsEmpty());
  EXPECT_THAT(Frame(), ElementsAre("stay 7"));

  MoveTo(bullet, {0, 5});  // from the enemy's body to its arm
  // The body and the arm are two contacts although both resolve to the enemy's tag, so one ends
  // and another begins with the same id. Their order within the step is not part of the rule.
  EXPECT_THAT(Frame(), UnorderedElementsAre("enter 7", "exit 7"));
  MoveTo(bullet, {50, 0});
  EXPECT_THAT(Frame(), ElementsAre("exit 7"));
  EXPECT_THAT(Frame(), IsEmpty());
}

TEST_F(RelayTest, OtherContactsReportOnlyOnEnterAndOnlyToABulletThatWantsEnters) {
  BulletCollider* bullet = Bullet();
  // One step is short enough for a wrongly counted contact to show: the first quiet frame below
  // would find the counter at 0, the second at one step, and report.
  bullet->stayCheckTime = kStep;
  Combatant("Friend", {0, 0}, 8, 1);
  Combatant("Dead", {0, 0}, 9, 2, true);
  Frame();
  MoveTo(bullet, {0, 0});
  EXPECT_THAT(Frame(), UnorderedElementsAre("other Friend", "other Dead"));
  EXPECT_THAT(Frame(), IsEmpty());
  EXPECT_THAT(Frame(), IsEmpty());
  MoveTo(bullet, {50, 0});
  EXPECT_THAT(Frame(), IsEmpty()) << "no exit for contacts that did not count";

  // onTriggerOther is still assigned here, so the silence comes from the missing enter handler
  // alone.
  bullet->onTriggerEnter = nullptr;
  MoveTo(bullet, {0, 0});
  EXPECT_THAT(Frame(), IsEmpty()) << "without an enter handler not even the others report";
}

TEST_F(RelayTest, StayReportsFollowSinglePrecisionSumsOfTheStep) {
  // 1/64 s steps sum exactly: reports on the 5th stay step and every 5th after. 0.02 s steps
  // reach 0.1 only after six of them in single precision, one later than the decimal sum.
  const struct {
    float step;
    float interval;
    std::vector<int> reports;  // stay steps (1 = the first after the enter) that report
  } cases[] = {{1.0f / 64, 1.0f / 16, {5, 10, 15}}, {0.02f, 0.1f, {7, 14}}, {0.02f, 0, {}}, {0.02f, -1, {}}};
  // In the first case the interval is 4 steps, so the stay steps find 0, 1, 2, 3 and 4 of them,
  // and the fifth reports: reaching the interval exactly is enough. Intervals of 0 and below turn
  // stay reports off.
  for (const auto& c : cases) {
    // The physics step equals the frame's length, so each Step below runs one physics step and the
    // loop count is the number of stay steps.
    Time::SetFixedDeltaTime(c.step);
    BulletCollider* bullet = Bullet();
    bullet->stayCheckTime = c.interval;
    SceneObject* enemy = Combatant("Enemy", {0, 0}, 7, 2);
    player->Step(c.step);
    MoveTo(bullet, {0, 0});
    player->Step(c.step);
    ASSERT_THAT(Take(journal), ElementsAre("enter 7"));
    std::vector<int> reports;
    // Fifteen steps cover three reports at a spacing of 5 and two at a spacing of 7, enough to
    // show that the spacing stays the same after a report.
    for (int stayStep = 1; stayStep <= 15; ++stayStep) {
      player->Step(c.step);
      if (!Take(journal).empty()) reports.push_back(stayStep);
    }
    EXPECT_EQ(reports, c.reports) << "step " << c.step << ", interval " << c.interval;
    // Both objects go and one more step releases them, so that their last contact ends before the
    // journal is cleared. Otherwise an exit could turn up in the next case.
    SceneObject::Destroy(&bullet->Owner());
    SceneObject::Destroy(enemy);
    player->Step(c.step);
    journal.clear();
  }
}

TEST_F(RelayTest, ANewEnterRestartsTheStayIntervalForEveryContactOfTheBullet) {
  BulletCollider* bullet = Bullet();
  bullet->stayCheckTime = 2.5f * kStep;
  Combatant("First", {0, 0}, 1, 2);
  SceneObject* second = Combatant("Second", {40, 0}, 2, 2);
  Frame();
  MoveTo(bullet, {0, 0});
  EXPECT_THAT(Frame(), ElementsAre("enter 1"));
  // These two stay steps leave the counter at 2 steps, one short of a report.
  Frames(2);
  second->GetTransform().SetPosition({0, 0.2f, 0});
  // The first contact's third stay step brings the counter to 3 steps, then the enter clears it.
  EXPECT_THAT(Frame(), ElementsAre("enter 2"));
  // Both contacts now add to the one counter, each step twice; the pair that finds it full reports.
  EXPECT_THAT(Frame(), IsEmpty());
  // The frame before took the counter from 0 to 2 steps. Here the first contact finds 2 and adds
  // one, then the second finds 3, which is over 2.5, reports and clears it. The first contact
  // finds 2 again two frames later, so the reports keep going to the second.
  EXPECT_THAT(Frame(), ElementsAre("stay 2"));
  EXPECT_THAT(Frame(), IsEmpty());
  EXPECT_THAT(Frame(), ElementsAre("stay 2"));
}

TEST_F(RelayTest, HandlersMayDestroyTheBulletOrItsTargetInsideAReport) {
  BulletCollider* bullet = Bullet();
  // Held as a Ref because the object is destroyed during the test; the reference then tests false,
  // where a plain pointer would dangle.
  Ref<SceneObject> near = Combatant("Near", {0, 0}, 1, 2);
  Combatant("Far", {0, 0.2f}, 2, 2);
  bullet->onTriggerEnter = [this, bullet](ColliderData& data) {
    journal.push_back("enter " + std::to_string(data.Id));
    SceneObject::Destroy(&bullet->Owner());
  };
  Frame();
  MoveTo(bullet, {0, 0});
  // Both combatants are touched in the same step and either may be reported first, so the count is
  // checked and not the id.
  EXPECT_THAT(Frame(), SizeIs(1)) << "a destroyed bullet hears nothing more";
  EXPECT_THAT(Frame(), IsEmpty());

  BulletCollider* second = Bullet();
  // With a single step as interval, a stay report from a contact that wrongly lived on would show
  // soon.
  second->stayCheckTime = kStep;
  second->onTriggerEnter = [this](ColliderData& data) {
    journal.push_back("enter " + std::to_string(data.Id));
    // Destroys the combatant while its own enter is being reported. The data passed to the handler
    // has to remain usable until the exit, which carries it again.
    SceneObject::Destroy(&data.Owner());
  };
  Frame();
  MoveTo(second, {0, 0});
  // The combatants' contacts end as the frame releases them, each exit with its enter's data.
  EXPECT_THAT(Frame(), UnorderedElementsAre("enter 1", "enter 2", "exit 1", "exit 2"));
  EXPECT_FALSE(near);
  EXPECT_THAT(Frame(), IsEmpty());
}

// A script that keeps the combatants it touches hears every one of them leave, whatever became
// of it: destroyed with its object, stripped of its tag, turned invalid or moved to the relay's
// side. A contact that did not count at its enter ends unheard even when it counts by then.
TEST_F(RelayTest, EveryContactThatCountedEndsWithOneExitCarryingItsEntersData) {
  BulletCollider* bullet = Bullet();
  // This local hides the fixture's member of the same name, so frames are stepped through Frame()
  // here.
  SceneObject* player = At("Player", {-50, 0});
  Body(player, RigidbodyType2D::Dynamic);
  auto* relay = player->AddComponent<PlayerCollider>();
  relay->ColliderData = Tag(player, 1, 1);
  relay->onTriggerEnter = [this](ColliderData& data) { journal.push_back("player enter " + std::to_string(data.Id)); };
  relay->onTriggeExit = [this](ColliderData& data) {
    // The tag may already be destroyed when its exit arrives. Its id and its owner's name must
    // still be readable then, and IsDestroyed tells the script which case it has.
    journal.push_back("player exit " + std::to_string(data.Id) + (data.IsDestroyed() ? " destroyed " + data.Owner().Name() : ""));
  };
  SceneObject* dying = Combatant("Dying", {0, 0}, 7, 2);
  SceneObject* untagged = Combatant("Untagged", {0, 0}, 8, 2);
  SceneObject* turning = Combatant("Turning", {0, 0}, 9, 2);
  SceneObject* defecting = Combatant("Defecting", {0, 0}, 10, 2);
  SceneObject* waking = Combatant("Waking", {0, 0}, 11, 2, true);
  EXPECT_THAT(Frame(), IsEmpty());
  MoveTo(bullet, {0, 0});
  // The boxes reach up to y = 0.5 and the bullet's circle to 0.25, so a relay centred at 0.6 can
  // overlap the former without the latter.
  MoveTo(relay, {0, 0.6f});  // on the combatants, clear of the bullet
  EXPECT_THAT(Frame(), UnorderedElementsAre("enter 7", "enter 8", "enter 9", "enter 10", "other Waking", "player enter 7",
                                            "player enter 8", "player enter 9", "player enter 10"));

  SceneObject::Destroy(dying);
  EXPECT_THAT(Frame(), UnorderedElementsAre("exit 7", "player exit 7 destroyed Dying"));
  // Destroys the tag alone. The object and its collider remain, yet the contact no longer counts,
  // so the exit is sent without any physical separation.
  SceneObject::Destroy(untagged->GetComponent<ColliderData>());
  EXPECT_THAT(Frame(), UnorderedElementsAre("exit 8", "player exit 8 destroyed Untagged")) << "the collider still touches";
  // Unlike a destroyed tag, a changed field does not end a contact that already counted: nothing
  // is reported now, and the exits follow when the relays move away.
  turning->GetComponent<ColliderData>()->Invalid = true;
  defecting->GetComponent<ColliderData>()->Group = 1;
  waking->GetComponent<ColliderData>()->Invalid = false;
  EXPECT_THAT(Frame(), IsEmpty());
  MoveTo(bullet, {50, 5});
  MoveTo(relay, {-50, 5});
  // Waking is valid by now but had no counted enter, so 11 is absent. Judging contacts by their
  // state at the exit would add it and lose 9 and 10.
  EXPECT_THAT(Frame(), UnorderedElementsAre("exit 9", "exit 10", "player exit 9", "player exit 10"));
  EXPECT_THAT(Frame(), IsEmpty());
}

TEST_F(RelayTest, APlayerReportsEnterAndExitOfOtherSidesThroughTheColliderOnItsOwnObject) {
  SceneObject* object = At("Player", {50, 0});
  Body(object, RigidbodyType2D::Dynamic);
  SceneObject* child = At("Hands", {50, 0});
  child->SetParent(object);
  Box(child, {4, 4});
  auto* relay = object->AddComponent<PlayerCollider>();
  // The tag comes after the relay and is assigned by hand, as the collider and body were already
  // settled when the relay was added.
  relay->ColliderData = Tag(object, 1, 1);
  relay->onTriggerEnter = [this](ColliderData& data) { journal.push_back("enter " + std::to_string(data.Id)); };
  relay->onTriggeExit = [this](ColliderData& data) { journal.push_back("exit " + std::to_string(data.Id)); };
  auto* circle = dynamic_cast<CircleCollider2D*>(relay->Collision.Get());
  ASSERT_NE(circle, nullptr) << "descendants are not searched";
  EXPECT_EQ(&circle->Owner(), object);
  EXPECT_TRUE(circle->IsTrigger());
  // The dynamic body that was there before is used; no second one is added.
  EXPECT_EQ(object->GetComponents<Rigidbody2D>().size(), 1u);

  Combatant("Monster", {0, 0}, 7, 2);
  Combatant("Pet", {0, 0}, 8, 1);
  Combatant("Ghost", {0, 0}, 9, 2, true);
  // The 4 x 4 box of Hands moves along with the player and would reach the combatants too.
  // Switched off, it leaves the circle as the one shape that can touch them.
  child->SetActive(false);
  Frame();
  MoveTo(relay, {0, 0});
  // Pet shares the player's group and Ghost is invalid, so one enter out of three contacts is
  // heard, and later one exit.
  EXPECT_THAT(Frame(), ElementsAre("enter 7"));
  EXPECT_THAT(Frame(), IsEmpty());
  MoveTo(relay, {50, 0});
  EXPECT_THAT(Frame(), ElementsAre("exit 7"));
}

TEST_F(RelayTest, ARelayWithoutItsOwnTagFindsNothingMeaningful) {
  BulletCollider* bullet = Bullet();
  // The tag component goes, not the bullet, which keeps its collider and handlers.
  SceneObject::Destroy(bullet->ColliderData.Get());
  Combatant("Enemy", {0, 0}, 7, 2);
  Frame();
  MoveTo(bullet, {0, 0});
  // Enemy is valid and of another group, but without a tag of its own the bullet has no side to
  // compare with. The contact falls to the handler for others and does not count as an enter.
  EXPECT_THAT(Frame(), ElementsAre("other Enemy"));
}

}  // namespace
}  // namespace Engine::Testing
