#pragma once
// The baked lightmaps in use; a renderer's lightmap index points into this list. Each entry names
// its colour texture and, for directional lighting, its direction texture ("" for none). A scene
// that was baked stores its list and restores it when it loads. The list and the mode are
// process-wide: a new Player does not clear them, the scene it loads sets them.
#include <string>
#include <vector>

namespace Engine {

enum class LightmapsMode { NonDirectional = 0, CombinedDirectional = 1 };

struct LightmapData {
  std::string lightmapColor;
  std::string lightmapDir;

  friend bool operator==(const LightmapData&, const LightmapData&) = default;
};

class Lightmaps {
 public:
  static const std::vector<LightmapData>& Entries();
  static void SetEntries(std::vector<LightmapData> entries);
  static LightmapsMode Mode();
  static void SetMode(LightmapsMode mode);
};

}  // namespace Engine
