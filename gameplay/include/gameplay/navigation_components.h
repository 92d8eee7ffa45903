#pragma once
// The scene side of a level's navigation: a navigation map built from its object's polygon and the
// level's obstacles, the obstacles themselves, and the path along which a level scrolls.
//
// A map gathers its obstacles when it is built: on first use (Map()), at the latest when its own
// OnCreate runs, and again whenever Rebuild is called. The obstacles are the enabled obstacle
// components on objects active in hierarchy below the root of the map's own object tree (the
// level it belongs to) whose object layer is in the map's obstacle mask. A mask changed after the
// build takes effect at the next Rebuild, so an owner can empty the mask of a map it has already
// built (keeping its obstacles) and make an obstacle-free copy from it (Engine::Instantiate of its
// object: the copy's map is built from the copied fields when the copy gets OnCreate).
//
// Polygons are written in their object's local frame and turned into world points at build time;
// the map itself (engine/nav) works in world units. Documents write:
//   NavMapComponent       "outerPolygon": [[x, y], ...], "obstacleMask": -1 (every layer), "radius": 0.3
//   NavObstacleComponent  "points": [[x, y], ...]
//   TweenPathComponent    "waypoints": [[x, y, z], ...] (world positions), "duration": 20,
//                         "speedBased": false (true: duration counts as units per second)
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/nav/nav_map.h"
#include "engine/tween/tween.h"

class NavObstacleComponent : public Engine::Component {
 public:
  std::vector<Engine::Vector2> points;
};

class NavMapComponent : public Engine::Component {
 public:
  std::vector<Engine::Vector2> outerPolygon;
  // Bit n set: obstacles on layer n count. An int so that documents can write -1 for every layer.
  int obstacleMask = -1;
  float radius = 0;

  // The built map; builds it first when it has not been built yet.
  const Engine::NavMap& Map();
  // Gathers the obstacles again and rebuilds the map from the current fields.
  void Rebuild();
  void SetObstacleMask(uint32_t mask) { obstacleMask = static_cast<int>(mask); }
  [[nodiscard]] uint32_t ObstacleMask() const { return static_cast<uint32_t>(obstacleMask); }

 protected:
  void OnCreate() override;

 private:
  Engine::NavMap m_map;
  bool m_built = false;
};

// Moves its object along the level's path. The tween is made, paused, when the component is
// created, so that owners can install their callbacks before the first frame; Play starts it.
class TweenPathComponent : public Engine::Component {
 public:
  std::vector<Engine::Vector3> waypoints;
  float duration = 1;
  bool speedBased = false;

  // The path's tween; the null handle when the component has no waypoints.
  [[nodiscard]] Engine::Tween PathTween() const { return m_tween; }
  // Plays (or resumes) the path's tween.
  void Play() const { m_tween.Play(); }

 protected:
  void OnCreate() override;

 private:
  Engine::Tween m_tween;
};
