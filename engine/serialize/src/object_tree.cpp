/*
 * Turns JSON object trees into records, and records into live scene objects. Parsing creates no
 * scene objects and throws at the first value of the wrong shape. Building goes depth first, each
 * parent before its children, and gathers the references of the whole tree in one ObjectLinks that
 * is resolved at the end. Unknown component types and bad field values met while building are
 * logged, and the build goes on.
 */
#include "engine/serialize/object_tree.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/serialize/component_registry.h"
#include "engine/serialize/json_values.h"

namespace Engine {
namespace {

[[noreturn]] void Fail(const std::string& where, const std::string& problem) {
  throw std::runtime_error(where + ": " + problem);
}

// A missing key leaves `out` at the default the record gave it. A key that is present must hold
// the right type, so an explicit null throws too.
template <JsonValueType T>
void ReadOptional(const nlohmann::json& object, const char* key, T& out, const std::string& where) {
  const auto value = object.find(key);
  if (value == object.end()) return;
  if (!ReadJsonValue(*value, out)) Fail(where, "\"" + std::string(key) + "\" must be " + std::string(JsonTypeDescription<T>()));
}

// The pointer leads into `object`, so it is good only while that JSON value lives unchanged;
// nullptr means the key is missing.
const nlohmann::json* OptionalArray(const nlohmann::json& object, const char* key, const std::string& where) {
  const auto value = object.find(key);
  if (value == object.end()) return nullptr;
  if (!value->is_array()) Fail(where, "\"" + std::string(key) + "\" must be an array");
  return &*value;
}

ComponentRecord ParseComponentRecord(const nlohmann::json& value, const std::string& where) {
  if (!value.is_object()) Fail(where, "a component must be a JSON object");
  ComponentRecord record;
  // Checked separately, since ReadOptional accepts a missing key.
  if (!value.contains("type")) Fail(where, "\"type\" is missing");
  ReadOptional(value, "type", record.type, where);
  if (const auto fields = value.find("fields"); fields != value.end()) {
    if (!fields->is_object()) Fail(where, "\"fields\" must be an object");
    // A copy, so the record does not depend on the parsed JSON staying alive.
    record.fields = *fields;
  }
  return record;
}

void AddRecordedComponent(SceneObject& object, const ComponentRecord& record, ObjectLinks& links, std::string_view source) {
  const std::string context = std::string(source) + ": object \"" + object.Name() + "\": ";
  const ComponentType* type = ComponentRegistry::Find(record.type);
  if (!type) {
    Log::Error(context + "unknown component type \"" + record.type + "\"; the component is skipped");
    return;
  }
  Component* component = object.AddComponent(type->Create());
  // References queued here point at members of this component, so it has to stay alive until
  // BuildObjectTree resolves the links.
  for (const std::string& problem : type->ApplyFields(*component, record.fields, &links)) {
    Log::Error(context + "component \"" + record.type + "\": " + problem + "; it keeps its default");
  }
}

SceneObject* BuildNode(const ObjectRecord& record, Scene& scene, SceneObject* parent, ObjectLinks& links, std::string_view source) {
  SceneObject* object = SceneObject::Create(record.name, scene);
  if (parent) object->SetParent(parent, false);
  // Before the components, so that those of an inactive object wait for their OnCreate.
  object->SetActive(record.active);
  object->SetLayer(record.layer);
  Transform& transform = object->GetTransform();
  transform.SetLocalPosition(record.position);
  transform.SetLocalRotation(Quaternion::Euler(record.rotation));
  transform.SetLocalScale(record.scale);
  for (const ComponentRecord& component : record.components) AddRecordedComponent(*object, component, links, source);
  // Passing on the same `links` lets a reference name an object created later, such as a sibling
  // further down the list.
  for (const ObjectRecord& child : record.children) BuildNode(child, scene, object, links, source);
  return object;
}

}  // namespace

ObjectRecord ParseObjectRecord(const nlohmann::json& value, const std::string& where) {
  if (!value.is_object()) Fail(where, "an object must be a JSON object");
  ObjectRecord record;
  if (!value.contains("name")) Fail(where, "\"name\" is missing");
  ReadOptional(value, "name", record.name, where);
  ReadOptional(value, "active", record.active, where);
  ReadOptional(value, "layer", record.layer, where);
  ReadOptional(value, "position", record.position, where);
  ReadOptional(value, "rotation", record.rotation, where);
  ReadOptional(value, "scale", record.scale, where);
  if (const nlohmann::json* components = OptionalArray(value, "components", where)) {
    for (size_t i = 0; i < components->size(); ++i) {
      // The index extends the path in messages: inside "objects[2]" the second component is
      // "objects[2].components[1]".
      record.components.push_back(ParseComponentRecord((*components)[i], where + ".components[" + std::to_string(i) + "]"));
    }
  }
  if (const nlohmann::json* children = OptionalArray(value, "children", where)) {
    for (size_t i = 0; i < children->size(); ++i) {
      // Nested children lengthen the path at each level, as in
      // "objects[2].children[0].children[1]".
      record.children.push_back(ParseObjectRecord((*children)[i], where + ".children[" + std::to_string(i) + "]"));
    }
  }
  return record;
}

SceneObject* BuildObjectTree(const ObjectRecord& record, Scene& scene, SceneObject* parent, std::string_view source) {
  // Has to live until the function returns, so that OnCreate waits for the references resolved
  // below as well as for the plain fields.
  CreationBatch batch;
  ObjectLinks links;
  SceneObject* root = BuildNode(record, scene, parent, links, source);
  // Paths start at the new root, even when the tree is placed under a `parent`.
  for (const std::string& problem : links.Resolve(*root)) {
    Log::Error(std::string(source) + ": object \"" + root->Name() + "\": " + problem + "; the reference stays empty");
  }
  return root;
}

}  // namespace Engine
