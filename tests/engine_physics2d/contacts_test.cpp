// Contact reports stepped frame by frame: enter, stay and exit order, sleeping pairs, layers and
// their matrix, colliders joining their bodies, and listeners that destroy and disable objects
// while reports are being delivered.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "physics_test_support.h"

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

class ContactTest : public PhysicsTest {
 protected:
  // A static trigger box "zone" of 1 x 1 at the origin and a dynamic circle "bullet" of radius
  // 0.25 starting at x = -2 and flying right at 5 units/s, both listening.
  void ShootThroughZone() {
    zone = At("zone", {0, 0});
    Box(zone, {1, 1}, true);
    Listen(zone);
    bullet = At("bullet", {-2, 0});
    Circle(bullet, 0.25f);
    Body(bullet, RigidbodyType2D::Dynamic, {5, 0});
    Listen(bullet);
  }

  SceneObject* zone = nullptr;
  SceneObject* bullet = nullptr;
};

TEST_F(ContactTest, TriggerReportsEnterThenStayEveryStepThenExitOnBothSides) {
  ShootThroughZone();
  std::vector<std::vector<std::string>> frames;
  std::vector<float> bulletX;
  for (int i = 0; i < 40; ++i) {
    frames.push_back(Frame());
    bulletX.push_back(bullet->GetTransform().Position().x);
  }
  const auto enter = std::ranges::find_if(frames, [](const auto& frame) { return !frame.empty(); });
  ASSERT_NE(enter, frames.end());
  EXPECT_THAT(*enter, UnorderedElementsAre("zone.TriggerEnter(bullet)", "bullet.TriggerEnter(zone)"));
  // The shapes meet once the bullet's centre is within 0.75 of the zone's (plus Box2D's polygon
  // skin of 0.01); the report may come up to a step after the overlapping position was reached.
  const float xAtEnter = bulletX[enter - frames.begin()];
  EXPECT_GT(xAtEnter, -0.76f - 0.001f);
  EXPECT_LE(xAtEnter, -0.76f + 0.2f);
  auto next = enter + 1;
  int stays = 0;
  for (; next != frames.end() && next->size() == 2 && next->front().find("Stay") != std::string::npos; ++next) {
    EXPECT_THAT(*next, UnorderedElementsAre("zone.TriggerStay(bullet)", "bullet.TriggerStay(zone)"));
    ++stays;
  }
  // 1.52 units of overlap at 0.1 units a step.
  EXPECT_GE(stays, 14);
  EXPECT_LE(stays, 15);
  ASSERT_NE(next, frames.end());
  EXPECT_THAT(*next, UnorderedElementsAre("zone.TriggerExit(bullet)", "bullet.TriggerExit(zone)"));
  for (++next; next != frames.end(); ++next) EXPECT_THAT(*next, IsEmpty());
  // The trigger did not slow the bullet down.
  EXPECT_NEAR(bullet->GetTransform().Position().x, -2 + 40 * 0.1f, 1e-3f);
}

TEST_F(ContactTest, EveryPhysicsStepOfAFrameReports) {
  ShootThroughZone();
  Frames(20);  // inside the zone by now
  ASSERT_THAT(Take(journal), ::testing::Contains("bullet.TriggerEnter(zone)"));
  // Three steps in one frame: three stays for each side.
  player->Step(3 * kStep);
  const std::vector<std::string> reports = Take(journal);
  EXPECT_EQ(std::ranges::count(reports, "bullet.TriggerStay(zone)"), 3);
  EXPECT_EQ(std::ranges::count(reports, "zone.TriggerStay(bullet)"), 3);
}

TEST_F(ContactTest, SolidContactStaysWhileAwakeAndStopsWhenTheBodySleeps) {
  struct Case {
    RigidbodySleepMode2D mode;
    bool staysAfterResting;
  };
  for (const Case c : {Case{RigidbodySleepMode2D::StartAwake, false}, Case{RigidbodySleepMode2D::NeverSleep, true}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Relaunch();
    SceneObject* ground = At("ground", {0, -1});
    Box(ground, {10, 1});
    SceneObject* ball = At("ball", {0, 0});
    Circle(ball, 0.25f);
    Body(ball, RigidbodyType2D::Dynamic, {}, 1)->SetSleepMode(c.mode);
    Listen(ball);
    Frames(100);  // lands within a few steps and comes to rest
    std::vector<std::string> landing = Take(journal);
    ASSERT_FALSE(landing.empty());
    EXPECT_EQ(landing.front(), "ball.CollisionEnter(ground)");
    EXPECT_EQ(std::ranges::count(landing, "ball.CollisionEnter(ground)"), 1);
    EXPECT_EQ(std::ranges::count(landing, "ball.CollisionExit(ground)"), 0);
    EXPECT_NEAR(ball->GetTransform().Position().y, -0.25f, 0.02f);
    // Resting well past Box2D's half second to sleep.
    EXPECT_EQ(Frame().size(), c.staysAfterResting ? 1u : 0u);
    EXPECT_EQ(ball->GetComponent<Rigidbody2D>()->IsAwake(), c.staysAfterResting);
  }
}

TEST_F(ContactTest, TheLayerMatrixDecidesWhichLayersMeet) {
  struct Case {
    int zoneLayer;
    int bulletLayer;
    std::vector<std::pair<int, int>> ignored;
    bool meet;
  };
  const Case cases[] = {
      {0, 0, {}, true},
      {3, 5, {{3, 5}}, false},
      {3, 5, {{5, 3}}, false},
      {3, 5, {{3, 4}, {2, 5}}, true},
      {7, 7, {{7, 7}}, false},
      {7, 7, {{7, 8}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zoneLayer << " with " << c.bulletLayer);
    Relaunch();
    for (auto [a, b] : c.ignored) Physics2D::IgnoreLayerCollision(a, b);
    ShootThroughZone();
    zone->SetLayer(c.zoneLayer);
    bullet->SetLayer(c.bulletLayer);
    Frames(40);
    EXPECT_EQ(std::ranges::count(Take(journal), "zone.TriggerEnter(bullet)"), c.meet ? 1 : 0);
    EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(c.zoneLayer, c.bulletLayer), !c.meet);
  }
  EXPECT_THROW(Physics2D::IgnoreLayerCollision(32, 0), std::out_of_range);
}

TEST_F(ContactTest, ChangingLayersOrTheMatrixEndsAndRestoresContacts) {
  SceneObject* pad = At("pad", {0, 0});
  Box(pad, {2, 2}, true);
  Listen(pad);
  SceneObject* ball = At("ball", {0, 0});
  Circle(ball, 0.25f);
  Body(ball, RigidbodyType2D::Dynamic);
  ASSERT_THAT(Frame(), ElementsAre("pad.TriggerEnter(ball)"));

  Physics2D::IgnoreLayerCollision(0, 0);
  EXPECT_THAT(Frame(), ElementsAre("pad.TriggerExit(ball)"));
  EXPECT_THAT(Frame(), IsEmpty());
  Physics2D::IgnoreLayerCollision(0, 0, false);
  EXPECT_THAT(Frame(), ElementsAre("pad.TriggerEnter(ball)"));

  Physics2D::IgnoreLayerCollision(0, 9);
  ball->SetLayer(9);
  EXPECT_THAT(Frame(), ElementsAre("pad.TriggerExit(ball)"));
  ball->SetLayer(10);
  EXPECT_THAT(Frame(), ElementsAre("pad.TriggerEnter(ball)"));
  EXPECT_THAT(Frame(), ElementsAre("pad.TriggerStay(ball)"));
}

TEST_F(ContactTest, ABodyHoldsTheCollidersOfItsChildrenAndItsObjectHearsThem) {
  // A projectile as gameplay code builds it: the shape on a child, the body added after it.
  SceneObject* shot = At("shot", {-1, 0});
  SceneObject* shape = SceneObject::Create("shape");
  shape->SetParent(shot, false);
  shape->GetTransform().SetLocalPosition({0.5f, 0, 0});
  Collider2D* collider = Circle(shape, 0.2f, true);
  Listen(shot);
  Body(shot, RigidbodyType2D::Dynamic, {0, 5});
  SceneObject* target = At("target", {-0.5f, 1});
  Box(target, {1, 0.4f});

  Frames(1);
  EXPECT_EQ(collider->AttachedRigidbody(), shot->GetComponent<Rigidbody2D>());
  Frames(10);
  EXPECT_THAT(Take(journal), ::testing::Contains("shot.TriggerEnter(target)"));
  // The child moved with its body: the trigger reached the target at the child's x.
  EXPECT_NEAR(shape->GetTransform().Position().x, -0.5f, 1e-5f);
}

TEST_F(ContactTest, ADisabledColliderEndsItsContactsAtOnce) {
  SceneObject* pad = At("pad", {0, 0});
  BoxCollider2D* padBox = Box(pad, {2, 2}, true);
  Listen(pad);
  SceneObject* ball = At("ball", {0, 0});
  Circle(ball, 0.25f);
  Body(ball, RigidbodyType2D::Dynamic);
  Listen(ball);
  Frames(2);
  Take(journal);

  padBox->SetEnabled(false);
  // Between frames, without a step: the other side hears it now; the one that left does not.
  EXPECT_THAT(Take(journal), ElementsAre("ball.TriggerExit(pad)"));
  EXPECT_THAT(Frame(), IsEmpty());
  padBox->SetEnabled(true);
  EXPECT_THAT(Frame(), UnorderedElementsAre("ball.TriggerEnter(pad)", "pad.TriggerEnter(ball)"));
  ball->SetActive(false);
  EXPECT_THAT(Take(journal), ElementsAre("pad.TriggerExit(ball)"));
  EXPECT_THAT(Frame(), IsEmpty());
}

TEST_F(ContactTest, AThrowingListenerIsLoggedAndTheOtherReportsStillRun) {
  LogCapture log;
  ShootThroughZone();
  zone->GetComponent<ContactRecorder>()->On("TriggerEnter", [](Collider2D&) { throw std::runtime_error("zone broke"); });
  Frames(40);
  EXPECT_THAT(journal, ::testing::Contains("bullet.TriggerEnter(zone)"));
  EXPECT_THAT(journal, ::testing::Contains("zone.TriggerExit(bullet)"));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].first, LogType::Exception);
  EXPECT_THAT(log.Lines()[0].second, ::testing::HasSubstr("zone broke"));
}

TEST_F(ContactTest, DestroyingTheOtherSideInsideAReportIsSafe) {
  ShootThroughZone();
  // Whichever side hears the contact first, the bullet goes.
  bullet->GetComponent<ContactRecorder>()->On("TriggerEnter", [this](Collider2D&) { SceneObject::Destroy(bullet); });
  zone->GetComponent<ContactRecorder>()->On("TriggerEnter", [](Collider2D& other) { SceneObject::Destroy(&other.Owner()); });
  std::vector<std::string> all;
  for (int i = 0; i < 40; ++i) {
    std::vector<std::string> frame = Frame();
    if (!frame.empty()) {
      // Enter and the zone's exit come in the same frame: the exit when the bullet is released.
      EXPECT_THAT(frame, ::testing::Contains("zone.TriggerEnter(bullet)"));
      EXPECT_EQ(frame.back(), "zone.TriggerExit(bullet)");
      EXPECT_LE(std::ranges::count(frame, "bullet.TriggerEnter(zone)"), 1);
    }
    all.insert(all.end(), frame.begin(), frame.end());
  }
  EXPECT_EQ(std::ranges::count(all, "zone.TriggerExit(bullet)"), 1);
  EXPECT_EQ(std::ranges::count_if(all, [](const std::string& r) { return r.find("Stay") != std::string::npos; }), 0);
}

TEST_F(ContactTest, ADestroyedColliderLeavesAtTheNextStepOfTheSameFrame) {
  ShootThroughZone();
  bool armed = false;
  zone->GetComponent<ContactRecorder>()->On("TriggerStay", [&](Collider2D&) {
    if (armed) SceneObject::Destroy(bullet);
  });
  player->AddFrameHook(FrameHook::FrameEnd, [this] { journal.push_back("frame end"); });
  Frames(20);  // well inside the zone
  Take(journal);
  armed = true;
  // Two steps in this frame: the first one's stay destroys the bullet, the second one ends its
  // contact, before the frame releases it.
  player->Step(2 * kStep);
  ASSERT_GE(journal.size(), 3u);
  EXPECT_THAT(journal, ::testing::Contains("zone.TriggerStay(bullet)"));
  EXPECT_EQ(journal[journal.size() - 2], "zone.TriggerExit(bullet)");
  EXPECT_EQ(journal.back(), "frame end");
  EXPECT_EQ(std::ranges::count(journal, "zone.TriggerStay(bullet)"), 1);
}

TEST_F(ContactTest, ListenersMayDestroyDeactivateOrUnbodyTheOtherSideMidPass) {
  // Three balls rest inside one trigger; in its first stay the trigger removes each ball it hears
  // of in a different way.
  SceneObject* pit = At("pit", {0, 0});
  Box(pit, {4, 4}, true);
  ContactRecorder* pitListener = Listen(pit);
  std::vector<SceneObject*> balls;
  for (int i = 0; i < 3; ++i) {
    SceneObject* ball = At("ball" + std::to_string(i), {-1.0f + i, 0});
    Circle(ball, 0.25f);
    Body(ball, RigidbodyType2D::Dynamic);
    Listen(ball);
    balls.push_back(ball);
  }
  Frames(1);
  Take(journal);
  pitListener->On("TriggerStay", [&](Collider2D& other) {
    SceneObject& ball = other.Owner();
    if (&ball == balls[0]) SceneObject::Destroy(&ball);
    if (&ball == balls[1]) ball.SetActive(false);
    if (&ball == balls[2]) ball.GetComponent<Rigidbody2D>()->SetEnabled(false);
  });
  const std::vector<std::string> frame = Frame();
  for (const char* name : {"ball0", "ball1", "ball2"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(std::ranges::count(frame, std::string("pit.TriggerStay(") + name + ")"), 1);
    // Deactivated and unbodied balls leave at once, the destroyed one when it is released.
    EXPECT_EQ(std::ranges::count(frame, std::string("pit.TriggerExit(") + name + ")"), 1);
  }
  // Only the ball that lost its body is still there to hear its side.
  EXPECT_EQ(std::ranges::count(frame, "ball2.TriggerExit(pit)"), 1);
  EXPECT_EQ(std::ranges::count_if(frame, [](const std::string& r) { return r.starts_with("ball0.") || r.starts_with("ball1."); }),
            std::ranges::count(frame, "ball0.TriggerStay(pit)") + std::ranges::count(frame, "ball1.TriggerStay(pit)"));
  // The unbodied ball is a static collider now, and static colliders do not meet static triggers.
  Frames(3);
  EXPECT_THAT(Take(journal), IsEmpty());
  EXPECT_EQ(balls[2]->GetComponent<Collider2D>()->AttachedRigidbody(), nullptr);
}

}  // namespace
}  // namespace Engine::Testing
