#pragma once
// The root of a level's map: it wires up the map's parts when it is created and offers the game's
// script the level's path, its gate and obstacles, and point queries against the visible screen
// and the walkable area.
//
// The map template must have, below the root: "@NavMap" (a NavMapComponent), "@Path" (a
// TweenPathComponent), "@Gate" with children "GateOpen" and "GateClose" and a TextLabel somewhere
// below it, "@Obstacle", and a Camera anywhere (the root included). Creation throws (and the
// engine logs) when one is missing; such a terrain is not set up (IsSetUp) and keeps still in its
// frames. Its other members need a terrain that is set up.
//
// Maps. NavMap serves walking movers and keeps the obstacles it gathered when the terrain was
// created; NavMapNoObstacle, a copy made then with an empty obstacle mask, serves flying movers.
//
// The path. The "@Path" object moves along the level's path while it plays. Each waypoint it
// reaches behaves as pathWaypointDataList says at that index (the entry's own Index is not
// consulted): type 0 goes on, type 1 pauses until PathContinue, type 2 pauses and continues by
// itself Arg seconds of game time later (a root task of the task manager; Arg <= 0 stays paused).
// At a pausing waypoint the path is paused (PathIsPause set) before onArriveWaypoint is raised.
// A main player set with SetMainPlayer travels with the path; while the path updates, the player
// is put back on the map when it has left it (checked every 21st update while it stands well).
//
// The screen rectangle of the queries is the camera's position plus bottonLeft to plus topRight,
// measured before the first frame (or when the path is played, if that comes first); "shrunk by d" moves each side d units inwards. The map of a
// query is NavMapNoObstacle when isFly is true, else NavMap. Events are raised only when set.
#include <functional>
#include <optional>
#include <random>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "gameplay/level_data.h"
#include "gameplay/navigation_components.h"
#include "tasks/routine_manager.h"

class TerrainComponent : public Engine::Component {
 public:
  // The map template had every part; false after a creation that threw.
  [[nodiscard]] bool IsSetUp() const { return m_setUp; }

  // [SECTION] Parts of the map, found at creation.
  NavMapComponent* NavMap() const { return m_navMap.Get(); }
  NavMapComponent* NavMapNoObstacle() const { return m_navMapNoObstacle.Get(); }
  TweenPathComponent* TweenPath() const { return m_tweenPath.Get(); }
  Engine::Ref<Engine::Camera> Camera;
  Engine::Ref<Engine::SceneObject> Gate;

  // [SECTION] Path state and events.
  [[nodiscard]] bool PathIsComplete() const { return m_pathIsComplete; }
  [[nodiscard]] bool PathIsPause() const { return m_pathIsPause; }
  std::function<void(int waypointIndex)> onStartWaypoint;
  std::function<void(int waypointIndex)> onArriveWaypoint;
  std::function<void()> onWaypointComplete;
  // Set by the game's script; none means no waypoint behaviour.
  std::optional<std::vector<PathWaypointData>> pathWaypointDataList;
  // Time scale of the path while it plays; the map template or the script sets it.
  float PlaySpeed = 1;
  // Kept for the game's script; the component itself does not use it.
  std::unordered_map<int, float> pathWaitTime;

  // Offsets from the camera's position to the screen's corners, in world units.
  Engine::Vector2 bottonLeft;
  Engine::Vector2 topRight;

  // [SECTION] Map control.
  void SetGate(bool isOpen);
  // Sets the level label's text; does not show the label.
  void SetLvNo(int lvNo);
  // Shows or hides "@Obstacle"; does nothing once it has been destroyed.
  void SetObstacleEnabled(bool isEnabled);
  // Puts the player under "@Path", keeping its local placement, so that it travels with the path.
  void SetMainPlayer(Engine::SceneObject* mainplayer, bool isFly = false);

  // [SECTION] Path following.
  void PathPlay();
  void PathPause();
  void PathContinue();

  // [SECTION] Screen and map queries.
  // Clamps `point` into the screen shrunk by `offset`; true when it changed.
  bool LimitScreenPoint(Engine::Vector2& point, float offset = 0.75f) const;
  // A point on the shrunk border is inside.
  [[nodiscard]] bool IsOutScreen(Engine::Vector2 point, float offset = 0.75f) const;
  // Moves a point outside the shrunk screen 0.2 units towards the camera; true when it moved.
  bool ScreenCorrectionPoint(Engine::Vector2& point, float offset = 0.75f) const;
  // A direction from `origin` that stays on the map and on screen; at most unit length.
  Engine::Vector2 GetValidDirection(Engine::Vector2 origin, Engine::Vector2 dir, float offset, bool isFly = false);
  // `point` if valid, else the map's nearest edge point; then clamped to the shrunk screen.
  Engine::Vector2 GetValidPoint(Engine::Vector2 point, float offset, bool isFly = false);
  bool CheckDirection(Engine::Vector2 origin, Engine::Vector2 dir, float offset, bool isFly = false);
  bool CheckInMap(Engine::Vector2 origin, float offset, bool isFly = false);
  // A random valid point of the shrunk screen.
  Engine::Vector2 RandomPoint(float offset, bool isFly = false);
  // A random valid point within `range` of the main player and inside the shrunk screen. Throws
  // std::logic_error before SetMainPlayer.
  Engine::Vector2 RandomPointByPlayer(float range, float offset, bool isFly = false);
  // Free length along `dir`, sampled every `step` units: the first sample off screen ends it at
  // its length, the first one off the map at its length plus `obstacleOff`. Throws
  // std::invalid_argument for a `step` that is not positive.
  float RaycastLen(Engine::Vector2 origin, Engine::Vector2 dir, float offset = 0, bool isFly = false, float step = 0.5f,
                   float maxLen = 30, float obstacleOff = 0.5f);

  // Seeds the random points, for repeatable runs.
  void SeedRandom(uint32_t seed) { m_random.seed(seed); }

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  struct ScreenRect {
    Engine::Vector2 min;
    Engine::Vector2 max;
  };

  // Path callbacks.
  void onWaypointChange(int index);
  void onPathUpdate();
  void onPathComplete();
  Veltra::Tasks::CTask<> waitWaypoint(float time);

  // Installs the path callbacks and fits the camera, once: before the first frame, or when the
  // path is played before that.
  void PrepareForFrames();
  void FitCamera();
  [[nodiscard]] ScreenRect ShrunkScreen(float offset) const;
  [[nodiscard]] Engine::Vector2 CameraPosition() const;
  const Engine::NavMap& MapFor(bool isFly);
  // `point` if valid on `map`, else its nearest edge point.
  static Engine::Vector2 OnMap(const Engine::NavMap& map, Engine::Vector2 point);
  // Uniform in [low, high], both ends included.
  float RandomRange(float low, float high);

  Engine::Ref<NavMapComponent> m_navMap;
  Engine::Ref<NavMapComponent> m_navMapNoObstacle;
  Engine::Ref<Engine::SceneObject> gateOpen;
  Engine::Ref<Engine::SceneObject> gateClose;
  Engine::Ref<Engine::TextLabel> txtLvNo;
  Engine::Ref<TweenPathComponent> m_tweenPath;
  Veltra::Tasks::CTaskHandle waitHandlePath;
  Engine::Ref<Engine::SceneObject> mainPlayer;
  bool mainPlayerIsFly = false;
  bool m_pathIsComplete = false;
  bool m_pathIsPause = false;
  int currWaypointIndex = 0;
  Engine::Ref<Engine::SceneObject> Obstacles;
  int waitUpdateCheck = 20;
  bool m_setUp = false;
  bool m_preparedForFrames = false;
  std::mt19937 m_random{std::random_device{}()};
};
