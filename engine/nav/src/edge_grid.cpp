// The edge grid and the point, nearest-edge, ray and segment queries built on it.
#include <algorithm>
#include <cmath>
#include <limits>

#include "nav_geometry_private.h"

namespace Engine::Internal {
namespace {

// Edges are listed in every cell they pass within this distance of, so a point near a cell's
// border still finds the edges it is on.
constexpr double kCellPadding = 4 * kEdgeTolerance;
// The grid starts this fraction of a cell before the region, so that reference points do not
// line up with the 1/1024-unit grid the region's corners sit on.
constexpr double kOriginShift = 0.3717;
constexpr uint32_t kMaxCells = 1u << 18;

double SegmentDistanceSquared(Point point, const Edge& edge, Point* nearest = nullptr) {
  const Point along = edge.b - edge.a;
  const double length = Dot(along, along);
  const double t = length > 0 ? std::clamp(Dot(point - edge.a, along) / length, 0.0, 1.0) : 0.0;
  const Point on = edge.a + along * t;
  if (nearest) *nearest = on;
  return DistanceSquared(point, on);
}

// Liang-Barsky: whether the segment meets the rectangle [low, high].
bool SegmentMeetsBox(Point a, Point b, Point low, Point high) {
  double enter = 0, leave = 1;
  const Point d = b - a;
  const double p[4] = {-d.x, d.x, -d.y, d.y};
  const double q[4] = {a.x - low.x, high.x - a.x, a.y - low.y, high.y - a.y};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0) enter = std::max(enter, t);
    else leave = std::min(leave, t);
    if (enter > leave) return false;
  }
  return true;
}

template <class Visit>
void ForCellsNearEdge(const EdgeGrid& grid, const Edge& edge, Visit&& visit) {
  const int firstColumn = std::max(0, grid.Column(std::min(edge.a.x, edge.b.x) - kCellPadding));
  const int lastColumn = std::min(grid.columns - 1, grid.Column(std::max(edge.a.x, edge.b.x) + kCellPadding));
  const int firstRow = std::max(0, grid.Row(std::min(edge.a.y, edge.b.y) - kCellPadding));
  const int lastRow = std::min(grid.rows - 1, grid.Row(std::max(edge.a.y, edge.b.y) + kCellPadding));
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      const Point low{grid.origin.x + column * grid.cellSize - kCellPadding, grid.origin.y + row * grid.cellSize - kCellPadding};
      const Point high{low.x + grid.cellSize + 2 * kCellPadding, low.y + grid.cellSize + 2 * kCellPadding};
      if (SegmentMeetsBox(edge.a, edge.b, low, high)) visit(grid.Cell(column, row));
    }
  }
}

void ListEdgesByCell(const std::vector<Edge>& edges, EdgeGrid& grid) {
  grid.cellStart.assign(static_cast<size_t>(grid.columns) * grid.rows + 1, 0);
  for (const Edge& edge : edges) ForCellsNearEdge(grid, edge, [&](int cell) { ++grid.cellStart[cell + 1]; });
  for (size_t cell = 1; cell < grid.cellStart.size(); ++cell) grid.cellStart[cell] += grid.cellStart[cell - 1];
  grid.cellEdges.resize(grid.cellStart.back());
  std::vector<uint32_t> fill(grid.cellStart.begin(), grid.cellStart.end() - 1);
  for (uint32_t index = 0; index < edges.size(); ++index) {
    ForCellsNearEdge(grid, edges[index], [&](int cell) { grid.cellEdges[fill[cell]++] = index; });
  }
}

// Reference points at the cell centres; whether each is inside comes from one sweep per row:
// the edges crossing the row's centre line, sorted, give the inside spans (even-odd).
void ClassifyReferences(const std::vector<Edge>& edges, EdgeGrid& grid) {
  const size_t cells = static_cast<size_t>(grid.columns) * grid.rows;
  grid.reference.resize(cells);
  grid.referenceInside.assign(cells, 0);
  std::vector<int> seenInRow(edges.size(), -1);
  std::vector<double> crossings;
  for (int row = 0; row < grid.rows; ++row) {
    const double y = grid.origin.y + (row + 0.5) * grid.cellSize;
    crossings.clear();
    for (int column = 0; column < grid.columns; ++column) {
      const int cell = grid.Cell(column, row);
      for (uint32_t k = grid.cellStart[cell]; k < grid.cellStart[cell + 1]; ++k) {
        const uint32_t index = grid.cellEdges[k];
        if (seenInRow[index] == row) continue;
        seenInRow[index] = row;
        const Edge& edge = edges[index];
        if ((edge.a.y > y) == (edge.b.y > y)) continue;
        crossings.push_back(edge.a.x + (y - edge.a.y) * (edge.b.x - edge.a.x) / (edge.b.y - edge.a.y));
      }
    }
    std::sort(crossings.begin(), crossings.end());
    size_t passed = 0;
    for (int column = 0; column < grid.columns; ++column) {
      const Point centre{grid.origin.x + (column + 0.5) * grid.cellSize, y};
      while (passed < crossings.size() && crossings[passed] < centre.x) ++passed;
      const int cell = grid.Cell(column, row);
      grid.reference[cell] = centre;
      grid.referenceInside[cell] = passed % 2;
    }
  }
}

// Whether the segment reference -> point crosses the edge: the edge's ends lie on either side of
// the segment's line (one end on the line counts as the left side, so a corner on the line is
// crossed once or not at all, as its two edges say) and the segment's ends on either side of the
// edge's line.
bool Crosses(Point reference, Point point, const Edge& edge) {
  if ((Orient(reference, point, edge.a) > 0) == (Orient(reference, point, edge.b) > 0)) return false;
  return (Orient(edge.a, edge.b, reference) > 0) != (Orient(edge.a, edge.b, point) > 0);
}

}  // namespace

void BuildGrid(NavGeometry& geometry) {
  EdgeGrid& grid = geometry.grid;
  grid = EdgeGrid{};
  if (geometry.edges.empty()) return;
  Point low{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
  Point high{std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
  for (const Edge& edge : geometry.edges) {
    low = {std::min({low.x, edge.a.x, edge.b.x}), std::min({low.y, edge.a.y, edge.b.y})};
    high = {std::max({high.x, edge.a.x, edge.b.x}), std::max({high.y, edge.a.y, edge.b.y})};
  }
  // About one cell per edge: most cells then hold a couple of edges or none.
  const double width = high.x - low.x, height = high.y - low.y;
  const double cells = std::min<double>(geometry.edges.size(), kMaxCells);
  grid.cellSize = std::max(std::sqrt(width * height / cells), std::max(width, height) / std::sqrt(kMaxCells));
  grid.origin = {low.x - kOriginShift * grid.cellSize, low.y - kOriginShift * grid.cellSize};
  grid.columns = static_cast<int>((high.x - grid.origin.x) / grid.cellSize) + 1;
  grid.rows = static_cast<int>((high.y - grid.origin.y) / grid.cellSize) + 1;
  ListEdgesByCell(geometry.edges, grid);
  ClassifyReferences(geometry.edges, grid);
  for (uint32_t cell = 0; cell + 1 < grid.cellStart.size(); ++cell) {
    if (grid.referenceInside[cell] || grid.cellStart[cell] != grid.cellStart[cell + 1]) grid.candidateCells.push_back(cell);
  }
}

bool PointInRegion(const NavGeometry& geometry, Point point) {
  const EdgeGrid& grid = geometry.grid;
  const int column = grid.Column(point.x), row = grid.Row(point.y);
  if (!grid.Contains(column, row)) return false;
  const int cell = grid.Cell(column, row);
  bool inside = grid.referenceInside[cell];
  for (uint32_t k = grid.cellStart[cell]; k < grid.cellStart[cell + 1]; ++k) {
    const Edge& edge = geometry.edges[grid.cellEdges[k]];
    if (SegmentDistanceSquared(point, edge) <= kEdgeTolerance * kEdgeTolerance) return true;
    if (Crosses(grid.reference[cell], point, edge)) inside = !inside;
  }
  return inside;
}

// Searches rings of cells around the point (from the nearest grid cell when the point lies
// outside the grid) until no unsearched cell can hold a nearer edge.
Point NearestEdgePoint(const NavGeometry& geometry, Point point) {
  const EdgeGrid& grid = geometry.grid;
  if (grid.columns == 0) return point;
  const Point gridHigh{grid.origin.x + grid.columns * grid.cellSize, grid.origin.y + grid.rows * grid.cellSize};
  // For a point outside the grid, the distance to any point of the grid is at least
  // sqrt(outside^2 + (distance from the clamped point)^2), as the grid is convex.
  const Point clamped{std::clamp(point.x, grid.origin.x, gridHigh.x), std::clamp(point.y, grid.origin.y, gridHigh.y)};
  const double outsideSquared = DistanceSquared(point, clamped);
  const int centreColumn = std::clamp(grid.Column(clamped.x), 0, grid.columns - 1);
  const int centreRow = std::clamp(grid.Row(clamped.y), 0, grid.rows - 1);
  double best = std::numeric_limits<double>::max();
  Point nearest = point;
  const int maxRing = std::max(grid.columns, grid.rows);
  for (int ring = 0; ring <= maxRing; ++ring) {
    for (int row = centreRow - ring; row <= centreRow + ring; ++row) {
      const bool edgeRow = row == centreRow - ring || row == centreRow + ring;
      const int step = edgeRow ? 1 : 2 * ring;
      for (int column = centreColumn - ring; column <= centreColumn + ring; column += std::max(step, 1)) {
        if (!grid.Contains(column, row)) continue;
        const int cell = grid.Cell(column, row);
        for (uint32_t k = grid.cellStart[cell]; k < grid.cellStart[cell + 1]; ++k) {
          Point on;
          const double distance = SegmentDistanceSquared(point, geometry.edges[grid.cellEdges[k]], &on);
          if (distance < best) best = distance, nearest = on;
        }
      }
    }
    // Every cell outside the searched block lies at least this far from the clamped point.
    const double blockLowX = grid.origin.x + (centreColumn - ring) * grid.cellSize;
    const double blockLowY = grid.origin.y + (centreRow - ring) * grid.cellSize;
    const double blockSize = (2 * ring + 1) * grid.cellSize;
    const double margin = std::min({clamped.x - blockLowX, blockLowX + blockSize - clamped.x, clamped.y - blockLowY,
                                    blockLowY + blockSize - clamped.y});
    if (best <= outsideSquared + margin * margin) break;
  }
  return nearest;
}

double DistanceToExit(const NavGeometry& geometry, Point origin, Point unitDirection, double maxLength) {
  double exit = maxLength;
  ForEdgesAlong(geometry, origin, origin + unitDirection * maxLength, [&](uint32_t index) {
    const Edge& edge = geometry.edges[index];
    const Point along = edge.b - edge.a;
    // Only edges the ray crosses from their left (the region) to their right count.
    const double facing = Cross(unitDirection, along);
    if (facing <= 0) return true;
    const Point offset = edge.a - origin;
    const double t = Cross(offset, along) / facing;
    const double u = Cross(offset, unitDirection) / facing;
    if (u >= 0 && u <= 1 && t >= -kEdgeTolerance) exit = std::min(exit, std::max(t, 0.0));
    return true;
  });
  return exit;
}

// A segment that crosses no edge properly can leave the region only through corners on it or
// along the boundary; between the points where it touches corners it is wholly inside, on the
// boundary or outside, so one midpoint per stretch decides.
bool SegmentInRegion(const NavGeometry& geometry, Point a, Point b, std::vector<double>& touches) {
  const Point d = b - a;
  const double lengthSquared = Dot(d, d);
  if (lengthSquared == 0) return PointInRegion(geometry, a);
  const double lineTolerance = kEdgeTolerance * std::sqrt(lengthSquared);
  touches.clear();
  touches.push_back(0);
  touches.push_back(1);
  const bool clear = ForEdgesAlong(geometry, a, b, [&](uint32_t index) {
    const Edge& edge = geometry.edges[index];
    const double sideA = Orient(a, b, edge.a), sideB = Orient(a, b, edge.b);
    const double endA = Orient(edge.a, edge.b, a), endB = Orient(edge.a, edge.b, b);
    const bool apart = (sideA > 0 && sideB < 0) || (sideA < 0 && sideB > 0);
    const bool straddles = (endA > 0 && endB < 0) || (endA < 0 && endB > 0);
    if (apart && straddles && std::abs(sideA) > lineTolerance && std::abs(sideB) > lineTolerance) return false;
    for (const auto& [corner, side] : {std::pair{edge.a, sideA}, std::pair{edge.b, sideB}}) {
      if (std::abs(side) > lineTolerance) continue;
      const double t = Dot(corner - a, d) / lengthSquared;
      if (t > 0 && t < 1) touches.push_back(t);
    }
    return true;
  });
  if (!clear) return false;
  std::sort(touches.begin(), touches.end());
  for (size_t k = 1; k < touches.size(); ++k) {
    if (touches[k] - touches[k - 1] < 1e-12) continue;
    if (!PointInRegion(geometry, a + d * ((touches[k] + touches[k - 1]) / 2))) return false;
  }
  return true;
}

}  // namespace Engine::Internal
