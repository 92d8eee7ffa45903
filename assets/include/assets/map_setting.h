#pragma once
// Paths of a map's data asset and terrain template, by map type and level. Type 1 keeps its levels
// in "FB", type 2 in "Activity"; other types in no folder.
#include <cstdint>
#include <string>

namespace Veltra {

class MapSetting {
 public:
  // "<folder>/Level<level>".
  static std::string GetMapSettingName(int32_t type, int32_t level);
  // The data asset's path below the bundle resource folder.
  static std::string GetMapDataAssetBundle(int32_t type, int32_t level);
  // The same asset's path in the project.
  static std::string GetMapDataAsset(int32_t type, int32_t level);
  // The project path of a terrain's object template.
  static std::string GetMapTerrainAsset(const std::string& terrainName);
};

}  // namespace Veltra
