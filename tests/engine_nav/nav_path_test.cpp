// Shortest paths against a brute force: the visibility graph over every corner of the built
// region, all pairs tested against every edge, with Floyd-Warshall distances.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "engine/nav/nav_map.h"
#include "nav_test_maps.h"

namespace Engine {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

double PathLength(const std::vector<Vector2>& corners) {
  double length = 0;
  for (size_t k = 1; k < corners.size(); ++k) length += Vector2::Distance(corners[k - 1], corners[k]);
  return length;
}

// Plain geometry over all of the region's edges, sharing nothing with the map's grid.
class BruteForce {
 public:
  explicit BruteForce(const NavMap& map) {
    for (const auto& ring : map.Boundary()) {
      for (size_t k = 0; k < ring.size(); ++k) {
        m_edges.push_back({ring[k], ring[(k + 1) % ring.size()]});
        m_corners.push_back(ring[k]);
      }
    }
    const size_t n = m_corners.size();
    m_distance.assign(n, std::vector<double>(n, kInfinity));
    for (size_t i = 0; i < n; ++i) {
      m_distance[i][i] = 0;
      for (size_t j = i + 1; j < n; ++j) {
        if (Sees(m_corners[i], m_corners[j])) m_distance[i][j] = m_distance[j][i] = Vector2::Distance(m_corners[i], m_corners[j]);
      }
    }
    for (size_t k = 0; k < n; ++k) {
      for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) m_distance[i][j] = std::min(m_distance[i][j], m_distance[i][k] + m_distance[k][j]);
      }
    }
  }

  double ShortestDistance(Vector2 from, Vector2 to) const {
    if (Sees(from, to)) return Vector2::Distance(from, to);
    std::vector<double> fromStart(m_corners.size(), kInfinity), toGoal(m_corners.size(), kInfinity);
    for (size_t i = 0; i < m_corners.size(); ++i) {
      if (Sees(from, m_corners[i])) fromStart[i] = Vector2::Distance(from, m_corners[i]);
      if (Sees(m_corners[i], to)) toGoal[i] = Vector2::Distance(m_corners[i], to);
    }
    double best = kInfinity;
    for (size_t i = 0; i < m_corners.size(); ++i) {
      for (size_t j = 0; j < m_corners.size(); ++j) best = std::min(best, fromStart[i] + m_distance[i][j] + toGoal[j]);
    }
    return best;
  }

  // No edge crossed and every sample along the segment inside or on the boundary.
  bool Sees(Vector2 a, Vector2 b) const {
    for (const auto& [p, q] : m_edges) {
      const double s1 = Orient(a, b, p), s2 = Orient(a, b, q), s3 = Orient(p, q, a), s4 = Orient(p, q, b);
      if (s1 * s2 < -1e-9 && s3 * s4 < -1e-9) return false;
    }
    for (int k = 1; k < 32; ++k) {
      if (!Inside(Vector2::Lerp(a, b, k / 32.0f))) return false;
    }
    return true;
  }

 private:
  static double Orient(Vector2 a, Vector2 b, Vector2 c) {
    return double(b.x - a.x) * (c.y - a.y) - double(b.y - a.y) * (c.x - a.x);
  }

  bool Inside(Vector2 point) const {
    bool inside = false;
    for (const auto& [p, q] : m_edges) {
      const Vector2 along = q - p;
      const float t = std::clamp(Vector2::Dot(point - p, along) / Vector2::Dot(along, along), 0.0f, 1.0f);
      if (Vector2::Distance(point, p + along * t) < 1e-3f) return true;
      if ((p.y > point.y) != (q.y > point.y) && point.x < p.x + (point.y - p.y) * (q.x - p.x) / (q.y - p.y)) inside = !inside;
    }
    return inside;
  }

  std::vector<std::pair<Vector2, Vector2>> m_edges;
  std::vector<Vector2> m_corners;
  std::vector<std::vector<double>> m_distance;
};

// A star-shaped concave outline around (10, 10) and a few random quadrilaterals inside it.
NavMapSettings RandomLevel(std::mt19937& random) {
  std::uniform_real_distribution<float> unit(0, 1);
  NavMapSettings settings;
  constexpr int kOutline = 14;
  for (int k = 0; k < kOutline; ++k) {
    const float angle = 2 * std::numbers::pi_v<float> * k / kOutline;
    const float reach = 5 + 5 * unit(random);
    settings.outer.push_back({10 + reach * std::cos(angle), 10 + reach * std::sin(angle)});
  }
  const int obstacles = 3 + static_cast<int>(unit(random) * 4);
  for (int k = 0; k < obstacles; ++k) {
    const Vector2 centre{5 + 10 * unit(random), 5 + 10 * unit(random)};
    NavObstacle obstacle;
    obstacle.layer = k % 2;
    for (int corner = 0; corner < 4; ++corner) {
      const float angle = std::numbers::pi_v<float> / 2 * (corner + 0.8f * unit(random));
      const float reach = 0.5f + 1.5f * unit(random);
      obstacle.points.push_back({centre.x + reach * std::cos(angle), centre.y + reach * std::sin(angle)});
    }
    settings.obstacles.push_back(obstacle);
  }
  settings.radius = 0.4f * unit(random);
  return settings;
}

TEST(NavPath, ShortestPathsMatchABruteForceOnRandomLevels) {
  int compared = 0, bent = 0;
  for (unsigned seed = 1; seed <= 25; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    const NavMap map(RandomLevel(random));
    ASSERT_TRUE(map.HasWalkableArea());
    const BruteForce brute(map);
    std::uniform_real_distribution<float> uniform(0, 1);
    const auto draw = [&] { return uniform(random); };
    std::vector<Vector2> corners;
    for (int query = 0; query < 12; ++query) {
      const Vector2 from = map.RandomPoint(draw).value(), to = map.RandomPoint(draw).value();
      const double expected = brute.ShortestDistance(from, to);
      const bool found = map.FindPath(from, to, corners);
      ASSERT_EQ(found, expected != kInfinity) << "from (" << from.x << ", " << from.y << ") to (" << to.x << ", " << to.y << ")";
      if (!found) continue;
      ++compared;
      bent += corners.size() > 2;
      EXPECT_EQ(corners.front(), from);
      EXPECT_EQ(corners.back(), to);
      EXPECT_NEAR(PathLength(corners), expected, 1e-3 * std::max(1.0, expected));
      for (size_t k = 1; k < corners.size(); ++k) EXPECT_TRUE(brute.Sees(corners[k - 1], corners[k]));
    }
  }
  // The levels must make the search work: most pairs connect, many around corners.
  EXPECT_GT(compared, 200);
  EXPECT_GT(bent, 60);
}

TEST(NavPath, PathsAroundTheUShapedLevel) {
  const NavMap map(Testing::UShapedLevel());
  std::vector<Vector2> corners;
  // From the top of the left arm to the right arm below the post: down, along the notch's
  // bottom edge (on the boundary, which is walkable), round its corner.
  ASSERT_TRUE(map.FindPath({1.5f, 9}, {8.5f, 5}, corners));
  const std::vector<Vector2> expected = {{1.5f, 9}, {2.5f, 3.5f}, {7.5f, 3.5f}, {8.5f, 5}};
  ASSERT_EQ(corners.size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) {
    EXPECT_NEAR(corners[k].x, expected[k].x, 2e-3f);
    EXPECT_NEAR(corners[k].y, expected[k].y, 2e-3f);
  }
  // An end inside the notch moves to its nearest edge point first.
  ASSERT_TRUE(map.FindPath({1.5f, 9}, {5, 5}, corners));
  EXPECT_NEAR(corners.back().x, 5, 2e-3f);
  EXPECT_NEAR(corners.back().y, 3.5f, 2e-3f);
  EXPECT_TRUE(map.IsSegmentWalkable({1, 1}, {1, 9}));
  EXPECT_FALSE(map.IsSegmentWalkable({1, 9}, {9, 9}));
}

TEST(NavPath, DisconnectedPiecesHaveNoPath) {
  // A wall across the left arm cuts its top off from the rest.
  NavMapSettings settings = Testing::UShapedLevel();
  settings.obstacles.push_back({{{0, 6}, {3, 6}, {3, 6.5f}, {0, 6.5f}}, Testing::kBlockLayer});
  const NavMap map(settings);
  std::vector<Vector2> corners;
  EXPECT_FALSE(map.FindPath({1.5f, 9}, {8.5f, 9}, corners));
  EXPECT_TRUE(corners.empty());
  EXPECT_TRUE(map.FindPath({1.5f, 4}, {8.5f, 9}, corners));
}

}  // namespace
}  // namespace Engine
