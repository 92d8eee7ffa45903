/*
 * Turns a map's settings into one geometry object and answers point, ray, random-point and path
 * queries against it. Build is the one place where geometry is made; afterwards it is only read,
 * so copies of a map share it through a pointer to const. Queries convert Vector2 to Point, run on
 * that geometry and convert back. FindPath and IsSegmentWalkable also write to the map's own
 * scratch although they are const, so simultaneous calls on one map would collide there, while a
 * copy has its own.
 */
#include "engine/nav/nav_map.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "nav_geometry_private.h"

namespace Engine {
namespace {

using Internal::NavGeometry;
using Internal::Point;

// Random points are drawn in grid cells that meet the region and kept when valid; a cell holds
// some of the region, so running out of tries means a source that does not spread.
constexpr int kRandomPointTries = 1000;

// The layer is checked before the mask is applied, so a bad layer throws even if the mask would
// have skipped it, and the shift stays within 32 bits. Layer 3 tests bit 8 of the mask.
std::vector<std::vector<Vector2>> SelectObstacles(const NavMapSettings& settings) {
  std::vector<std::vector<Vector2>> selected;
  for (const NavObstacle& obstacle : settings.obstacles) {
    if (obstacle.layer < 0 || obstacle.layer > 31) throw std::invalid_argument("navigation obstacle layer outside 0 to 31");
    if (settings.obstacleMask & (1u << obstacle.layer)) selected.push_back(obstacle.points);
  }
  return selected;
}

// Shoelace sum: the counter-clockwise ring (0,0), (4,0), (4,3), (0,3) adds up to 24 and gives 12;
// walked the other way it gives -12.
double SignedArea(const std::vector<Point>& ring) {
  double twice = 0;
  for (size_t k = 0; k < ring.size(); ++k) twice += Internal::Cross(ring[k], ring[(k + 1) % ring.size()]);
  return twice / 2;
}

std::shared_ptr<const NavGeometry> BuildGeometry(const NavMapSettings& settings) {
  // The negated comparison also rejects NaN, which a plain "radius < 0" would let through.
  if (!(settings.radius >= 0) || !std::isfinite(settings.radius)) throw std::invalid_argument("navigation map radius must be >= 0");
  const auto rings = Internal::BuildRegion(settings.outer, SelectObstacles(settings), settings.radius);
  auto geometry = std::make_shared<NavGeometry>();
  for (const auto& ring : rings) {
    auto& boundary = geometry->rings.emplace_back();
    for (size_t k = 0; k < ring.size(); ++k) {
      boundary.push_back(Internal::ToVector(ring[k]));
      geometry->edges.push_back({ring[k], ring[(k + 1) % ring.size()]});
    }
    // Holes run clockwise and so add a negative area, which leaves the net walkable area.
    geometry->area += SignedArea(ring);
  }
  Internal::BuildGrid(*geometry);
  // Tests segments against this same geometry, so it has to come after the edges and the grid are
  // filled.
  Internal::BuildVisibilityGraph(*geometry, rings);
  return geometry;
}

// What default-made and moved-from maps share: no region at all.
const std::shared_ptr<const NavGeometry>& EmptyGeometry() {
  // Never null, so queries need no pointer check. A map must exist before it can be moved from,
  // and its construction already led here, so the noexcept moves do not make the first allocation.
  static const std::shared_ptr<const NavGeometry> empty = std::make_shared<NavGeometry>();
  return empty;
}

}  // namespace

NavMap::NavMap() : m_geometry(EmptyGeometry()), m_scratch(std::make_unique<Internal::NavSearchScratch>()) {}

NavMap::NavMap(NavMapSettings settings) : NavMap() { Build(std::move(settings)); }

NavMap::NavMap(const NavMap& other)
    : m_settings(other.m_settings), m_geometry(other.m_geometry), m_scratch(std::make_unique<Internal::NavSearchScratch>()) {}

NavMap& NavMap::operator=(const NavMap& other) {
  if (this != &other) {
    m_settings = other.m_settings;
    m_geometry = other.m_geometry;
    m_scratch = std::make_unique<Internal::NavSearchScratch>();
  }
  return *this;
}

// A moved-from map is an empty one; it makes its search scratch again when built.
NavMap::NavMap(NavMap&& other) noexcept
    : m_settings(std::move(other.m_settings)),
      m_geometry(std::exchange(other.m_geometry, EmptyGeometry())),
      m_scratch(std::move(other.m_scratch)) {}

NavMap& NavMap::operator=(NavMap&& other) noexcept {
  if (this != &other) {
    m_settings = std::move(other.m_settings);
    m_geometry = std::exchange(other.m_geometry, EmptyGeometry());
    m_scratch = std::move(other.m_scratch);
  }
  return *this;
}
NavMap::~NavMap() = default;

void NavMap::Build(NavMapSettings settings) {
  // Built before any member changes: if it throws, the map keeps its former geometry and settings.
  m_geometry = BuildGeometry(settings);
  if (!m_scratch) m_scratch = std::make_unique<Internal::NavSearchScratch>();
  m_settings = std::move(settings);
}

// Changes a copy, so a failed build leaves the old mask in force. Obstacles are merged into the
// region, hence the full rebuild.
void NavMap::SetObstacleMask(uint32_t mask) {
  NavMapSettings settings = m_settings;
  settings.obstacleMask = mask;
  Build(std::move(settings));
}

bool NavMap::HasWalkableArea() const noexcept { return !m_geometry->edges.empty(); }
double NavMap::WalkableArea() const noexcept { return m_geometry->area; }
const std::vector<std::vector<Vector2>>& NavMap::Boundary() const noexcept { return m_geometry->rings; }

bool NavMap::IsValid(Vector2 point) const noexcept { return Internal::PointInRegion(*m_geometry, Internal::ToPoint(point)); }

Vector2 NavMap::NearestEdgePoint(Vector2 point) const noexcept {
  return Internal::ToVector(Internal::NearestEdgePoint(*m_geometry, Internal::ToPoint(point)));
}

Vector2 NavMap::ClosestValidPoint(Vector2 point) const noexcept { return IsValid(point) ? point : NearestEdgePoint(point); }

// Only the heading of direction counts: (0, 5) and (0, 1) follow the same ray.
float NavMap::FreeLength(Vector2 origin, Vector2 direction, float maxLength) const noexcept {
  const Vector2 unit = direction.Normalized();
  if (unit == Vector2{} || maxLength <= 0 || !IsValid(origin)) return 0;
  return static_cast<float>(Internal::DistanceToExit(*m_geometry, Internal::ToPoint(origin), Internal::ToPoint(unit), maxLength));
}

std::optional<Vector2> NavMap::RandomPoint(const std::function<float()>& uniform01) const {
  const Internal::EdgeGrid& grid = m_geometry->grid;
  const auto& cells = grid.candidateCells;
  if (cells.empty()) return std::nullopt;
  for (int attempt = 0; attempt < kRandomPointTries; ++attempt) {
    // A source that returns exactly 1 would index one past the end: with 8 cells, 1.0 gives 8 and
    // is clamped to 7.
    const size_t pick = std::min(cells.size() - 1, static_cast<size_t>(uniform01() * cells.size()));
    // Cell numbers run row by row: with 10 columns, cell 23 is column 3, row 2.
    const int column = static_cast<int>(cells[pick] % grid.columns), row = static_cast<int>(cells[pick] / grid.columns);
    const double u = uniform01(), v = uniform01();
    const Point point{grid.origin.x + (column + u) * grid.cellSize, grid.origin.y + (row + v) * grid.cellSize};
    const Vector2 candidate = Internal::ToVector(point);
    // Tests the converted Vector2, the very value returned, since rounding could move a point
    // across the boundary.
    if (IsValid(candidate)) return candidate;
  }
  return std::nullopt;
}

bool NavMap::FindPath(Vector2 from, Vector2 to, std::vector<Vector2>& corners) const {
  corners.clear();
  // Also protects the scratch, which is null in a moved-from map; such a map has no edges and
  // returns here.
  if (!HasWalkableArea()) return false;
  return Internal::SearchPath(*m_geometry, *m_scratch, Internal::ToPoint(ClosestValidPoint(from)),
                              Internal::ToPoint(ClosestValidPoint(to)), corners);
}

// Unlike FindPath, the ends are not moved to valid points first.
bool NavMap::IsSegmentWalkable(Vector2 from, Vector2 to) const {
  if (!HasWalkableArea()) return false;
  return Internal::SegmentInRegion(*m_geometry, Internal::ToPoint(from), Internal::ToPoint(to), m_scratch->touches);
}

}  // namespace Engine
