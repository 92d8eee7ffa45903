/*
 * Reads a scene from JSON text into object records, and builds live objects from those records
 * when the document is loaded. Parsing checks the outer shape itself and leaves each entry to
 * ParseObjectRecord, so a document of the wrong shape is refused before a scene is loaded.
 */
#include "engine/serialize/scene_document.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/files.h"

namespace Engine {

SceneDocument SceneDocument::LoadFile(const std::filesystem::path& path) {
  return Parse(Files::ReadAll(path), path.string());
}

SceneDocument SceneDocument::Parse(std::string_view text, std::string source) {
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& error) {
    throw std::runtime_error(source + ": not valid JSON: " + error.what());
  }
  // Throws on each call, so the iterators tested below are valid wherever they are dereferenced
  // afterwards.
  auto fail = [&source](const std::string& problem) { throw std::runtime_error(source + ": " + problem); };
  if (!root.is_object()) fail("a scene document must be a JSON object");
  const auto name = root.find("name");
  if (name == root.end() || !name->is_string()) fail("\"name\" is missing or not a string");
  const auto objects = root.find("objects");
  if (objects == root.end() || !objects->is_array()) fail("\"objects\" is missing or not an array");

  SceneDocument document;
  document.name = name->get<std::string>();
  // From here on `source` is moved from, so `fail` must not be called again; later errors take
  // their prefix from document.source.
  document.source = std::move(source);
  for (size_t i = 0; i < objects->size(); ++i) {
    try {
      document.objects.push_back(ParseObjectRecord((*objects)[i], "objects[" + std::to_string(i) + "]"));
    } catch (const std::runtime_error& error) {
      throw std::runtime_error(document.source + ": " + error.what());
    }
  }
  return document;
}

Scene& SceneDocument::Load(SceneLoadMode mode) const {
  // The callback reads the records through `this`, so the document must still exist when it runs.
  return SceneManager::LoadScene(name, mode, [this](Scene& scene) {
    for (const ObjectRecord& object : objects) BuildObjectTree(object, scene, nullptr, source);
  });
}

}  // namespace Engine
