// The sprite and transform animators, stepped frame by frame with chosen delta times, built from
// template documents as bundles carry them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/serialize/component_registry.h"
#include "engine/render/renderers.h"
#include "gameplay/followers.h"
#include "gameplay/part_lists.h"
#include "gameplay/rotators.h"
#include "gameplay/sprite_animators.h"
#include "gameplay_test_support.h"

namespace Engine::Testing {
namespace {

using ::testing::HasSubstr;

constexpr std::string_view kWalker = R"({ "name": "Walker", "components": [
    { "type": "SpriteRenderer" },
    { "type": "SpriteAnimation", "fields": { "interval": 0.1, "Sprites": [
        { "atlas": "Hero", "name": "Walk_0" }, { "atlas": "Hero", "name": "Walk_1" },
        { "atlas": "Hero", "name": "Walk_2" }, { "atlas": "Hero", "name": "Walk_3" } ] } } ] })";

class AnimatorTest : public GameplayTest {
 protected:
  void Frames(int count, float deltaTime) {
    for (int i = 0; i < count; ++i) player->Step(deltaTime);
  }
};

// The name the renderer holds at this moment. The object must carry a SpriteRenderer, as the
// pointer is used unchecked.
std::string Shown(SceneObject* object) { return object->GetComponent<SpriteRenderer>()->Sprite().spriteName; }

// The timer is compared strictly: 0.06 + 0.04 reaches the interval of 0.1 and changes nothing, and
// the next 0.01 takes it over.
TEST_F(AnimatorTest, SpriteAnimationAdvancesOneFrameOnceMoreThanTheIntervalPassed) {
  SceneObject* walker = Build(kWalker);
  auto* animation = walker->GetComponent<SpriteAnimation>();
  player->Step(0.06f);
  EXPECT_EQ(Shown(walker), "Walk_0");
  EXPECT_TRUE(animation->isPlay);
  player->Step(0.04f);
  EXPECT_EQ(Shown(walker), "Walk_0") << "exactly the interval is not more than it";
  player->Step(0.01f);
  EXPECT_EQ(Shown(walker), "Walk_1");

  // A long frame advances one frame only; the backlog comes out in the next frames.
  player->Step(0.35f);
  // The numbers fit a timer that loses one interval per advance: 0.01 left over plus 0.35 is 0.36,
  // then 0.26 after this advance, 0.16 and 0.06 after the next two. That is why two steps of zero
  // time still change the sprite.
  EXPECT_EQ(Shown(walker), "Walk_2");
  player->Step(0);
  EXPECT_EQ(Shown(walker), "Walk_3");
  player->Step(0);
  EXPECT_EQ(Shown(walker), "Walk_0") << "the frames loop";

  // Stop shows the frame it is given at once, without waiting for a step. The five steps after it
  // add up to 1 s, ten intervals, and must leave that frame alone.
  animation->Stop(2);
  EXPECT_EQ(Shown(walker), "Walk_2");
  Frames(5, 0.2f);
  EXPECT_EQ(Shown(walker), "Walk_2");
}

// With an interval of 0 the animation does not start by itself. After Play, any step longer than 0
// exceeds the interval, so the two sprites alternate at 0.001 s per step.
TEST_F(AnimatorTest, SpriteAnimationWithoutIntervalWaitsForPlayThenAdvancesEveryTimedFrame) {
  SceneObject* walker = Build(R"({ "name": "Walker", "components": [ { "type": "SpriteRenderer" },
      { "type": "SpriteAnimation", "fields": { "interval": 0, "Sprites": [ { "name": "A" }, { "name": "B" } ] } } ] })");
  Frames(3, 0.1f);
  EXPECT_EQ(Shown(walker), "A");
  walker->GetComponent<SpriteAnimation>()->Play();
  player->Step(0.001f);
  EXPECT_EQ(Shown(walker), "B");
  player->Step(0.001f);
  EXPECT_EQ(Shown(walker), "A");
}

TEST_F(AnimatorTest, DirectionSpriteChoosesTheSectorClockwiseFromAngleZero) {
  SceneObject* unit = Build(R"({ "name": "Unit", "components": [ { "type": "SpriteRenderer" },
      { "type": "DirectionSpriteComponent", "fields": { "Sprites": [
        { "sprite": { "name": "N" } }, { "sprite": { "name": "NE" }, "FlipX": true }, { "sprite": { "name": "E" } },
        { "sprite": { "name": "SE" } }, { "sprite": { "name": "S" } }, { "sprite": { "name": "SW" } },
        { "sprite": { "name": "W" } }, { "sprite": { "name": "NW" } } ] } } ] })");
  auto* chooser = unit->GetComponent<DirectionSpriteComponent>();
  // Eight sprites share the full turn: 360 / 8 = 45 degrees each.
  EXPECT_FLOAT_EQ(chooser->avgAngle, 45);
  EXPECT_EQ(chooser->mIndex, 0) << "chosen when created";
  // The index is the clockwise angle, 360 - z, divided by 45 and rounded to the nearest sector,
  // with 8 wrapping to 0. So 315 gives 45 / 45 = 1, 90 gives 270 / 45 = 6, and 20 gives 340 / 45 =
  // 7.6, which rounds to 8 and wraps. 337.6 lies 22.4 degrees from zero, just inside the half
  // sector of 22.5.
  const struct {
    float z;
    int index;
    const char* sprite;
  } cases[] = {{0, 0, "N"}, {20, 0, "N"}, {315, 1, "NE"}, {90, 6, "W"}, {-90, 2, "E"}, {337.6f, 0, "N"}};
  for (const auto& c : cases) {
    unit->GetTransform().SetRotation(Quaternion::Euler(0, 0, c.z));
    player->Step(kShortFrame);
    EXPECT_EQ(chooser->mIndex, c.index) << "z = " << c.z;
    EXPECT_EQ(Shown(unit), c.sprite) << "z = " << c.z;
    // The second entry alone sets FlipX, so leaving its sector must also clear the flip on the
    // renderer.
    EXPECT_EQ(unit->GetComponent<SpriteRenderer>()->FlipX(), c.index == 1) << "z = " << c.z;
  }
}

constexpr std::string_view kFace = R"({ "name": "Body", "components": [
    { "type": "EyeFollow", "fields": { "Eye": "Eye", "Eyeball": "Eye/Ball", "speed": 1 } } ],
  "children": [ { "name": "Eye", "position": [0.2, 0, 0], "children": [ { "name": "Ball", "position": [0, 0.1, 0] } ] } ] })";

TEST_F(AnimatorTest, EyesLagBehindTheBodyAndSettleBack) {
  SceneObject* body = Build(kFace);
  auto* eyes = body->GetComponent<EyeFollow>();
  SceneObject* eye = body->FindDescendant("Eye");
  ASSERT_EQ(eyes->Eye.Get(), eye) << "the reference is set from the template's path";
  // The offset is the eye's local position as built, and the place it returns to.
  ExpectNear(eyes->eyeOffset, {0.2f, 0, 0});
  const Vector3 rest = eyes->eyeOffset;

  player->Step(0.05f);
  body->GetTransform().SetPosition({0.1f, 0, 0});
  player->Step(0.05f);
  ExpectNear(eye->GetTransform().LocalPosition(), rest);  // placed before the movement is measured
  player->Step(0.05f);
  // The move of 0.1 measured in the previous step is eased by speed and delta time before use: 0.1
  // * (1 - 0.05) = 0.095, so the eye stands at x = 0.105. This step measures no movement, which is
  // what brings the eye back in the next one.
  ExpectNear(eye->GetTransform().LocalPosition(), rest - Vector3{0.1f * (1 - 0.05f * 1), 0, 0});
  player->Step(0.05f);
  ExpectNear(eye->GetTransform().LocalPosition(), rest);  // back at rest the frame after the body stopped

  body->GetTransform().SetPosition({1.1f, 0, 0});
  player->Step(0.05f);
  // The velocity points against the body's move, hence the minus sign.
  ExpectNear(eyes->eyeVelocity, {-0.3f, 0, 0});  // a move of 1 is cut to the limit 0.3
  // A displacement whose square is under the limit stays uncut although it is longer than it.
  body->GetTransform().SetPosition({1.6f, 0, 0});
  // The move is now 0.5, and 0.5 * 0.5 = 0.25 is below 0.3, whereas the earlier move of 1 had a
  // square of 1 and was cut. Comparing lengths instead of squares would make this case -0.3.
  player->Step(0.05f);
  ExpectNear(eyes->eyeVelocity, {-0.5f, 0, 0});
}

TEST_F(AnimatorTest, TheEyeballIsSampledEveryCheckTimeAndEasesBackBetweenSamples) {
  SceneObject* body = Build(kFace);
  SceneObject* ball = body->FindDescendant("Eye/Ball");
  // Local to the eye, so the expected positions below show the eyeball's own shift without the
  // eye's.
  const Vector3 rest{0, 0.1f, 0};
  player->Step(0.06f);
  body->GetTransform().SetPosition({0.5f, 0, 0});
  player->Step(0.06f);  // 0.12 s since the last sample: sampled now
  ExpectNear(ball->GetTransform().LocalPosition(), rest);
  player->Step(0.06f);
  // The sampled move of 0.5 loses 6 percent per step of 0.06 s at speed 1: 0.47 here, then 0.47 *
  // 0.94 = 0.4418 in the next step. The ball is placed before the sample is taken, so a sample
  // shows one step later.
  ExpectNear(ball->GetTransform().LocalPosition(), rest - Vector3{0.5f * 0.94f, 0, 0});
  player->Step(0.06f);
  ExpectNear(ball->GetTransform().LocalPosition(), rest - Vector3{0.5f * 0.94f * 0.94f, 0, 0});
  player->Step(0.06f);
  ExpectNear(ball->GetTransform().LocalPosition(), rest);  // the next sample found the body still
}

TEST_F(AnimatorTest, SpringFollowSwingsAlongTheTargetsLastMoveAndRestsWhenItStops) {
  SceneObject* root = Build(R"({ "name": "Rig", "children": [
      { "name": "Target" },
      { "name": "Tail", "position": [0, -1, 0],
        "components": [ { "type": "SpringFollow", "fields": { "Target": "Target", "Current": "Tail", "force": 2, "fric": 0.5 } } ] } ] })");
  SceneObject* target = root->FindDescendant("Target");
  SceneObject* tail = root->FindDescendant("Tail");
  ASSERT_EQ(tail->GetComponent<SpringFollow>()->Current.Get(), tail) << "paths go from the tree's root";
  player->Step(0.1f);
  target->GetTransform().SetPosition({1, 0, 0});
  player->Step(0.1f);
  ExpectNear(tail->GetTransform().LocalPosition(), {0, -1, 0});
  player->Step(0.1f);
  // The target's move of 1 times the force of 2, damped by delta time times friction: 2 * (1 - 0.1
  // * 0.5) = 1.9. As with the eyes, the move measured in one step shows in the next, and a target
  // that stood still gives back the rest position.
  ExpectNear(tail->GetTransform().LocalPosition(), {2 * (1 - 0.1f * 0.5f), -1, 0});
  player->Step(0.1f);
  ExpectNear(tail->GetTransform().LocalPosition(), {0, -1, 0});
}

TEST_F(AnimatorTest, ReferencesToMissingObjectsAreReportedAndStayEmpty) {
  // Capturing starts before the build because the references are resolved while the template is
  // built.
  LogCapture log;
  SceneObject* rig = Build(R"({ "name": "Rig", "components": [
      { "type": "SpringFollow", "fields": { "Target": "Nowhere", "Current": "" } } ] })");
  auto* spring = rig->GetComponent<SpringFollow>();
  // An empty path names the root of the tree, here the rig itself, and is no error. The single log
  // entry therefore belongs to Target.
  EXPECT_EQ(spring->Current.Get(), rig);
  EXPECT_EQ(spring->Target.Get(), nullptr);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_THAT(log.Errors()[0], HasSubstr("no object at \"Nowhere\""));
  player->Step(0.1f);  // a spring without target stands still
}

TEST_F(AnimatorTest, SpinnersTurnAtTheirRates) {
  SceneObject* top = Build(R"({ "name": "Top", "rotation": [0, 10, 0], "components": [ { "type": "Rotate" } ] })");
  SceneObject* wheel = Build(R"({ "name": "Wheel", "components": [ { "type": "ObjRotate" } ] })");
  Frames(5, 0.1f);
  // Five steps of 0.1 s make 0.5 s. The top began at 10 degrees, so 60 means it gained 50, whole
  // turns aside.
  EXPECT_NEAR(top->GetTransform().Rotation().EulerAngles().y, 60, 1e-3f);
  EXPECT_NEAR(wheel->GetTransform().Rotation().EulerAngles().z, 120, 1e-3f);
}

TEST_F(AnimatorTest, LookRotationHoldsItsDirectionsAndLookAtCameraFacesTheMainCamera) {
  SceneObject* arrow = Build(R"({ "name": "Arrow", "components": [ { "type": "LookRotation" } ] })");
  SceneObject* cameraObject = SceneObject::Create("Camera");
  cameraObject->GetTransform().SetPosition({0, 0, -10});
  cameraObject->AddComponent<Camera>();
  SceneObject* label = Build(R"({ "name": "Label", "position": [0, 0, 0],
      "components": [ { "type": "LookAtCamera", "fields": { "IsLootAtMain": true } } ] })");
  player->Step(kShortFrame);
  const Quaternion arrowRotation = arrow->GetTransform().Rotation();
  // Multiplying the rotation by the z and y axes gives the object's forward and up directions. The
  // arrow's fields are untouched here, so these are its defaults.
  ExpectNear(arrowRotation * Vector3{0, 0, 1}, {0, 0, -1});
  ExpectNear(arrowRotation * Vector3{0, 1, 0}, {1, 0, 0});
  // The label stands at the origin and the camera at z = -10, so the unit direction between them
  // is (0, 0, -1).
  ExpectNear(label->GetTransform().Rotation() * Vector3{0, 0, 1}, {0, 0, -1});

  // Both components must work again in each step, not once at the start: the changed fields and
  // the moved camera have to show after one more frame. Upwards has length 5 on purpose of the
  // check below, which expects a unit direction.
  arrow->GetComponent<LookRotation>()->Forward = {1, 0, 0};
  arrow->GetComponent<LookRotation>()->Upwards = {0, 0, 5};
  cameraObject->GetTransform().SetPosition({10, 0, 0});
  player->Step(kShortFrame);
  ExpectNear(arrow->GetTransform().Rotation() * Vector3{0, 1, 0}, {0, 0, 1});
  ExpectNear(label->GetTransform().Rotation() * Vector3{0, 0, 1}, {1, 0, 0});
}

TEST_F(AnimatorTest, PartListsHoldTheirNodesAndEffectsStartSwitchedOff) {
  // The template below names the collider by this string, so the registration has to come before
  // Build.
  ComponentRegistry::Register<BoxCollider2D>("Test.BoxCollider2D");
  SceneObject* monster = Build(R"({ "name": "Monster",
      "components": [
        { "type": "EffectNodeData", "fields": { "EffectList": ["Fx/Fire", "Fx/Smoke"] } },
        { "type": "AnchorPointData", "fields": { "AnchorList": ["Head", null] } },
        { "type": "CombineMonsterData", "fields": { "PartsList": [ { "Collider": "Head", "Nodes": ["Head", "Fx"] } ] } } ],
      "children": [ { "name": "Fx", "children": [ { "name": "Fire" }, { "name": "Smoke" } ] },
                    { "name": "Head", "components": [ { "type": "Rotate" }, { "type": "Test.BoxCollider2D" } ] } ] })");
  EXPECT_FALSE(monster->FindDescendant("Fx/Fire")->ActiveFlag());
  EXPECT_FALSE(monster->FindDescendant("Fx/Smoke")->ActiveFlag());
  // Switching off applies to the listed effects themselves; their shared parent keeps its own
  // flag.
  EXPECT_TRUE(monster->FindDescendant("Fx")->ActiveFlag());
  const auto& anchors = monster->GetComponent<AnchorPointData>()->AnchorList;
  // A null in the list keeps its slot as an empty reference, so the indexes of the other anchors
  // do not shift.
  ASSERT_EQ(anchors.size(), 2u);
  EXPECT_EQ(anchors[0].Get(), monster->FindDescendant("Head"));
  EXPECT_EQ(anchors[1].Get(), nullptr);
  const auto& parts = monster->GetComponent<CombineMonsterData>()->PartsList;
  ASSERT_EQ(parts.size(), 1u);
  // A path to an object fills a component field with the component of the field's type, here the
  // collider, although Rotate comes first on Head.
  EXPECT_EQ(parts[0].Collider.Get(), monster->FindDescendant("Head")->GetComponent<BoxCollider2D>());
  ASSERT_EQ(parts[0].Nodes.size(), 2u);
  EXPECT_EQ(parts[0].Nodes[1].Get(), monster->FindDescendant("Fx"));
}

}  // namespace
}  // namespace Engine::Testing
