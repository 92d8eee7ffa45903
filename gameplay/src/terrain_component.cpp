#include "gameplay/terrain_component.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/screen.h"
#include "engine/serialize/object_clone.h"
#include "shell/managers.h"
#include "tasks/routine_base.h"

namespace {

using Engine::SceneObject;
using Engine::Vector2;
using Engine::Vector3;

constexpr int kUpdatesBetweenPlayerChecks = 20;
constexpr float kPlayerScreenOffset = 0.75f;
constexpr float kScreenCorrectionStep = 0.2f;
constexpr float kDirectionProbeLength = 0.15f;

SceneObject& RequireChild(SceneObject& parent, const char* name) {
  SceneObject* child = parent.FindDescendant(name);
  if (child == nullptr) {
    throw std::runtime_error("TerrainComponent: \"" + parent.Name() + "\" has no child \"" + std::string(name) + "\"");
  }
  return *child;
}

// The first T on `object` or below it, depth first.
template <class T>
T* FindInTree(SceneObject& object) {
  if (T* found = object.GetComponent<T>()) return found;
  for (size_t i = 0; i < object.ChildCount(); ++i) {
    if (T* found = FindInTree<T>(*object.Child(i))) return found;
  }
  return nullptr;
}

Vector2 Flat(Vector3 v) { return {v.x, v.y}; }

}  // namespace

// [SECTION] Set-up

void TerrainComponent::OnCreate() {
  SceneObject& root = Owner();
  auto* navMap = RequireChild(root, "@NavMap").GetComponent<NavMapComponent>();
  if (navMap == nullptr) throw std::runtime_error("TerrainComponent: \"@NavMap\" has no NavMapComponent");
  // The walking map gathers its obstacles now, with the template's mask; the emptied mask then
  // goes into the copy, which so sees no obstacles.
  static_cast<void>(navMap->Map());
  navMap->SetObstacleMask(0);
  m_navMap = navMap;
  // Under the root with the original's local placement, so that both maps cover the same ground.
  SceneObject* copy = Engine::Instantiate(navMap->Owner(), &root);
  m_navMapNoObstacle = copy->GetComponent<NavMapComponent>();

  Camera = FindInTree<Engine::Camera>(root);
  if (!Camera) throw std::runtime_error("TerrainComponent: no camera below \"" + root.Name() + "\"");
  m_tweenPath = RequireChild(root, "@Path").GetComponent<TweenPathComponent>();
  if (!m_tweenPath) throw std::runtime_error("TerrainComponent: \"@Path\" has no TweenPathComponent");
  SceneObject& gate = RequireChild(root, "@Gate");
  Gate = &gate;
  gateOpen = &RequireChild(gate, "GateOpen");
  gateClose = &RequireChild(gate, "GateClose");
  Obstacles = &RequireChild(root, "@Obstacle");
  txtLvNo = FindInTree<Engine::TextLabel>(gate);
  if (!txtLvNo) throw std::runtime_error("TerrainComponent: no text label below \"@Gate\"");
  txtLvNo->Owner().SetActive(false);
  m_pathIsComplete = false;
  m_pathIsPause = false;
  m_setUp = true;
}

void TerrainComponent::OnFirstFrame() { PrepareForFrames(); }

void TerrainComponent::PrepareForFrames() {
  // A map template without its parts made the creation throw, and the engine logged that; the
  // engine still calls the frame callbacks, which then have nothing to work on.
  if (m_preparedForFrames || !m_setUp) return;
  m_preparedForFrames = true;
  // The path object is a child of the terrain, so the tween may outlive this component only when
  // the component alone is destroyed; the callbacks then find it gone.
  const Engine::Ref<TerrainComponent> self(this);
  m_tweenPath->PathTween()
      .WhenWaypointReached([self](int index) {
        if (self) self->onWaypointChange(index);
      })
      .WhenUpdated([self] {
        if (self) self->onPathUpdate();
      })
      .WhenCompleted([self] {
        if (self) self->onPathComplete();
      });
  FitCamera();
}

void TerrainComponent::OnDestroy() { waitHandlePath.Stop(); }

void TerrainComponent::FitCamera() {
  const float width = static_cast<float>(Engine::Screen::Width());
  const float height = static_cast<float>(Engine::Screen::Height());
  // A 9:16 portrait screen shows 10 half-height units; any screen shows 11.25 units across.
  Camera->SetOrthographicSize(10 / ((width / height) / 0.5625f));
  const Vector2 position = CameraPosition();
  bottonLeft = Flat(Camera->ScreenToWorldPoint({0, 0, 0})) - position;
  topRight = Flat(Camera->ScreenToWorldPoint({width, height, 0})) - position;
}

// [SECTION] Map control

void TerrainComponent::SetGate(bool isOpen) {
  gateOpen->SetActive(isOpen);
  gateClose->SetActive(!isOpen);
}

void TerrainComponent::SetLvNo(int lvNo) { txtLvNo->SetText(std::to_string(lvNo)); }

void TerrainComponent::SetObstacleEnabled(bool isEnabled) {
  if (Obstacles) Obstacles->SetActive(isEnabled);
}

void TerrainComponent::SetMainPlayer(SceneObject* mainplayer, bool isFly) {
  mainplayer->SetParent(&m_tweenPath->Owner(), false);
  mainPlayer = mainplayer;
  mainPlayerIsFly = isFly;
}

// [SECTION] Path following

void TerrainComponent::PathPlay() {
  // A path played in the frame its map was made would otherwise take its first steps before the
  // terrain's first frame, without its callbacks.
  PrepareForFrames();
  m_pathIsPause = false;
  if (onStartWaypoint) onStartWaypoint(0);
  m_tweenPath->Play();
  m_tweenPath->PathTween().WithTimeScale(PlaySpeed);
}

void TerrainComponent::PathPause() {
  m_pathIsPause = true;
  m_tweenPath->PathTween().Pause();
}

void TerrainComponent::PathContinue() {
  if (onStartWaypoint) onStartWaypoint(currWaypointIndex);
  m_pathIsPause = false;
  const Engine::Tween tween = m_tweenPath->PathTween();
  if (tween.IsActive()) tween.Play();
  waitHandlePath.Stop();
}

void TerrainComponent::onWaypointChange(int index) {
  currWaypointIndex = index;
  if (pathWaypointDataList && index >= 0 && static_cast<size_t>(index) < pathWaypointDataList->size()) {
    const PathWaypointData& waypoint = (*pathWaypointDataList)[static_cast<size_t>(index)];
    if (waypoint.Type != 0) PathPause();
    if (waypoint.Type == 2) {
      waitHandlePath.Stop();  // one timed continuation at a time
      waitHandlePath = Veltra::Tasks::CTaskExtension::Run(waitWaypoint(waypoint.Arg));
    }
  }
  if (onArriveWaypoint) onArriveWaypoint(index);
}

Veltra::Tasks::CTask<> TerrainComponent::waitWaypoint(float time) {
  if (time <= 0) co_return;
  Veltra::Tasks::CTask<> wait = Veltra::Tasks::RoutineBase::WaitForSeconds(time);
  co_await wait;
  // A terrain destroyed in this frame gets its OnDestroy, which stops this wait, only at the end
  // of the frame.
  if (IsDestroyed()) co_return;
  // This task is the one the handle names: forget it first, so that PathContinue does not stop
  // the task that is calling it.
  waitHandlePath = {};
  PathContinue();
}

void TerrainComponent::onPathComplete() {
  m_pathIsComplete = true;
  if (onWaypointComplete) onWaypointComplete();
}

void TerrainComponent::onPathUpdate() {
  if (!mainPlayer) return;
  if (waitUpdateCheck-- > 0) return;
  Engine::Transform& player = mainPlayer->GetTransform();
  Vector2 point = Flat(player.Position());
  LimitScreenPoint(point, kPlayerScreenOffset);
  const Engine::NavMap& map = MapFor(mainPlayerIsFly);
  if (map.IsValid(point)) {
    // The player stays where it is, even when only the clamped point is on the map.
    waitUpdateCheck = kUpdatesBetweenPlayerChecks;
    return;
  }
  waitUpdateCheck = 0;
  point = map.NearestEdgePoint(point);
  ScreenCorrectionPoint(point, kPlayerScreenOffset);
  player.SetPosition({point.x, point.y, 0});
}

// [SECTION] Screen and map queries

Vector2 TerrainComponent::CameraPosition() const { return Flat(Camera->GetTransform().Position()); }

TerrainComponent::ScreenRect TerrainComponent::ShrunkScreen(float offset) const {
  const Vector2 position = CameraPosition();
  return {position + bottonLeft + Vector2{offset, offset}, position + topRight - Vector2{offset, offset}};
}

const Engine::NavMap& TerrainComponent::MapFor(bool isFly) { return (isFly ? m_navMapNoObstacle : m_navMap)->Map(); }

Vector2 TerrainComponent::OnMap(const Engine::NavMap& map, Vector2 point) {
  return map.IsValid(point) ? point : map.NearestEdgePoint(point);
}

bool TerrainComponent::LimitScreenPoint(Vector2& point, float offset) const {
  const ScreenRect screen = ShrunkScreen(offset);
  const Vector2 clamped{std::clamp(point.x, screen.min.x, screen.max.x), std::clamp(point.y, screen.min.y, screen.max.y)};
  const bool changed = clamped != point;
  point = clamped;
  return changed;
}

bool TerrainComponent::IsOutScreen(Vector2 point, float offset) const {
  const ScreenRect screen = ShrunkScreen(offset);
  return point.x < screen.min.x || point.x > screen.max.x || point.y < screen.min.y || point.y > screen.max.y;
}

bool TerrainComponent::ScreenCorrectionPoint(Vector2& point, float offset) const {
  if (!IsOutScreen(point, offset)) return false;
  point = point + (CameraPosition() - point).Normalized() * kScreenCorrectionStep;
  return true;
}

Vector2 TerrainComponent::GetValidDirection(Vector2 origin, Vector2 dir, float offset, bool isFly) {
  const Engine::NavMap& map = MapFor(isFly);
  const Vector2 probe = origin + dir.Normalized() * kDirectionProbeLength;
  Vector2 target = origin + dir;
  if (!map.IsValid(probe)) target = map.NearestEdgePoint(probe);
  LimitScreenPoint(target, offset);
  const Vector2 result = target - origin;
  return Vector2::Dot(result, result) > 1 ? result.Normalized() : result;
}

Vector2 TerrainComponent::GetValidPoint(Vector2 point, float offset, bool isFly) {
  Vector2 valid = OnMap(MapFor(isFly), point);
  LimitScreenPoint(valid, offset);
  return valid;
}

bool TerrainComponent::CheckDirection(Vector2 origin, Vector2 dir, float offset, bool isFly) {
  return CheckInMap(origin + dir, offset, isFly);
}

bool TerrainComponent::CheckInMap(Vector2 origin, float offset, bool isFly) {
  if (IsOutScreen(origin, offset)) return false;
  return MapFor(isFly).IsValid(origin);
}

float TerrainComponent::RandomRange(float low, float high) {
  // Dividing by the generator's largest value includes both ends, as the engine's float range does.
  const float fraction = static_cast<float>(m_random() - std::mt19937::min()) / static_cast<float>(std::mt19937::max() - std::mt19937::min());
  return low + (high - low) * fraction;
}

Vector2 TerrainComponent::RandomPoint(float offset, bool isFly) {
  const ScreenRect screen = ShrunkScreen(offset);
  const float x = RandomRange(screen.min.x, screen.max.x);
  const float y = RandomRange(screen.min.y, screen.max.y);
  return OnMap(MapFor(isFly), {x, y});
}

Vector2 TerrainComponent::RandomPointByPlayer(float range, float offset, bool isFly) {
  if (!mainPlayer) throw std::logic_error("TerrainComponent::RandomPointByPlayer needs SetMainPlayer first");
  const ScreenRect screen = ShrunkScreen(offset);
  const Vector2 player = Flat(mainPlayer->GetTransform().Position());
  const auto clampX = [&](float x) { return std::clamp(x, screen.min.x, screen.max.x); };
  const auto clampY = [&](float y) { return std::clamp(y, screen.min.y, screen.max.y); };
  const float x = RandomRange(clampX(player.x - range), clampX(player.x + range));
  const float y = RandomRange(clampY(player.y - range), clampY(player.y + range));
  return OnMap(MapFor(isFly), {x, y});
}

float TerrainComponent::RaycastLen(Vector2 origin, Vector2 dir, float offset, bool isFly, float step, float maxLen, float obstacleOff) {
  if (!(step > 0)) throw std::invalid_argument("TerrainComponent::RaycastLen needs a positive step");
  const Engine::NavMap& map = MapFor(isFly);
  const Vector2 direction = dir.Normalized();
  float length = 0;
  while (true) {
    length += step;
    const Vector2 point = origin + direction * length;
    if (IsOutScreen(point, offset)) return length;
    if (!map.IsValid(point)) return length + obstacleOff;
    if (length >= maxLen) return maxLen;
  }
}
