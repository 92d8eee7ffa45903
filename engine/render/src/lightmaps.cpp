#include "engine/render/lightmaps.h"

#include <utility>

namespace Engine {
namespace {

std::vector<std::string>& List() {
  static std::vector<std::string> textures;
  return textures;
}

}  // namespace

const std::vector<std::string>& Lightmaps::Textures() { return List(); }

void Lightmaps::SetTextures(std::vector<std::string> textureNames) { List() = std::move(textureNames); }

}  // namespace Engine
