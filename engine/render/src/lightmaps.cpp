/*
 * Holds one lightmap list and one mode for the whole process; setting either leaves the other as
 * it was.
 */
#include "engine/render/lightmaps.h"

#include <utility>

namespace Engine {
namespace {

struct LightmapSettings {
  std::vector<LightmapData> entries;
  LightmapsMode mode = LightmapsMode::NonDirectional;
};

LightmapSettings& Settings() {
  // Built on the first call, so it is ready even for callers running during static initialisation.
  static LightmapSettings settings;
  return settings;
}

}  // namespace

const std::vector<LightmapData>& Lightmaps::Entries() { return Settings().entries; }

void Lightmaps::SetEntries(std::vector<LightmapData> entries) { Settings().entries = std::move(entries); }

LightmapsMode Lightmaps::Mode() { return Settings().mode; }

void Lightmaps::SetMode(LightmapsMode mode) { Settings().mode = mode; }

}  // namespace Engine
