#pragma once
// Polygon navigation maps: where a mover of a given radius may stand and walk on a 2D level.
//
// Geometry. A map is built from an outer polygon (the level's walkable boundary, may be concave)
// and obstacle polygons, each with the scene-object layer it belongs to; only obstacles whose
// layer bit is set in the map's obstacle mask take part. Walls and obstacles are inflated by the
// map's radius: the walkable region is the outer polygon shrunk by the radius minus the union of
// the obstacles grown by it, so a mover's centre inside the region keeps its whole radius clear.
// Corners are mitred; a corner sharper than about 60 degrees is squared off at twice the radius.
// The region may fall apart into several pieces, may have holes, and obstacles may overlap each
// other or the boundary (what lies outside the boundary simply does not count).
//
// Conventions. All positions and lengths are world units, x to the right and y up, in the world
// frame of the level (a component that owns a map converts its local points before building).
// Coordinates must lie within +-10 000 units; the geometry is kept on a grid of 1/1024 unit.
// The region is closed: a point on its edge is valid, and the nearest edge point of an invalid
// point is itself valid, so "valid, else the nearest edge point" always ends on a valid point.
//
// Cost. Building (the constructor, Build, SetObstacleMask) does all the work once: Clipper
// offsetting and unions, a uniform grid over the region's edges, and the visibility graph of the
// region's reflex corners (quadratic in their number: a level of 200 obstacles builds in about
// 25 ms). It is meant for level loads and mask changes, not for every frame. Queries look only at
// the edges of the grid cells they touch: the point's cell (validity), the rings of cells around
// it up to the nearest edge (nearest edge point), the cells along the ray or segment (free length,
// segment tests). A path search is A* over the corner graph with the two ends joined to it
// lazily; it tests a few segments per query, not every corner the ends might see. No query
// allocates once the map's search scratch has grown to the largest search it has run.
//
// Ownership and threads. A map is a value: copying it shares the built geometry (which is never
// changed after building) and gives the copy its own search scratch; a moved-from map is empty.
// Queries are main-thread only, like the rest of the engine: the path search writes the map's
// scratch.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace Engine {

namespace Internal {
struct NavGeometry;
struct NavSearchScratch;
}  // namespace Internal

struct NavObstacle {
  std::vector<Vector2> points;  // a simple polygon, either winding
  int layer = 0;                // the scene-object layer, 0 to 31
};

struct NavMapSettings {
  std::vector<Vector2> outer;  // a simple polygon, either winding; fewer than 3 points: no map
  std::vector<NavObstacle> obstacles;
  uint32_t obstacleMask = ~0u;  // bit n set: obstacles on layer n count; 0 ignores all obstacles
  float radius = 0;             // inflation of walls and obstacles, >= 0
};

class NavMap {
 public:
  // An empty map: no point is valid and no path exists.
  NavMap();
  // Builds at once; throws std::invalid_argument for a negative radius, a layer outside 0 to 31
  // or coordinates out of range.
  explicit NavMap(NavMapSettings settings);
  NavMap(const NavMap& other);
  NavMap& operator=(const NavMap& other);
  NavMap(NavMap&&) noexcept;
  NavMap& operator=(NavMap&&) noexcept;
  ~NavMap();

  // Rebuilds the map from new settings (same rules as the constructor).
  void Build(NavMapSettings settings);
  // Rebuilds with another obstacle mask, keeping the other settings.
  void SetObstacleMask(uint32_t mask);
  const NavMapSettings& Settings() const noexcept { return m_settings; }

  // True when some point is valid.
  [[nodiscard]] bool HasWalkableArea() const noexcept;
  // The walkable region's area in square units.
  [[nodiscard]] double WalkableArea() const noexcept;
  // The boundary of the walkable region as built: closed rings with the region on their left
  // (outer rings counter-clockwise, holes clockwise). For drawing and tests.
  [[nodiscard]] const std::vector<std::vector<Vector2>>& Boundary() const noexcept;

  // Inside the walkable region or on its edge (within 1e-4 units).
  [[nodiscard]] bool IsValid(Vector2 point) const noexcept;
  // The point of the walkable region's edges nearest to `point` (valid or not); `point` itself
  // on an empty map.
  [[nodiscard]] Vector2 NearestEdgePoint(Vector2 point) const noexcept;
  // `point` when valid, else its nearest edge point.
  [[nodiscard]] Vector2 ClosestValidPoint(Vector2 point) const noexcept;
  // How far a mover can go from `origin` in `direction` (any non-zero length) before leaving the
  // walkable region, at most `maxLength`. 0 when `origin` is not valid or `direction` is zero;
  // 0 as well on the edge facing out.
  [[nodiscard]] float FreeLength(Vector2 origin, Vector2 direction, float maxLength) const noexcept;
  // A valid point drawn uniformly over the walkable area. `uniform01` must return numbers in
  // [0, 1); the draws it is asked for depend only on its answers, so a seeded source repeats.
  // Empty on a map without walkable area.
  [[nodiscard]] std::optional<Vector2> RandomPoint(const std::function<float()>& uniform01) const;

  // The shortest walk from `from` to `to` through the walkable region, as its corners: `from`,
  // the region's corners it bends around, `to`; written into `corners`, whose capacity is
  // reused. An invalid end is first moved to its nearest edge point (the corners then start or
  // end there). False, with `corners` empty, when the map has no walkable area or the two ends
  // lie in pieces of the region that do not connect.
  bool FindPath(Vector2 from, Vector2 to, std::vector<Vector2>& corners) const;
  // True when the straight segment between two points stays in the walkable region.
  [[nodiscard]] bool IsSegmentWalkable(Vector2 from, Vector2 to) const;

 private:
  NavMapSettings m_settings;
  std::shared_ptr<const Internal::NavGeometry> m_geometry;
  std::unique_ptr<Internal::NavSearchScratch> m_scratch;
};

}  // namespace Engine
