#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

#include "engine/nav/nav_map.h"
#include "nav_test_maps.h"

namespace Engine {
namespace {

using Testing::UShapedLevel;

constexpr float kNear = 2e-3f;  // the region's corners sit on a 1/1024-unit grid

void ExpectNear(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, kNear);
  EXPECT_NEAR(actual.y, expected.y, kNear);
}

struct PointCase {
  Vector2 point;
  bool valid;
  Vector2 nearest;  // the nearest edge point
};

TEST(NavMap, PointsOnAConcaveLevelWithHolesAndInflation) {
  const NavMap map(UShapedLevel());
  const PointCase cases[] = {
      {{1, 5}, true, {0.5f, 5}},          // left arm
      {{0.2f, 5}, false, {0.5f, 5}},      // in the inflated left wall
      {{-3, 5}, false, {0.5f, 5}},        // outside the level
      {{11, 11}, false, {9.5f, 9.5f}},    // beyond a corner
      {{5, 5}, false, {5, 3.5f}},         // in the notch of the concave outline
      {{5, 1.5f}, false, {5, 2.5f}},      // in the block standing on the wall
      {{5, 3.2f}, true, {5, 3.5f}},       // the passage above the block
      {{8.3f, 6.5f}, false, {7.75f, 6.5f}},  // in the post's hole
      {{7.6f, 6.5f}, true, {7.5f, 6.5f}},    // the narrow passage beside it
      {{1.6f, 1.3f}, true, {1.6f, 0.5f}},    // on the crate the mask leaves out
      {{9.5f, 5}, true, {9.5f, 5}},          // on the edge
      {{9.2f, 1.2f}, false, {9, 1.2f}},      // in the beam through the wall
      {{8.8f, 1.2f}, true, {9, 1.2f}},       // beside it
      {{2.6f, 3.4f}, true, {2.6f, 3.5f}},    // just inside the concave corner
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "point (" << c.point.x << ", " << c.point.y << ")");
    EXPECT_EQ(map.IsValid(c.point), c.valid);
    const Vector2 nearest = map.NearestEdgePoint(c.point);
    ExpectNear(nearest, c.nearest);
    EXPECT_TRUE(map.IsValid(nearest));
    ExpectNear(map.ClosestValidPoint(c.point), c.valid ? c.point : c.nearest);
  }
  // The left arm, the bottom (less the block) and the right arm (less the hole and the beam).
  EXPECT_NEAR(map.WalkableArea(), 2 * 9 + 5 * 3 + 2 * 9 - 3 * 2 - 1.5 * 2 - 0.5 * 1.5, 1e-3);
}

TEST(NavMap, MaskAndRadiusChooseWhatBlocks) {
  NavMap map(UShapedLevel(1u << Testing::kBlockLayer | 1u << Testing::kIgnoredLayer));
  EXPECT_FALSE(map.IsValid({1.5f, 1.5f}));
  map.SetObstacleMask(0);
  EXPECT_TRUE(map.IsValid({1.5f, 1.5f}));
  EXPECT_TRUE(map.IsValid({5, 1.5f}));
  EXPECT_EQ(map.Settings().obstacleMask, 0u);
  const NavMap bare(UShapedLevel(1u << Testing::kBlockLayer, 0));
  EXPECT_TRUE(bare.IsValid({0.2f, 5}));
  EXPECT_TRUE(bare.IsValid({3.8f, 1.5f}));
  EXPECT_FALSE(bare.IsValid({4.2f, 1.5f}));
}

TEST(NavMap, PolygonsMayWindEitherWay) {
  NavMapSettings reversed = UShapedLevel();
  std::reverse(reversed.outer.begin(), reversed.outer.end());
  for (NavObstacle& obstacle : reversed.obstacles) std::reverse(obstacle.points.begin(), obstacle.points.end());
  const NavMap map(reversed);
  EXPECT_NEAR(map.WalkableArea(), NavMap(UShapedLevel()).WalkableArea(), 1e-6);
  EXPECT_TRUE(map.IsValid({5, 3.2f}));
  EXPECT_FALSE(map.IsValid({5, 1.5f}));
}

TEST(NavMap, CopiesAreIndependentAndAMovedFromMapIsEmpty) {
  NavMap first(UShapedLevel());
  const NavMap copy = first;
  first.SetObstacleMask(0);
  EXPECT_FALSE(copy.IsValid({5, 1.5f}));
  EXPECT_TRUE(first.IsValid({5, 1.5f}));

  NavMap moved = std::move(first);
  EXPECT_TRUE(moved.IsValid({5, 1.5f}));
  std::vector<Vector2> corners;
  EXPECT_FALSE(first.FindPath({1, 1}, {1, 2}, corners));  // moved from: empty
  EXPECT_FALSE(first.IsSegmentWalkable({1, 1}, {1, 2}));
  first.Build(UShapedLevel());
  EXPECT_TRUE(first.FindPath({1, 1}, {1, 2}, corners));
}

TEST(NavMap, EmptyAndRejectedSettings) {
  const NavMap empty;
  EXPECT_FALSE(empty.HasWalkableArea());
  EXPECT_FALSE(empty.IsValid({0, 0}));
  ExpectNear(empty.NearestEdgePoint({3, 4}), {3, 4});
  EXPECT_EQ(empty.RandomPoint([] { return 0.5f; }), std::nullopt);
  std::vector<Vector2> corners{{1, 1}};
  EXPECT_FALSE(empty.FindPath({0, 0}, {1, 1}, corners));
  EXPECT_TRUE(corners.empty());
  // Walls inflated past the middle leave nothing.
  EXPECT_FALSE(NavMap(UShapedLevel(0, 6)).HasWalkableArea());

  NavMapSettings negative = UShapedLevel();
  negative.radius = -1;
  EXPECT_THROW(NavMap{negative}, std::invalid_argument);
  NavMapSettings badLayer = UShapedLevel();
  badLayer.obstacles[0].layer = 32;
  EXPECT_THROW(NavMap{badLayer}, std::invalid_argument);
  NavMapSettings far = UShapedLevel();
  far.outer[1].x = 1e6f;
  EXPECT_THROW(NavMap{far}, std::invalid_argument);
}

struct RayCase {
  Vector2 origin, direction;
  float maxLength, expected;
};

TEST(NavMap, FreeLengthAlongDirections) {
  const NavMap map(UShapedLevel());
  const RayCase cases[] = {
      {{1, 1}, {1, 0}, 30, 2.5f},            // along the bottom into the block
      {{1, 1}, {0, 5}, 30, 8.5f},            // up the left arm; the direction's length is free
      {{1, 1}, {0, 1}, 3, 3},                // capped
      {{1, 1}, {1, 1}, 30, 2.5f * std::sqrt(2.0f)},  // into the notch's corner
      {{5, 3}, {1, 0}, 30, 4.5f},            // through the passage to the right wall
      {{9.5f, 5}, {1, 0}, 30, 0},            // on the edge, facing out
      {{9.5f, 5}, {-1, 0}, 30, 2},           // on the edge, facing in
      {{7.6f, 4}, {0, 1}, 30, 5.5f},         // up the narrow passage past the hole
      {{5, 5}, {0, -1}, 30, 0},              // from an invalid point
      {{1, 1}, {0, 0}, 30, 0},               // no direction
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "from (" << c.origin.x << ", " << c.origin.y << ") along (" << c.direction.x << ", "
                                    << c.direction.y << ")");
    EXPECT_NEAR(map.FreeLength(c.origin, c.direction, c.maxLength), c.expected, kNear);
  }
}

TEST(NavMap, RandomPointsAreValidSpreadAndRepeatable) {
  const NavMap map(UShapedLevel());
  const auto draw = [&map](unsigned seed, int count) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(0, 1);
    std::vector<Vector2> points;
    for (int k = 0; k < count; ++k) points.push_back(map.RandomPoint([&] { return uniform(random); }).value());
    return points;
  };
  constexpr int kCount = 6000;
  const std::vector<Vector2> points = draw(11, kCount);
  // Shares of the 41.25 units^2: the left arm 18, the bottom between the arms 15 - 6 (the block),
  // the right arm 18 - 3 (the hole) - 0.75 (the beam).
  int left = 0, middle = 0, right = 0;
  for (const Vector2& point : points) {
    ASSERT_TRUE(map.IsValid(point));
    (point.x < 2.5f ? left : point.x < 7.5f ? middle : right)++;
  }
  const double total = map.WalkableArea();
  EXPECT_NEAR(left / double(kCount), 18 / total, 0.02);
  EXPECT_NEAR(middle / double(kCount), 9 / total, 0.02);
  EXPECT_NEAR(right / double(kCount), 14.25 / total, 0.02);
  EXPECT_EQ(draw(11, 50), std::vector<Vector2>(points.begin(), points.begin() + 50));
}

}  // namespace
}  // namespace Engine
