#pragma once
// Object trees as documents describe them, and the code that turns one into live scene objects.
// Scene documents hold a list of these trees; object templates reuse the same records and builder.
//
//   { "name": "Main", "active": true, "layer": 0,
//     "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "Veltra.Main", "fields": { "ReleaseTest": false } } ],
//     "children": [ ... ] }
//
// Only "name" is required; "rotation" holds Euler angles in degrees.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace Engine {

class Scene;
class SceneObject;

struct ComponentRecord {
  std::string type;
  nlohmann::json fields = nlohmann::json::object();
};

struct ObjectRecord {
  std::string name;
  bool active = true;
  int layer = 0;
  Vector3 position;
  Vector3 rotation;
  Vector3 scale{1, 1, 1};
  std::vector<ComponentRecord> components;
  std::vector<ObjectRecord> children;
};

// Reads an object record and its children. `where` names the value in error messages
// (e.g. "objects[2]"); a value of the wrong shape throws std::runtime_error saying where.
ObjectRecord ParseObjectRecord(const nlohmann::json& value, const std::string& where);

// Creates the tree of `record` in `scene`, as a root or under `parent`, with every component's
// fields set before any component of the tree gets OnCreate. Problems that leave the rest of the
// tree usable (an unknown component type, a field value of the wrong type) are logged as errors
// that start with `source` and name the object; the component or field is skipped.
SceneObject* BuildObjectTree(const ObjectRecord& record, Scene& scene, SceneObject* parent, std::string_view source);

}  // namespace Engine
