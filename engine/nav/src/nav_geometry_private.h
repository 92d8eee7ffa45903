#pragma once
// The built form of a navigation map: the walkable region's edges, a uniform grid over them, and
// the visibility graph of its reflex corners. Clipper stays in region_build.cpp; everything here
// is plain doubles on the map's 1/1024-unit grid, so orientation tests between corners are exact.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace Engine::Internal {

struct Point {
  double x = 0, y = 0;
  friend Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
  friend Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
  friend Point operator*(Point a, double s) { return {a.x * s, a.y * s}; }
};

inline double Cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
inline double Dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
// > 0 when c lies left of the line a -> b.
inline double Orient(Point a, Point b, Point c) { return Cross(b - a, c - a); }
inline double DistanceSquared(Point a, Point b) { return Dot(a - b, a - b); }
inline Point ToPoint(Vector2 v) { return {v.x, v.y}; }
inline Vector2 ToVector(Point p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

// Points this close to an edge count as on it.
constexpr double kEdgeTolerance = 1e-4;

// A directed edge of the region's boundary; the region lies on its left.
struct Edge {
  Point a, b;
};

// Cells of equal size over the bounding box of all edges; each cell lists every edge that meets
// it, and knows whether its reference point (its centre) lies in the region, so that a
// point's inside test only crosses the edges of its own cell.
struct EdgeGrid {
  Point origin;
  double cellSize = 1;
  int columns = 0, rows = 0;
  std::vector<uint32_t> cellStart;  // edges of cell c: cellEdges[cellStart[c] .. cellStart[c+1])
  std::vector<uint32_t> cellEdges;
  std::vector<Point> reference;
  std::vector<uint8_t> referenceInside;
  std::vector<uint32_t> candidateCells;  // cells meeting the region, for random points

  // -1 before the first column, `columns` past the last (NaN counts as before).
  int Column(double x) const { return Index((x - origin.x) / cellSize, columns); }
  int Row(double y) const { return Index((y - origin.y) / cellSize, rows); }
  static int Index(double cells, int count) {
    if (!(cells >= 0)) return -1;
    return cells >= count ? count : static_cast<int>(cells);
  }
  bool Contains(int column, int row) const { return column >= 0 && row >= 0 && column < columns && row < rows; }
  int Cell(int column, int row) const { return row * columns + column; }
};

// A reflex corner of the region (its inside angle exceeds 180 degrees): shortest paths bend only
// at these. `before` and `after` are its neighbours along the boundary.
struct Corner {
  Point at, before, after;
};

struct NavGeometry {
  std::vector<std::vector<Vector2>> rings;
  std::vector<Edge> edges;
  EdgeGrid grid;
  std::vector<Corner> corners;
  // Visibility graph in compressed rows: links of corner i are links[linkStart[i] .. linkStart[i+1]).
  std::vector<uint32_t> linkStart;
  struct Link {
    uint32_t to;
    double length;
  };
  std::vector<Link> links;
  double area = 0;
};

// What one path search needs, sized once per geometry and reused: entries are valid only where
// stamp equals the search's number, so nothing is cleared between searches.
struct NavSearchScratch {
  std::vector<double> cost;
  std::vector<int32_t> parent;
  std::vector<uint32_t> stamp;
  std::vector<uint32_t> closedStamp;
  struct Open {
    double estimate;  // cost + straight distance to the goal
    double cost;
    int32_t node, parent;
    bool unchecked;  // a link from the start or to the goal, tested for visibility only when taken
  };
  std::vector<Open> open;
  std::vector<double> touches;
  uint32_t search = 0;
};

// region_build.cpp: the walkable region's rings (region on the left) from the settings.
std::vector<std::vector<Point>> BuildRegion(const std::vector<Vector2>& outer,
                                            const std::vector<std::vector<Vector2>>& obstacles, double radius);

// edge_grid.cpp
void BuildGrid(NavGeometry& geometry);
bool PointInRegion(const NavGeometry& geometry, Point point);
Point NearestEdgePoint(const NavGeometry& geometry, Point point);
// Distance along the unit direction from `origin` to where the ray first leaves the region,
// capped at maxLength.
double DistanceToExit(const NavGeometry& geometry, Point origin, Point unitDirection, double maxLength);
// Calls visit(cell) for every cell the segment a-b meets, row by row: the part of the segment
// inside a row's band gives the columns it meets there. Stops early, returning false, when visit
// returns false.
template <class Visit>
bool ForCellsAlong(const EdgeGrid& grid, Point a, Point b, Visit&& visit) {
  if (grid.columns == 0) return true;
  const double yLow = std::min(a.y, b.y), yHigh = std::max(a.y, b.y);
  const int firstRow = std::max(0, grid.Row(yLow)), lastRow = std::min(grid.rows - 1, grid.Row(yHigh));
  for (int row = firstRow; row <= lastRow; ++row) {
    double xLow = std::min(a.x, b.x), xHigh = std::max(a.x, b.x);
    if (a.y != b.y) {
      const double bandLow = grid.origin.y + row * grid.cellSize;
      const auto xAt = [&](double y) { return a.x + (b.x - a.x) * (std::clamp(y, yLow, yHigh) - a.y) / (b.y - a.y); };
      const double x0 = xAt(bandLow), x1 = xAt(bandLow + grid.cellSize);
      xLow = std::min(x0, x1);
      xHigh = std::max(x0, x1);
    }
    const int firstColumn = std::max(0, grid.Column(xLow)), lastColumn = std::min(grid.columns - 1, grid.Column(xHigh));
    for (int column = firstColumn; column <= lastColumn; ++column) {
      if (!visit(grid.Cell(column, row))) return false;
    }
  }
  return true;
}

// Calls visit(edgeIndex) for the edges of every cell the segment a-b meets (an edge may come more
// than once); stops early, returning false, when visit returns false.
template <class Visit>
bool ForEdgesAlong(const NavGeometry& geometry, Point a, Point b, Visit&& visit) {
  const EdgeGrid& grid = geometry.grid;
  return ForCellsAlong(grid, a, b, [&](int cell) {
    for (uint32_t k = grid.cellStart[cell]; k < grid.cellStart[cell + 1]; ++k) {
      if (!visit(grid.cellEdges[k])) return false;
    }
    return true;
  });
}

// The closed segment a-b lies in the closed region. `touches` is scratch.
bool SegmentInRegion(const NavGeometry& geometry, Point a, Point b, std::vector<double>& touches);

// visibility.cpp
void BuildVisibilityGraph(NavGeometry& geometry, const std::vector<std::vector<Point>>& rings);
// Whether the line from `from` through corner c is tangent to the boundary at c (both of its
// neighbours on one side), the only way a shortest path can pass a corner.
bool TangentAt(const Corner& corner, Point from);

// path_search.cpp
bool SearchPath(const NavGeometry& geometry, NavSearchScratch& scratch, Point from, Point to,
                std::vector<Vector2>& corners);

}  // namespace Engine::Internal
