/*
 * Ties component and level data classes to the names by which saved data refers to them. Each
 * component registration chains one Field call per saved member, pairing a string with a member
 * pointer.
 */
#include "terrain_registration.h"

#include "engine/assets/asset_types.h"
#include "engine/serialize/component_registry.h"
#include "gameplay/level_data.h"
#include "gameplay/navigation_components.h"
#include "gameplay/terrain_component.h"

void RegisterTerrainComponents() {
  using Engine::ComponentRegistry;
  // The quoted names belong to the data, the member pointers to the code, so a member can be
  // renamed here while its string has to stay.
  ComponentRegistry::Register<TerrainComponent>("TerrainComponent").Field("PlaySpeed", &TerrainComponent::PlaySpeed);
  ComponentRegistry::Register<NavMapComponent>("NavMapComponent")
      .Field("outerPolygon", &NavMapComponent::outerPolygon)
      .Field("obstacleMask", &NavMapComponent::obstacleMask)
      .Field("radius", &NavMapComponent::radius);
  ComponentRegistry::Register<NavObstacleComponent>("NavObstacleComponent").Field("points", &NavObstacleComponent::points);
  ComponentRegistry::Register<TweenPathComponent>("TweenPathComponent")
      .Field("waypoints", &TweenPathComponent::waypoints)
      .Field("duration", &TweenPathComponent::duration)
      .Field("speedBased", &TweenPathComponent::speedBased);
  Engine::DataAssetClasses::Register<MapLevelSetting>(MapLevelSetting::kClassName);
  Engine::DataAssetClasses::Register<MapConfigService>(MapConfigService::kClassName);
}
