// Navigation queries on a level of 200 obstacles: point validity and nearest edge points through
// the map's edge grid against a linear scan over all of the region's edges (the same points, the
// same run; target: the grid at least 10x faster), and shortest-path queries per second.
//   bench_nav [google benchmark flags]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/nav/nav_map.h"

namespace {

using Engine::NavMap;
using Engine::NavMapSettings;
using Engine::Vector2;

constexpr int kObstacles = 200;
constexpr int kQueryPoints = 4096;
constexpr double kTargetSpeedUp = 10;

// A 120 x 80 level with a notched outline and 200 random convex obstacles of 4 to 7 corners on a
// jittered 20 x 10 lattice, walls inflated by 0.3.
NavMapSettings Level() {
  // The fixed seed gives the same level for every call, so BM_Build builds the level that the
  // queries run on.
  std::mt19937 random(2024);
  std::uniform_real_distribution<float> unit(0, 1);
  NavMapSettings settings;
  settings.outer = {{0, 0}, {120, 0}, {120, 80}, {70, 80}, {70, 70}, {50, 70}, {50, 80}, {0, 80}};
  for (int k = 0; k < kObstacles; ++k) {
    // Each obstacle has a cell 6 wide and 8 high, with its centre moved by up to 1 from the cell's
    // middle. For k = 23 that is column 3, row 1, so the centre lies near (21, 12).
    const Vector2 centre{6 * (k % 20) + 3 + 2 * (unit(random) - 0.5f), 8 * (k / 20) + 4 + 2 * (unit(random) - 0.5f)};
    Engine::NavObstacle obstacle;
    const int corners = 4 + static_cast<int>(unit(random) * 4);
    for (int c = 0; c < corners; ++c) {
      // A corner stays within the first 60% of its own slice of the circle, which keeps the
      // corners in angular order. With four corners the slices are 90 degrees, so neighbours are
      // at least 36 degrees apart.
      const float angle = 2 * std::numbers::pi_v<float> * (c + 0.6f * unit(random)) / corners;
      const float reach = 1 + 1.2f * unit(random);
      obstacle.points.push_back({centre.x + reach * std::cos(angle), centre.y + reach * std::sin(angle)});
    }
    settings.obstacles.push_back(std::move(obstacle));
  }
  settings.radius = 0.3f;
  return settings;
}

// The baseline: the same built region, every query over every edge.
class LinearScan {
 public:
  // Copies the edges out of the map's rings. The modulo adds the closing edge: in a ring of four,
  // corner 3 joins back to corner 0.
  explicit LinearScan(const NavMap& map) {
    for (const auto& ring : map.Boundary()) {
      for (size_t k = 0; k < ring.size(); ++k) m_edges.push_back({ring[k], ring[(k + 1) % ring.size()]});
    }
  }
  size_t Edges() const { return m_edges.size(); }

  // Even-odd test over all rings together: each edge crossed to the right of the point flips the
  // answer, so a hole's ring undoes the outline's.
  bool IsValid(Vector2 point) const {
    bool inside = false;
    for (const auto& [p, q] : m_edges) {
      // The distance is squared, so 1e-8 means that points within 0.0001 units of an edge count as
      // valid.
      if (DistanceSquared(point, p, q) <= 1e-8) return true;
      // Comparing both ends with the same strict > counts a corner shared by two edges
      // consistently, and drops horizontal edges before the division by q.y - p.y. An edge from
      // (10, 0) to (20, 10) is crossed at x = 15 for a point at height 5.
      if ((p.y > point.y) != (q.y > point.y) && point.x < p.x + (point.y - p.y) * (q.x - p.x) / (q.y - p.y)) inside = !inside;
    }
    return inside;
  }

  // On a tie the first edge wins, and without edges the point itself comes back.
  Vector2 NearestEdgePoint(Vector2 point) const {
    double best = 1e300;
    Vector2 nearest = point;
    for (const auto& [p, q] : m_edges) {
      Vector2 on;
      const double distance = DistanceSquared(point, p, q, &on);
      if (distance < best) best = distance, nearest = on;
    }
    return nearest;
  }

 private:
  // Projects the point onto the edge and clamps to its ends. For p (0, 0), q (10, 0) and point
  // (13, 4), t is 1.3 before clamping and 1 after, so the nearest point is (10, 0) and the result
  // 25.
  static double DistanceSquared(Vector2 point, Vector2 p, Vector2 q, Vector2* on = nullptr) {
    const Vector2 along = q - p;
    const float t = std::clamp(Vector2::Dot(point - p, along) / Vector2::Dot(along, along), 0.0f, 1.0f);
    const Vector2 nearest = p + along * t;
    if (on) *on = nearest;
    const Vector2 d = point - nearest;
    return double(d.x) * d.x + double(d.y) * d.y;
  }

  std::vector<std::pair<Vector2, Vector2>> m_edges;
};

struct Fixture {
  // Must stay declared before `scan`, which is constructed from it.
  NavMap map{Level()};
  LinearScan scan{map};
  std::vector<Vector2> points;
  std::vector<std::pair<Vector2, Vector2>> trips;  // valid ends of path queries

  Fixture() {
    std::mt19937 random(7);
    // The ranges reach 2 units past the level on every side, so points outside the outline are
    // queried too.
    std::uniform_real_distribution<float> x(-2, 122), y(-2, 82), unit(0, 1);
    for (int k = 0; k < kQueryPoints; ++k) points.push_back({x(random), y(random)});
    const auto draw = [&] { return unit(random); };
    // The trips continue the generator that drew the points, so changing kQueryPoints changes the
    // trips as well.
    for (int k = 0; k < 256; ++k) trips.emplace_back(map.RandomPoint(draw).value(), map.RandomPoint(draw).value());
  }

  // Both sides must answer alike, or the comparison means nothing.
  bool Agree() const {
    for (const Vector2& point : points) {
      if (map.IsValid(point) != scan.IsValid(point)) return false;
      // Distances are compared instead of positions, since two edges can be equally near and
      // either answer is right. The grid fails only when its point is more than 0.001 farther away
      // than the scan's.
      if (Vector2::Distance(map.NearestEdgePoint(point), point) > Vector2::Distance(scan.NearestEdgePoint(point), point) + 1e-3f) return false;
    }
    return true;
  }
};

// Built on the first call and shared from then on. The call in main comes before the benchmarks,
// which keeps the building out of their times.
const Fixture& Shared() {
  static const Fixture fixture;
  return fixture;
}

template <class Query>
void RunPoints(benchmark::State& state, Query query) {
  const Fixture& fixture = Shared();
  size_t k = 0;
  // Every run starts at point 0 and wraps round after the last, so the grid and the scan meet the
  // points in the same order.
  for (auto _ : state) {
    benchmark::DoNotOptimize(query(fixture, fixture.points[k]));
    k = (k + 1) % fixture.points.size();
  }
  // An inverted rate is seconds per iteration, despite the counter's name. A million iterations in
  // 0.05 s give 5e-8, which RatioReporter multiplies by 1e9 to get 50 ns.
  state.counters["ns_per_query"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ValidityGrid(benchmark::State& state) {
  RunPoints(state, [](const Fixture& f, Vector2 p) { return f.map.IsValid(p); });
}
void BM_ValidityScan(benchmark::State& state) {
  RunPoints(state, [](const Fixture& f, Vector2 p) { return f.scan.IsValid(p); });
}
void BM_NearestGrid(benchmark::State& state) {
  RunPoints(state, [](const Fixture& f, Vector2 p) { return f.map.NearestEdgePoint(p); });
}
void BM_NearestScan(benchmark::State& state) {
  RunPoints(state, [](const Fixture& f, Vector2 p) { return f.scan.NearestEdgePoint(p); });
}
void BM_FreeLength(benchmark::State& state) {
  // The second argument is the offset from the level's centre (60, 40) turned by a right angle, so
  // it varies with the point: (70, 40) gives (0, -10).
  RunPoints(state, [](const Fixture& f, Vector2 p) { return f.map.FreeLength(p, {p.y - 40, 60 - p.x}, 30); });
}

void BM_PathQuery(benchmark::State& state) {
  const Fixture& fixture = Shared();
  // Kept outside the loop so that the queries can reuse its storage.
  std::vector<Vector2> corners;
  size_t k = 0, found = 0, bends = 0;
  for (auto _ : state) {
    const auto& [from, to] = fixture.trips[k];
    found += fixture.map.FindPath(from, to, corners);
    // The two ends of a path are not bends, so five corners count as three. The size check keeps
    // the unsigned subtraction from wrapping on shorter results.
    bends += corners.size() > 2 ? corners.size() - 2 : 0;
    k = (k + 1) % fixture.trips.size();
  }
  state.counters["ns_per_query"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["found"] = static_cast<double>(found) / state.iterations();
  state.counters["bends"] = static_cast<double>(bends) / state.iterations();
}

void BM_Build(benchmark::State& state) {
  const NavMapSettings settings = Level();
  // The settings are prepared outside the loop, while the temporary map is both built and
  // destroyed inside the timed part.
  for (auto _ : state) benchmark::DoNotOptimize(NavMap(settings).WalkableArea());
}

BENCHMARK(BM_ValidityGrid);
BENCHMARK(BM_ValidityScan);
BENCHMARK(BM_NearestGrid);
BENCHMARK(BM_NearestScan);
BENCHMARK(BM_FreeLength);
BENCHMARK(BM_PathQuery);
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Benchmarks without the counter, such as BM_Build, are left out. The figures are kept by
      // benchmark name for Finalize, which has to look them up under the same names.
      if (auto found = run.counters.find("ns_per_query"); found != run.counters.end()) m_ns[run.benchmark_name()] = found->second.value * 1e9;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const Fixture& fixture = Shared();
    std::printf("\nLevel: %d obstacles, %zu region edges, %.0f units^2 walkable\n", kObstacles, fixture.scan.Edges(),
                fixture.map.WalkableArea());
    std::printf("Edge grid against a linear scan over all edges (same points, same run; target >= %.0fx):\n", kTargetSpeedUp);
    for (const char* query : {"Validity", "Nearest"}) {
      // Looking up a benchmark that was filtered out yields 0, and the check on `grid` below then
      // skips the line and its division.
      const double grid = m_ns["BM_" + std::string(query) + "Grid"], scan = m_ns["BM_" + std::string(query) + "Scan"];
      if (grid > 0) {
        std::printf("  %-9s grid %8.1f ns  scan %9.1f ns  speed-up %6.1fx  %s\n", query, grid, scan, scan / grid,
                    scan / grid >= kTargetSpeedUp ? "met" : "MISSED");
      }
    }
    std::printf("Free length along a ray of up to 30 units: %.1f ns\n", m_ns["BM_FreeLength"]);
    // Turns time into a rate: 20 000 ns a query is 50 000 queries per second.
    if (const double path = m_ns["BM_PathQuery"]; path > 0) std::printf("Path queries: %.0f per second\n", 1e9 / path);
  }

 private:
  std::map<std::string, double> m_ns;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Checked before anything is timed, so a disagreement ends the run with status 1 and no figures.
  if (!Shared().Agree()) {
    std::fprintf(stderr, "the edge grid and the linear scan disagree\n");
    return 1;
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
