// The visibility graph of the region's reflex corners. A shortest path through a polygonal
// region is a chain of straight segments bending only at reflex corners, and each segment is
// tangent to the boundary at the corners it ends on; so the graph links two corners when the
// segment between them stays in the region and is tangent at both.
#include <cmath>

#include "nav_geometry_private.h"

namespace Engine::Internal {
namespace {

void CollectCorners(NavGeometry& geometry, const std::vector<std::vector<Point>>& rings) {
  for (const auto& ring : rings) {
    const size_t count = ring.size();
    for (size_t k = 0; k < count; ++k) {
      const Point before = ring[(k + count - 1) % count], at = ring[k], after = ring[(k + 1) % count];
      // The region is on the left: a right turn is a corner the region wraps around.
      if (Orient(before, at, after) < 0) geometry.corners.push_back({at, before, after});
    }
  }
}

}  // namespace

bool TangentAt(const Corner& corner, Point from) {
  const double before = Orient(from, corner.at, corner.before), after = Orient(from, corner.at, corner.after);
  return !((before > 0 && after < 0) || (before < 0 && after > 0));
}

void BuildVisibilityGraph(NavGeometry& geometry, const std::vector<std::vector<Point>>& rings) {
  CollectCorners(geometry, rings);
  const auto& corners = geometry.corners;
  std::vector<std::pair<uint32_t, uint32_t>> pairs;
  std::vector<double> touches;
  for (uint32_t i = 0; i < corners.size(); ++i) {
    for (uint32_t j = i + 1; j < corners.size(); ++j) {
      if (!TangentAt(corners[i], corners[j].at) || !TangentAt(corners[j], corners[i].at)) continue;
      if (SegmentInRegion(geometry, corners[i].at, corners[j].at, touches)) pairs.emplace_back(i, j);
    }
  }
  geometry.linkStart.assign(corners.size() + 1, 0);
  for (const auto& [i, j] : pairs) ++geometry.linkStart[i + 1], ++geometry.linkStart[j + 1];
  for (size_t k = 1; k < geometry.linkStart.size(); ++k) geometry.linkStart[k] += geometry.linkStart[k - 1];
  geometry.links.resize(geometry.linkStart.back());
  std::vector<uint32_t> fill(geometry.linkStart.begin(), geometry.linkStart.end() - 1);
  for (const auto& [i, j] : pairs) {
    const double length = std::sqrt(DistanceSquared(corners[i].at, corners[j].at));
    geometry.links[fill[i]++] = {j, length};
    geometry.links[fill[j]++] = {i, length};
  }
}

}  // namespace Engine::Internal
