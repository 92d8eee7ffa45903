// Ray casts and point overlaps against boxes, circles, concave polygons and edges, filtered by
// layer masks and by the trigger setting.
#include <gtest/gtest.h>

#include <vector>

#include "physics_test_support.h"

namespace Engine::Testing {
namespace {

class QueryTest : public PhysicsTest {
 protected:
  // Along the x axis: a trigger at 1.5 (layer 0), a box at 3 (layer 1), a circle at 6 (layer 2),
  // a concave U-shaped polygon at 10 (layer 3) and a vertical edge at 14 (layer 4).
  void SetUp() override {
    PhysicsTest::SetUp();
    Box(At("trigger", {1.5f, 0}), {0.5f, 4}, true);
    SceneObject* box = At("box", {3, 0});
    box->SetLayer(1);
    Box(box, {1, 1});
    SceneObject* circle = At("circle", {6, 0});
    circle->SetLayer(2);
    Circle(circle, 0.5f);
    SceneObject* cup = At("cup", {10, 0});
    cup->SetLayer(3);
    // Open towards +y: two arms from y = -0.5 up, joined by a base below.
    cup->AddComponent<PolygonCollider2D>()->SetPoints(
        {{-1, -1}, {1, -1}, {1, 1}, {0.5f, 1}, {0.5f, -0.5f}, {-0.5f, -0.5f}, {-0.5f, 1}, {-1, 1}});
    SceneObject* edge = At("edge", {14, 0});
    edge->SetLayer(4);
    edge->AddComponent<EdgeCollider2D>()->SetPoints({{0, -2}, {0, 0}, {0, 2}});
    Frames(1);
  }

  static std::string NameOf(const RaycastHit2D& hit) { return hit ? hit.collider->Owner().Name() : "nothing"; }
};

TEST_F(QueryTest, RaycastFindsTheNearestColliderOfTheMask) {
  struct Case {
    Vector2 origin;
    Vector2 direction;
    float distance;
    uint32_t mask;
    std::string hit;
    float hitDistance;
    Vector2 normal;
  };
  const Case cases[] = {
      {{0, 0}, {1, 0}, 100, Physics2D::kAllLayers, "trigger", 1.25f, {-1, 0}},
      {{0, 0}, {3, 0}, 100, ~1u, "box", 2.5f, {-1, 0}},  // direction need not be normalized
      {{0, 0}, {1, 0}, 100, 1u << 2, "circle", 5.5f, {-1, 0}},
      {{0, 0.5f}, {1, 0}, 100, 1u << 3, "cup", 9, {-1, 0}},
      {{9.8f, 0.5f}, {1, 0}, 100, 1u << 3, "cup", 0.7f, {-1, 0}},  // from the hollow to the right arm
      {{10, 2}, {0, -1}, 100, 1u << 3, "cup", 2.5f, {0, 1}},                     // down into the cup to its base
      {{20, 1}, {-1, 0}, 100, 1u << 4, "edge", 6, {1, 0}},                      // edges are solid from both sides
      {{0, 0}, {1, 0}, 2, 1u << 1, "nothing", 0, {}},                           // too short
      {{0, 0}, {0, 1}, 100, Physics2D::kAllLayers, "nothing", 0, {}},
      {{0, 0}, {0, 0}, 100, Physics2D::kAllLayers, "nothing", 0, {}},
      {{3, 0}, {1, 0}, 100, 1u << 1, "nothing", 0, {}},  // starting inside the box
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from (" << c.origin.x << ", " << c.origin.y << ") mask " << c.mask);
    const RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance, c.mask);
    EXPECT_EQ(NameOf(hit), c.hit);
    if (!hit) continue;
    EXPECT_NEAR(hit.distance, c.hitDistance, 1e-4f);
    EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f);
    EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f);
    const Vector2 expectedPoint = c.origin + c.direction.Normalized() * c.hitDistance;
    EXPECT_NEAR(hit.point.x, expectedPoint.x, 1e-4f);
    EXPECT_NEAR(hit.point.y, expectedPoint.y, 1e-4f);
  }
}

TEST_F(QueryTest, RaycastAllReportsEachColliderOnceNearestFirst) {
  std::vector<RaycastHit2D> hits;
  EXPECT_EQ(Physics2D::RaycastAll({0, 0.25f}, {1, 0}, 100, Physics2D::kAllLayers, hits), 5);
  std::vector<std::string> names;
  for (const RaycastHit2D& hit : hits) names.push_back(NameOf(hit));
  EXPECT_EQ(names, (std::vector<std::string>{"trigger", "box", "circle", "cup", "edge"}));
  // The cup's left arm is nearer than its right one.
  EXPECT_NEAR(hits[3].distance, 9, 1e-4f);
  EXPECT_EQ(Physics2D::RaycastAll({0, 0.25f}, {1, 0}, 5, Physics2D::kAllLayers, hits), 2);
}

TEST_F(QueryTest, TriggersCanBeLeftOutOfQueries) {
  Physics2D::SetQueriesHitTriggers(false);
  EXPECT_EQ(NameOf(Physics2D::Raycast({0, 0}, {1, 0})), "box");
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0}), nullptr);
  Physics2D::SetQueriesHitTriggers(true);
  EXPECT_EQ(NameOf(Physics2D::Raycast({0, 0}, {1, 0})), "trigger");
}

TEST_F(QueryTest, OverlapPointTellsInsideFromOutsideOfConcaveShapes) {
  struct Case {
    Vector2 point;
    std::string inside;
  };
  const Case cases[] = {
      {{10, -0.8f}, "cup"}, {{9.25f, 0.9f}, "cup"}, {{10, 0.5f}, "nothing"},  // in the hollow
      {{3.4f, -0.4f}, "box"}, {{6, 0.45f}, "circle"}, {{6.4f, 0.4f}, "nothing"},  {{14, 1}, "nothing"},  // edges enclose nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.point.x << ", " << c.point.y << ")");
    Collider2D* found = Physics2D::OverlapPoint(c.point);
    EXPECT_EQ(found ? found->Owner().Name() : "nothing", c.inside);
    if (found) {
      EXPECT_TRUE(found->OverlapPoint(c.point));
    }
  }
  EXPECT_EQ(Physics2D::OverlapPoint({10, -0.8f}, ~(1u << 3)), nullptr);
}

TEST_F(QueryTest, ShapesTakeOffsetScaleAndRotation) {
  SceneObject* turned = At("turned", {0, 10});
  turned->GetTransform().SetRotation(Quaternion::Euler(0, 0, 90));
  turned->GetTransform().SetLocalScale({2, 2, 1});
  BoxCollider2D* box = Box(turned, {2, 0.5f});
  box->SetOffset({1, 0});  // local +x: world +y after the turn, 2 units after the scale
  Frames(1);
  // The box now spans y from 10 + 2 - 2 to 10 + 2 + 2 and x from -0.5 to 0.5.
  EXPECT_NEAR(Physics2D::Raycast({0, 20}, {0, -1}).distance, 20 - 14, 1e-4f);
  EXPECT_NEAR(Physics2D::Raycast({-5, 13}, {1, 0}).distance, 4.5f, 1e-4f);
  box->SetSize({0, 0});  // too thin to be a shape
  Frames(1);
  EXPECT_FALSE(Physics2D::Raycast({-5, 13}, {1, 0}, 10));
}

}  // namespace
}  // namespace Engine::Testing
