#pragma once
// A scene as a JSON document: { "name": "Start", "objects": [ <object tree>, ... ] }, with the
// object trees described in object_tree.h.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/serialize/object_tree.h"

namespace Engine {

struct SceneDocument {
  std::string name;
  std::vector<ObjectRecord> objects;
  // Where the document came from, to start error messages with.
  std::string source;

  // Throws std::runtime_error naming the file when it can not be read, is not JSON or does not
  // have the shape of a scene document.
  static SceneDocument LoadFile(const std::filesystem::path& path);
  static SceneDocument Parse(std::string_view text, std::string source);

  // Loads the document as a new scene named after it (see SceneManager::LoadScene).
  Scene& Load(SceneLoadMode mode) const;
};

}  // namespace Engine
