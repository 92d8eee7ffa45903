/*
 * Stores component types by name and moves values into the components made from them. Add also
 * notes the name for the C++ class, so a type can be found either way. ApplyFields writes plain
 * document values at once and leaves references in an ObjectLinks until Resolve runs on the
 * finished tree, while CopyFields carries the same fields between two live components.
 */
#include "engine/serialize/component_registry.h"

#include <map>

namespace Engine {
namespace {

// Registrations are made once at start-up and outlive players, so the registry is never reset.
std::map<std::string, ComponentType, std::less<>>& Types() {
  // Map nodes stay in place, so references and pointers handed out remain valid while other types
  // are added.
  static std::map<std::string, ComponentType, std::less<>> types;
  return types;
}

// The name each class was last registered under.
std::map<std::type_index, std::string>& NamesByClass() {
  static std::map<std::type_index, std::string> names;
  return names;
}

}  // namespace

std::vector<std::string> ObjectLinks::Resolve(SceneObject& root) {
  std::vector<std::string> problems;
  for (Pending& pending : m_pending) {
    SceneObject* target = root.FindDescendant(pending.path);
    if (!target) {
      problems.push_back("no object at \"" + pending.path + "\" below \"" + root.Name() + "\"");
    } else if (!pending.assign(*target)) {
      problems.push_back("the object at \"" + pending.path + "\" lacks the component the reference needs");
    }
  }
  // The callbacks may hold references to component fields, so none is kept once it has run.
  m_pending.clear();
  return problems;
}

std::vector<std::string> ComponentType::ApplyFields(Component& component, const nlohmann::json& fields, ObjectLinks* links) const {
  std::vector<std::string> problems;
  // Fields are applied in the order of registration, not of the document.
  for (const Field& field : m_fields) {
    const auto value = fields.find(field.name);
    if (value == fields.end()) continue;
    if (field.read && !links) {
      problems.push_back("field \"" + field.name + "\" may refer to other objects, which only an object tree resolves");
      continue;
    }
    const bool read = field.read ? field.read(component, *value, *links) : field.assign(component, *value);
    if (!read) problems.push_back("field \"" + field.name + "\" must be " + std::string(field.expected));
  }
  return problems;
}

void ComponentType::CopyFields(const Component& from, Component& to, const ObjectRemap& remap) const {
  for (const Field& field : m_fields) field.copy(from, to, remap);
}

// typeid looks at the object behind the reference, so this gives its most derived class.
const ComponentType* ComponentRegistry::FindFor(const Component& component) { return FindFor(typeid(component)); }

const ComponentType* ComponentRegistry::FindFor(std::type_index type) {
  const auto name = NamesByClass().find(type);
  if (name == NamesByClass().end()) return nullptr;
  // The name may have been given to another class since.
  const ComponentType* registered = Find(name->second);
  // If class A and then class B register as "X", A still maps to "X" but finds B's type there, so
  // the answer for A is nullptr.
  return registered && registered->Type() == type ? registered : nullptr;
}

const ComponentType* ComponentRegistry::Find(std::string_view typeName) {
  const auto& types = Types();
  const auto found = types.find(typeName);
  return found == types.end() ? nullptr : &found->second;
}

ComponentType& ComponentRegistry::Add(ComponentType type) {
  auto& types = Types();
  NamesByClass().insert_or_assign(type.Type(), type.Name());
  // Copied first, because the next line moves from `type`.
  std::string name = type.Name();
  return types.insert_or_assign(std::move(name), std::move(type)).first->second;
}

}  // namespace Engine
