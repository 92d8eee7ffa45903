#pragma once
// The baked lightmaps in use, by texture name; a renderer's lightmap index points into this list.
// A scene that was baked stores its list and restores it when it loads. The list is process-wide:
// a new Player does not clear it, the scene it loads sets it.
#include <string>
#include <vector>

namespace Engine {

class Lightmaps {
 public:
  static const std::vector<std::string>& Textures();
  static void SetTextures(std::vector<std::string> textureNames);
};

}  // namespace Engine
