// Shortest paths: A* over the corners' visibility graph, with the two ends joined to it for the
// one search. The ends' links are lazy: every corner tangent to the start enters the open list
// unchecked, and so does the goal from every expanded corner tangent to it; whether the segment
// is walkable is tested only when such an entry comes out first. A search so tests only the few
// links that could be on the answer, not every corner the start might see.
#include <algorithm>
#include <cmath>

#include "nav_geometry_private.h"

namespace Engine::Internal {
namespace {

class Search {
 public:
  Search(const NavGeometry& geometry, NavSearchScratch& scratch, Point from, Point to)
      : m_geometry(geometry), m_scratch(scratch), m_from(from), m_to(to),
        m_start(static_cast<int32_t>(geometry.corners.size())), m_goal(m_start + 1) {
    Prepare();
  }

  bool Run(std::vector<Vector2>& corners) {
    for (int32_t k = 0; k < m_start; ++k) {
      const Corner& corner = m_geometry.corners[k];
      if (TangentAt(corner, m_from)) Push(k, Distance(m_from, corner.at), m_start, true);
    }
    auto& open = m_scratch.open;
    while (!open.empty()) {
      std::pop_heap(open.begin(), open.end(), Later);
      const NavSearchScratch::Open entry = open.back();
      open.pop_back();
      if (m_scratch.closedStamp[entry.node] == m_scratch.search) continue;
      if (entry.unchecked && !Sees(Position(entry.parent), Position(entry.node))) continue;
      m_scratch.closedStamp[entry.node] = m_scratch.search;
      m_scratch.parent[entry.node] = entry.parent;
      if (entry.node == m_goal) {
        WriteCorners(corners);
        return true;
      }
      Expand(entry.node, entry.cost);
    }
    return false;
  }

 private:
  static bool Later(const NavSearchScratch::Open& a, const NavSearchScratch::Open& b) { return a.estimate > b.estimate; }
  static double Distance(Point a, Point b) { return std::sqrt(DistanceSquared(a, b)); }

  void Prepare() {
    const size_t nodes = m_geometry.corners.size() + 2;
    if (m_scratch.cost.size() != nodes) {
      m_scratch.cost.assign(nodes, 0);
      m_scratch.parent.assign(nodes, -1);
      m_scratch.stamp.assign(nodes, 0);
      m_scratch.closedStamp.assign(nodes, 0);
      m_scratch.search = 0;
    }
    if (++m_scratch.search == 0) {  // the stamps wrapped: start them over
      std::fill(m_scratch.stamp.begin(), m_scratch.stamp.end(), 0);
      std::fill(m_scratch.closedStamp.begin(), m_scratch.closedStamp.end(), 0);
      m_scratch.search = 1;
    }
    m_scratch.open.clear();
    m_scratch.closedStamp[m_start] = m_scratch.search;
    m_scratch.parent[m_start] = -1;
  }

  Point Position(int32_t node) const {
    if (node == m_start) return m_from;
    if (node == m_goal) return m_to;
    return m_geometry.corners[node].at;
  }

  bool Sees(Point a, Point b) { return SegmentInRegion(m_geometry, a, b, m_scratch.touches); }

  void Push(int32_t node, double cost, int32_t parent, bool unchecked) {
    m_scratch.open.push_back({cost + Distance(Position(node), m_to), cost, node, parent, unchecked});
    std::push_heap(m_scratch.open.begin(), m_scratch.open.end(), Later);
  }

  // Links of the graph are known walkable: only the best cost found through them is kept.
  // Unchecked entries never set it, so a link that turns out blocked hides no other way.
  void Reach(int32_t node, double cost, int32_t parent) {
    if (m_scratch.stamp[node] == m_scratch.search && m_scratch.cost[node] <= cost) return;
    m_scratch.stamp[node] = m_scratch.search;
    m_scratch.cost[node] = cost;
    Push(node, cost, parent, false);
  }

  void Expand(int32_t node, double cost) {
    const Corner& corner = m_geometry.corners[node];
    if (TangentAt(corner, m_to)) Push(m_goal, cost + Distance(corner.at, m_to), node, true);
    for (uint32_t k = m_geometry.linkStart[node]; k < m_geometry.linkStart[node + 1]; ++k) {
      const auto& link = m_geometry.links[k];
      if (m_scratch.closedStamp[link.to] != m_scratch.search) Reach(static_cast<int32_t>(link.to), cost + link.length, node);
    }
  }

  void WriteCorners(std::vector<Vector2>& corners) const {
    corners.clear();
    for (int32_t node = m_goal; node != -1; node = m_scratch.parent[node]) corners.push_back(ToVector(Position(node)));
    std::reverse(corners.begin(), corners.end());
  }

  const NavGeometry& m_geometry;
  NavSearchScratch& m_scratch;
  Point m_from, m_to;
  int32_t m_start, m_goal;
};

}  // namespace

bool SearchPath(const NavGeometry& geometry, NavSearchScratch& scratch, Point from, Point to, std::vector<Vector2>& corners) {
  corners.clear();
  if (SegmentInRegion(geometry, from, to, scratch.touches)) {
    corners.push_back(ToVector(from));
    corners.push_back(ToVector(to));
    return true;
  }
  return Search(geometry, scratch, from, to).Run(corners);
}

}  // namespace Engine::Internal
