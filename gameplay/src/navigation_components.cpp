/*
 * Builds navigation maps from an outline and the obstacles found in the object tree, and prepares
 * paused path tweens. A map is built on the first request or on creation, whichever comes first,
 * and then kept until Rebuild is called.
 */
#include "gameplay/navigation_components.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace {

using Engine::SceneObject;
using Engine::Vector2;
using Engine::Vector3;

SceneObject& TreeRoot(SceneObject& object) {
  SceneObject* root = &object;
  while (root->Parent() != nullptr) root = root->Parent();
  return *root;
}

std::vector<Vector2> ToWorld(const Engine::Transform& transform, const std::vector<Vector2>& localPoints) {
  std::vector<Vector2> world;
  world.reserve(localPoints.size());
  for (const Vector2& point : localPoints) {
    const Vector3 position = transform.LocalToWorld({point.x, point.y, 0});
    world.push_back({position.x, position.y});
  }
  return world;
}

void GatherObstacles(SceneObject& object, std::vector<Engine::NavObstacle>& obstacles) {
  // An inactive object hides its whole subtree, whereas a disabled obstacle component drops just
  // its own outline and the children are still searched.
  if (!object.IsActiveInHierarchy()) return;
  object.ForEachComponent<NavObstacleComponent>([&](NavObstacleComponent& obstacle) {
    if (obstacle.IsEnabled()) obstacles.push_back({ToWorld(object.GetTransform(), obstacle.points), object.Layer()});
  });
  for (size_t i = 0; i < object.ChildCount(); ++i) GatherObstacles(*object.Child(i), obstacles);
}

}  // namespace

const Engine::NavMap& NavMapComponent::Map() {
  if (!m_built) Rebuild();
  return m_map;
}

void NavMapComponent::Rebuild() {
  Engine::NavMapSettings settings;
  settings.outer = ToWorld(GetTransform(), outerPolygon);
  settings.obstacleMask = ObstacleMask();
  settings.radius = radius;
  // The search starts at the top of the tree, so obstacles beside or above this object count too,
  // not just those below it.
  GatherObstacles(TreeRoot(Owner()), settings.obstacles);
  // The settings are moved from here and must not be read afterwards.
  m_map.Build(std::move(settings));
  m_built = true;
}

void NavMapComponent::OnCreate() {
  // Map() may have been called before creation, in which case the finished map is kept.
  if (!m_built) Rebuild();
}

void TweenPathComponent::OnCreate() {
  if (waypoints.empty()) {
    Engine::Log::Error("TweenPathComponent on \"" + Owner().Name() + "\" has no waypoints");
    return;
  }
  m_tween = speedBased ? Engine::Tweens::PathAtSpeed(GetTransform(), waypoints, duration)
                       : Engine::Tweens::Path(GetTransform(), waypoints, duration);
  // Paused at once, so that the object stays put until something plays the tween.
  m_tween.Pause();
}
