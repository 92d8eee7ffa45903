// Bodies and transforms stepped frame by frame: dynamic bodies write their placement back, every
// kind follows a transform moved by someone else, and settings made before a body joins apply.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_test_support.h"

namespace Engine::Testing {
namespace {

using BodyTest = PhysicsTest;

// Box2D integrates velocity first, then position: after n steps a body falling from rest has
// dropped g dt^2 n (n + 1) / 2.
float FallAfter(int steps, float gravity) { return gravity * kStep * kStep * steps * (steps + 1) / 2; }

// With a step of 0.02, FallAfter(50, 9.81) is 9.81 * 0.0004 * 50 * 51 / 2, about 5.003. The
// continuous formula g t^2 / 2 would give 4.905, far outside the 1e-3 tolerance, so the expected
// height has to follow the integrator's own order.
TEST_F(BodyTest, ADynamicBodyFallsAndWritesItsPositionBack) {
  SceneObject* crate = At("crate", {3, 10});
  // Sets a depth of 4, so the check on z below would notice a write-back that reset it.
  crate->GetTransform().SetPosition({3, 10, 4});
  Box(crate, {1, 1});
  Body(crate, RigidbodyType2D::Dynamic, {}, 1);
  Frames(50);
  const Vector3 position = crate->GetTransform().Position();
  EXPECT_NEAR(position.y, 10 - FallAfter(50, 9.81f), 1e-3f);
  EXPECT_FLOAT_EQ(position.x, 3);
  EXPECT_FLOAT_EQ(position.z, 4);  // depth is the transform's own
  EXPECT_NEAR(crate->GetComponent<Rigidbody2D>()->Velocity().y, -9.81f * 50 * kStep, 1e-3f);
}

TEST_F(BodyTest, GravityAndItsScaleSetTheFall) {
  Physics2D::SetGravity({0, -2});
  SceneObject* light = At("light", {0, 0});
  Circle(light, 0.5f);
  Body(light, RigidbodyType2D::Dynamic, {}, 0.5f);
  SceneObject* floating = At("floating", {5, 0});
  Circle(floating, 0.5f);
  Body(floating, RigidbodyType2D::Dynamic, {}, 0);
  Frames(20);
  // Gravity 2 times scale 0.5 is an acceleration of 1, so 20 steps drop the body 0.0004 * 210 =
  // 0.084. Ignoring the scale would double that.
  EXPECT_NEAR(light->GetTransform().Position().y, -FallAfter(20, 1), 1e-4f);
  EXPECT_FLOAT_EQ(floating->GetTransform().Position().y, 0);
  EXPECT_EQ(Physics2D::Gravity(), (Vector2{0, -2}));
}

// Angular velocity is in degrees per second: 90 over 50 steps of 0.02 s is a quarter turn, which
// carries the x axis onto y. Rotating a vector avoids comparing quaternions, where q and -q mean
// the same rotation.
TEST_F(BodyTest, RotationIsWrittenBackAboutZ) {
  SceneObject* wheel = At("wheel", {0, 0});
  Box(wheel, {1, 0.2f});
  Body(wheel, RigidbodyType2D::Dynamic)->SetAngularVelocity(90);
  Frames(50);
  const Vector3 xAxis = wheel->GetTransform().Rotation() * Vector3{1, 0, 0};
  EXPECT_NEAR(xAxis.x, 0, 1e-4f);
  EXPECT_NEAR(xAxis.y, 1, 1e-4f);
  EXPECT_NEAR(wheel->GetComponent<Rigidbody2D>()->AngularVelocity(), 90, 1e-3f);
}

TEST_F(BodyTest, FreezeRotationKeepsTheBodyUpright) {
  SceneObject* block = At("block", {0, 0});
  Box(block, {1, 1});
  Rigidbody2D* body = Body(block, RigidbodyType2D::Dynamic);
  body->SetFreezeRotation(true);
  // The spin is requested after the freeze, so the freeze has to hold against a later velocity,
  // and the exact comparison below leaves no room for drift.
  body->SetAngularVelocity(90);
  Frames(10);
  EXPECT_EQ(block->GetTransform().Rotation(), Quaternion::Identity());
}

TEST_F(BodyTest, AChildBodyWritesItsWorldPlacementUnderAMovedParent) {
  SceneObject* holder = At("holder", {10, 0});
  holder->GetTransform().SetLocalScale({2, 2, 1});
  SceneObject* crate = SceneObject::Create("crate");
  crate->SetParent(holder, false);
  crate->GetTransform().SetLocalPosition({0, 5, 0});  // world (10, 10)
  Box(crate, {0.5f, 0.5f});
  Body(crate, RigidbodyType2D::Dynamic, {}, 1);
  Frames(30);
  EXPECT_NEAR(crate->GetTransform().Position().y, 10 - FallAfter(30, 9.81f), 1e-3f);
  // The parent's scale of 2 halves the local value: a fall of about 1.825 leaves world y near
  // 8.175 and local y near 4.088. Writing the world position straight into the local one would
  // fail here.
  EXPECT_NEAR(crate->GetTransform().LocalPosition().y, (10 - FallAfter(30, 9.81f)) / 2, 1e-3f);
  EXPECT_NEAR(crate->GetTransform().Position().x, 10, 1e-5f);
}

TEST_F(BodyTest, ADynamicBodyMovedByItsTransformGoesOnFromThere) {
  SceneObject* ball = At("ball", {0, 0});
  Circle(ball, 0.5f);
  Body(ball, RigidbodyType2D::Dynamic, {2, 0});
  Frames(10);
  EXPECT_NEAR(ball->GetTransform().Position().x, 0.4f, 1e-4f);
  // The body has to take up this position before it writes back, or the move would be overwritten.
  // Its velocity survives the move, so ten more steps at speed 2 add another 0.4 and end at x =
  // -4.6.
  ball->GetTransform().SetPosition({-5, 3, 0});
  Frames(10);
  EXPECT_NEAR(ball->GetTransform().Position().x, -5 + 0.4f, 1e-4f);
  EXPECT_FLOAT_EQ(ball->GetTransform().Position().y, 3);
}

TEST_F(BodyTest, KinematicBodiesFollowTheirTransformsAndMoveByVelocity) {
  // A kinematic gate moved by gameplay code each frame sweeps into a resting dynamic sensor.
  SceneObject* gate = At("gate", {-3, 0});
  Box(gate, {0.5f, 2}, true);
  Body(gate, RigidbodyType2D::Kinematic);
  SceneObject* sensor = At("sensor", {0, 0});
  Circle(sensor, 0.25f);
  Body(sensor, RigidbodyType2D::Dynamic);
  Listen(sensor);
  int arrivedFrame = 0;
  // Stops at the first frame that reports anything. If nothing arrives within 40 frames,
  // arrivedFrame stays 0 and the check below fails.
  for (int frame = 1; frame <= 40 && arrivedFrame == 0; ++frame) {
    const Vector3 at = gate->GetTransform().Position();
    gate->GetTransform().SetPosition({at.x + 0.1f, 0, 0});
    if (!Frame().empty()) arrivedFrame = frame;
  }
  // The gate's near edge reaches the sensor's (0.5 units apart) after 25 moves of 0.1.
  EXPECT_NEAR(arrivedFrame, 25, 1);
  EXPECT_NEAR(gate->GetTransform().Position().x, -3 + 0.1f * arrivedFrame, 1e-4f);
  // At height 0.9 the ray passes above the sensor, whose radius is 0.25, but still meets the gate,
  // which reaches up to 1.
  const RaycastHit2D hit = Physics2D::Raycast({-10, 0.9f}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit.collider->Owner(), gate);

  // Given a velocity it moves by itself, contacts never push it, and its transform follows.
  gate->GetComponent<Rigidbody2D>()->SetVelocity({1, 0});
  const float before = gate->GetTransform().Position().x;
  Frames(50);
  EXPECT_NEAR(gate->GetTransform().Position().x, before + 1, 1e-4f);
  EXPECT_FLOAT_EQ(gate->GetTransform().Position().y, 0);
}

TEST_F(BodyTest, AStaticColliderMovedByItsTransformIsFoundWhereItWent) {
  SceneObject* wall = At("wall", {5, 0});
  Box(wall, {1, 1});
  Frames(1);
  EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}).distance, 4.5f, 1e-4f);
  wall->GetTransform().SetPosition({8, 0, 0});
  wall->GetTransform().SetRotation(Quaternion::Euler(0, 0, 45));
  EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}).distance, 4.5f, 1e-4f);  // queries see the last step
  Frames(1);
  // Turned by 45 degrees, the unit box points a corner at the ray, sqrt(0.5) or about 0.707 from
  // its centre, so the hit is near 7.293. Applying the move without the rotation would give 7.5.
  EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}).distance, 8 - std::sqrt(0.5f), 1e-4f);
}

TEST_F(BodyTest, SettingsMadeBeforeTheBodyJoinsApplyWhenItDoes) {
  SceneObject* drone = At("drone", {0, 0});
  Circle(drone, 0.5f);
  Rigidbody2D* body = drone->AddComponent<Rigidbody2D>();
  body->SetGravityScale(0);
  body->SetVelocity({0, 3});
  body->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
  // No step has run yet, so the component itself must already report the velocity it was given.
  EXPECT_EQ(body->Velocity(), (Vector2{0, 3}));
  Frames(10);
  // Ten steps at speed 3 cover 0.6. Were the zero gravity scale lost on joining, the fall would
  // take about 0.216 off that.
  EXPECT_NEAR(drone->GetTransform().Position().y, 0.6f, 1e-4f);
  EXPECT_TRUE(body->IsAwake());
}

TEST_F(BodyTest, ChangingTheBodyTypeTakesEffectAtTheNextStep) {
  SceneObject* crate = At("crate", {0, 0});
  Box(crate, {1, 1});
  Rigidbody2D* body = Body(crate, RigidbodyType2D::Dynamic, {}, 1);
  Frames(5);
  body->SetBodyType(RigidbodyType2D::Static);
  // Read after the switch to static but before the next step, so even one more step of falling
  // would break the equality below.
  const float stopped = crate->GetTransform().Position().y;
  Frames(5);
  EXPECT_FLOAT_EQ(crate->GetTransform().Position().y, stopped);
  body->SetBodyType(RigidbodyType2D::Dynamic);
  Frames(5);
  // Asks only that the fall resumes, leaving open whether the earlier speed survives the spell as
  // a static body.
  EXPECT_LT(crate->GetTransform().Position().y, stopped);
}

}  // namespace
}  // namespace Engine::Testing
