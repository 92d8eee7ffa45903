/*
 * Builds map asset paths by joining strings, each method on top of the shorter path before it;
 * whether the asset exists is not checked.
 */
#include "assets/map_setting.h"

#include "shell/app_setting.h"

namespace Veltra {
namespace {
const char* MapFolder(int32_t type) {
  switch (type) {
    case 1: return "FB";
    case 2: return "Activity";
    default: return "";
  }
}
}  // namespace

std::string MapSetting::GetMapSettingName(int32_t type, int32_t level) {
  return std::string(MapFolder(type)) + "/Level" + std::to_string(level);
}

std::string MapSetting::GetMapDataAssetBundle(int32_t type, int32_t level) {
  // Type 1 and level 3 give "Data/MapSetting/FB/Level3.asset"; GetMapDataAsset puts the resource
  // folder in front of that.
  return "Data/MapSetting/" + GetMapSettingName(type, level) + ".asset";
}

std::string MapSetting::GetMapDataAsset(int32_t type, int32_t level) {
  return std::string(AppSetting::BundleResDir) + GetMapDataAssetBundle(type, level);
}

std::string MapSetting::GetMapTerrainAsset(const std::string& terrainName) {
  return std::string(AppSetting::BundleResDir) + "Maps/" + terrainName + ".prefab";
}

}  // namespace Veltra
