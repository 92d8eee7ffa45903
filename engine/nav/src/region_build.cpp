// The walkable region from the map's polygons, through Clipper: the outer polygon shrunk by the
// radius, minus the union of the obstacles grown by it.
#include <clipper.hpp>

#include <cmath>
#include <stdexcept>

#include "nav_geometry_private.h"

namespace Engine::Internal {
namespace {

// Units of the integer grid Clipper works on, per world unit. A power of two keeps the way back
// to doubles exact.
constexpr double kScale = 1024;
constexpr double kCoordinateLimit = 10000;
// Clipper squares off a corner whose mitre would reach further than this many radii.
constexpr double kMiterLimit = 2;

ClipperLib::Path ToClipperPath(const std::vector<Vector2>& points) {
  ClipperLib::Path path;
  path.reserve(points.size());
  for (const Vector2& point : points) {
    if (!(std::abs(point.x) <= kCoordinateLimit && std::abs(point.y) <= kCoordinateLimit)) {
      throw std::invalid_argument("navigation map point out of range (+-10000 units)");
    }
    path.emplace_back(std::llround(point.x * kScale), std::llround(point.y * kScale));
  }
  return path;
}

// A polygon as the set of areas it encloses, whatever its winding or self-crossings.
void AddSimplified(const std::vector<Vector2>& points, ClipperLib::Paths& into) {
  if (points.size() < 3) return;
  ClipperLib::Paths simple;
  ClipperLib::SimplifyPolygon(ToClipperPath(points), simple, ClipperLib::pftNonZero);
  into.insert(into.end(), simple.begin(), simple.end());
}

// Grows (delta > 0) or shrinks the union of `paths`; with delta 0 it is just their union.
ClipperLib::Paths Offset(const ClipperLib::Paths& paths, double delta) {
  ClipperLib::Paths result;
  if (delta == 0) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(paths, ClipperLib::ptSubject, true);
    clipper.Execute(ClipperLib::ctUnion, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return result;
  }
  ClipperLib::ClipperOffset offset(kMiterLimit);
  offset.AddPaths(paths, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
  offset.Execute(result, delta);
  return result;
}

}  // namespace

std::vector<std::vector<Point>> BuildRegion(const std::vector<Vector2>& outer,
                                            const std::vector<std::vector<Vector2>>& obstacles, double radius) {
  ClipperLib::Paths boundary, blocked;
  AddSimplified(outer, boundary);
  for (const auto& obstacle : obstacles) AddSimplified(obstacle, blocked);

  ClipperLib::Clipper clipper;
  clipper.AddPaths(Offset(boundary, -radius * kScale), ClipperLib::ptSubject, true);
  clipper.AddPaths(Offset(blocked, radius * kScale), ClipperLib::ptClip, true);
  ClipperLib::Paths region;
  clipper.Execute(ClipperLib::ctDifference, region, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  // Drops corners that lie (within a grid step) on the line of their neighbours.
  ClipperLib::CleanPolygons(region);

  // Clipper gives outer rings counter-clockwise and holes clockwise (y up): the region is on the
  // left of every ring.
  std::vector<std::vector<Point>> rings;
  for (const ClipperLib::Path& path : region) {
    if (path.size() < 3) continue;
    auto& ring = rings.emplace_back();
    ring.reserve(path.size());
    for (const ClipperLib::IntPoint& point : path) ring.push_back({point.X / kScale, point.Y / kScale});
  }
  return rings;
}

}  // namespace Engine::Internal
