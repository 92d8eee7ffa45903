#pragma once
// The registry of component types that documents may name: for each type name (such as
// "Veltra.Main") a factory and the fields a document may set, by name.
//
//   ComponentRegistry::Register<Main>("Veltra.Main")
//       .Field("ReleaseTest", &Main::ReleaseTest)
//       .Field("Speed", &Main::Speed);
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/serialize/json_values.h"

namespace Engine {

class ComponentType {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  ComponentType(std::string name, Factory factory) : m_name(std::move(name)), m_factory(std::move(factory)) {}

  const std::string& Name() const { return m_name; }
  // A new component with its default field values, not attached to any object yet.
  std::unique_ptr<Component> Create() const { return m_factory(); }

  // Sets the fields that `fields` (a JSON object) names on `component`, which must have been made
  // by this type. Names this type does not know are ignored; fields the object leaves out keep
  // their values. Returns one message per value of the wrong JSON type; such a field is unchanged.
  std::vector<std::string> ApplyFields(Component& component, const nlohmann::json& fields) const;

  template <class T, JsonValueType F>
  void AddField(std::string name, F T::*member) {
    auto assign = [member](Component& component, const nlohmann::json& value) {
      return ReadJsonValue(value, static_cast<T&>(component).*member);
    };
    m_fields.push_back({std::move(name), std::move(assign), JsonTypeDescription<F>()});
  }
  // An enumeration is written in documents as its number.
  template <class T, class E>
    requires std::is_enum_v<E>
  void AddField(std::string name, E T::*member) {
    auto assign = [member](Component& component, const nlohmann::json& value) {
      int number = 0;
      if (!ReadJsonValue(value, number)) return false;
      static_cast<T&>(component).*member = static_cast<E>(number);
      return true;
    };
    m_fields.push_back({std::move(name), std::move(assign), JsonTypeDescription<int>()});
  }

 private:
  struct Field {
    std::string name;
    std::function<bool(Component&, const nlohmann::json&)> assign;
    std::string_view expected;
  };

  std::string m_name;
  Factory m_factory;
  std::vector<Field> m_fields;
};

// Returned by Register to declare the type's fields one by one.
template <class T>
class ComponentRegistration {
 public:
  explicit ComponentRegistration(ComponentType& type) : m_type(type) {}

  template <class F>
    requires JsonValueType<F> || std::is_enum_v<F>
  ComponentRegistration& Field(std::string name, F T::*member) {
    m_type.AddField(std::move(name), member);
    return *this;
  }

 private:
  ComponentType& m_type;
};

class ComponentRegistry {
 public:
  // Registers T under `typeName`, replacing an earlier registration of that name.
  template <class T>
    requires std::derived_from<T, Component> && std::default_initializable<T>
  static ComponentRegistration<T> Register(std::string typeName) {
    ComponentType& type = Add(ComponentType(std::move(typeName), [] { return std::make_unique<T>(); }));
    return ComponentRegistration<T>(type);
  }

  // The registered type, or nullptr.
  static const ComponentType* Find(std::string_view typeName);

 private:
  static ComponentType& Add(ComponentType type);
};

}  // namespace Engine
