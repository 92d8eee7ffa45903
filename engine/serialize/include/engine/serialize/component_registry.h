#pragma once
// The registry of component types that documents may name: for each type name (such as
// "Veltra.Main") a factory and the fields a document may set, by name.
//
//   ComponentRegistry::Register<Main>("Veltra.Main")
//       .Field("ReleaseTest", &Main::ReleaseTest)
//       .Field("Speed", &Main::Speed);
//
// Besides values (and arrays of values) a field may refer to another object of the same object
// tree: a Ref<SceneObject> or Ref<SomeComponent> field (or an array of them) is written as the
// path of that object below the tree's root ("" the root itself, "Body/Eye" down by child names;
// null for none). For a component type the reference goes to the first such component on that
// object. References are set once the whole tree exists, before any of its components gets
// OnCreate. Fields of other shapes (records nesting references, say) register a reader of their
// own with Custom.
//
// The registered fields are also what a copy of a live object tree (Instantiate, object_clone.h)
// carries over: each field is copied by value, and references to objects of the copied tree are
// turned to the copies (see ObjectRemap).
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <map>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/serialize/json_values.h"

namespace Engine {

// The references of one object tree that wait for the tree to be complete.
class ObjectLinks {
 public:
  // Makes `slot` refer to the object at `path` below the tree's root (or to the first U on it)
  // when Resolve runs; `slot` must stay where it is until then. False when `path` is neither a
  // string nor null; null clears the slot.
  template <class U>
    requires std::derived_from<U, Object>
  bool Link(const nlohmann::json& path, Ref<U>& slot) {
    if (path.is_null()) {
      slot = Ref<U>();
      return true;
    }
    return LinkWith(path, [&slot](SceneObject& target) {
      if constexpr (std::same_as<U, SceneObject>) {
        slot = &target;
      } else {
        slot = target.GetComponent<U>();
      }
      return static_cast<bool>(slot);
    });
  }
  template <class U>
  bool Link(const nlohmann::json& paths, std::vector<Ref<U>>& slots) {
    if (!paths.is_array()) return false;
    slots.assign(paths.size(), Ref<U>());
    for (size_t i = 0; i < paths.size(); ++i) {
      if (!Link(paths[i], slots[i])) return false;
    }
    return true;
  }

  // Calls `assign` with the object at `path` below the tree's root when Resolve runs, for a
  // reference whose kind the document names beside it; `assign` answers whether that object has
  // what the reference needs. False when `path` is neither a string nor null; null links nothing.
  bool LinkWith(const nlohmann::json& path, std::function<bool(SceneObject&)> assign) {
    if (path.is_null()) return true;
    if (!path.is_string()) return false;
    m_pending.push_back({path.get<std::string>(), std::move(assign)});
    return true;
  }

  // Sets every waiting reference from the objects below `root`. A path that names no object, or
  // an object without the wanted component, leaves its slot null and is returned as a problem.
  std::vector<std::string> Resolve(SceneObject& root);

 private:
  struct Pending {
    std::string path;
    std::function<bool(SceneObject&)> assign;
  };
  std::vector<Pending> m_pending;
};

// The objects of a copied tree with their copies, for turning references to the copies.
class ObjectRemap {
 public:
  // `copy` stands for `original` (a scene object or a component); null: it was not copied.
  void Add(const Object& original, Object* copy) { m_copies[original.Object::Id()] = copy; }

  // A reference into the copied tree turns to the copy (null when that object was not copied);
  // one to anything outside it stays as it is.
  template <class U>
  void Update(Ref<U>& ref) const {
    const auto found = m_copies.find(ref.Id());
    if (found != m_copies.end()) ref = dynamic_cast<U*>(found->second);
  }
  template <class U>
  void Update(std::vector<Ref<U>>& refs) const {
    for (Ref<U>& ref : refs) Update(ref);
  }

 private:
  std::map<ObjectId, Object*> m_copies;
};

template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {};
template <class U>
struct IsRef<std::vector<Ref<U>>> : std::true_type {};

// A field that refers to objects of its tree: a Ref or an array of Refs.
template <class F>
concept ReferenceField = IsRef<F>::value;

class ComponentType {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  ComponentType(std::string name, std::type_index type, Factory factory)
      : m_name(std::move(name)), m_type(type), m_factory(std::move(factory)) {}

  const std::string& Name() const { return m_name; }
  // The C++ type registered under the name.
  std::type_index Type() const { return m_type; }
  // A new component with its default field values, not attached to any object yet.
  std::unique_ptr<Component> Create() const { return m_factory(); }

  // Reads a field's JSON value into the component, collecting its references in the links.
  using FieldReader = std::function<bool(Component&, const nlohmann::json&, ObjectLinks&)>;

  // Sets the fields that `fields` (a JSON object) names on `component`, which must have been made
  // by this type. Names this type does not know are ignored; fields the object leaves out keep
  // their values. Returns one message per value of the wrong JSON type; such a field is unchanged.
  // References wait in `links`; without links a field that holds references is a problem.
  std::vector<std::string> ApplyFields(Component& component, const nlohmann::json& fields, ObjectLinks* links = nullptr) const;
  // Copies every registered field of `from` into `to`, both made by this type, turning references
  // through `remap`.
  void CopyFields(const Component& from, Component& to, const ObjectRemap& remap) const;

  // Copies a field: by value, then its references (if any) turned through the remap.
  using FieldCopier = std::function<void(const Component&, Component&, const ObjectRemap&)>;

  template <class T, JsonValueType F>
  void AddField(std::string name, F T::*member) {
    auto assign = [member](Component& component, const nlohmann::json& value) {
      return ReadJsonValue(value, static_cast<T&>(component).*member);
    };
    m_fields.push_back({std::move(name), std::move(assign), JsonTypeDescription<F>(), nullptr, ValueCopier<T>(member)});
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
    m_fields.push_back({std::move(name), std::move(assign), JsonTypeDescription<int>(), nullptr, ValueCopier<T>(member)});
  }
  template <class T, class F>
    requires std::same_as<F, std::vector<typename F::value_type>> && JsonValueType<typename F::value_type>
  void AddField(std::string name, F T::*member) {
    auto assign = [member](Component& component, const nlohmann::json& value) {
      return ReadJsonValue(value, static_cast<T&>(component).*member);
    };
    m_fields.push_back({std::move(name), std::move(assign), "an array", nullptr, ValueCopier<T>(member)});
  }
  template <class T, ReferenceField F>
  void AddField(std::string name, F T::*member) {
    auto link = [member](Component& component, const nlohmann::json& value, ObjectLinks& links) {
      return links.Link(value, static_cast<T&>(component).*member);
    };
    auto copy = [member](const Component& from, Component& to, const ObjectRemap& remap) {
      F& field = static_cast<T&>(to).*member;
      field = static_cast<const T&>(from).*member;
      remap.Update(field);
    };
    m_fields.push_back({std::move(name), nullptr, "an object path, null or an array of them", std::move(link), std::move(copy)});
  }
  void AddCustomField(std::string name, std::string_view expected, FieldReader reader, FieldCopier copy) {
    m_fields.push_back({std::move(name), nullptr, expected, std::move(reader), std::move(copy)});
  }

 private:
  template <class T, class F>
  static FieldCopier ValueCopier(F T::*member) {
    return [member](const Component& from, Component& to, const ObjectRemap&) {
      static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
    };
  }

  struct Field {
    std::string name;
    std::function<bool(Component&, const nlohmann::json&)> assign;  // a field without references
    std::string_view expected;
    FieldReader read = nullptr;  // a field that may hold references
    FieldCopier copy;
  };

  std::string m_name;
  std::type_index m_type;
  Factory m_factory;
  std::vector<Field> m_fields;
};

// Returned by Register to declare the type's fields one by one.
template <class T>
class ComponentRegistration {
 public:
  explicit ComponentRegistration(ComponentType& type) : m_type(type) {}

  template <class F>
    requires JsonValueType<F> || std::is_enum_v<F> || ReferenceField<F> ||
             (std::same_as<F, std::vector<typename F::value_type>> && JsonValueType<typename F::value_type>)
  ComponentRegistration& Field(std::string name, F T::*member) {
    m_type.AddField(std::move(name), member);
    return *this;
  }
  // A field held in `member` and read by `reader`, for shapes the built-in kinds do not cover;
  // `expected` says what its value must look like in messages. A copy of the component copies the
  // member by value; a member that holds references needs the form with `remapReferences`.
  template <class F>
  ComponentRegistration& Custom(std::string name, F T::*member, std::string_view expected,
                                std::function<bool(T&, const nlohmann::json&, ObjectLinks&)> reader) {
    return Custom(std::move(name), member, expected, std::move(reader), [](F&, const ObjectRemap&) {});
  }
  // As above, for a member holding references: `remapReferences` passes each of them, in the
  // copy, to the remap's Update.
  template <class F>
  ComponentRegistration& Custom(std::string name, F T::*member, std::string_view expected,
                                std::function<bool(T&, const nlohmann::json&, ObjectLinks&)> reader,
                                std::type_identity_t<std::function<void(F&, const ObjectRemap&)>> remapReferences) {
    m_type.AddCustomField(
        std::move(name), expected,
        [reader = std::move(reader)](Component& component, const nlohmann::json& value, ObjectLinks& links) {
          return reader(static_cast<T&>(component), value, links);
        },
        [member, remapReferences = std::move(remapReferences)](const Component& from, Component& to, const ObjectRemap& remap) {
          F& field = static_cast<T&>(to).*member;
          field = static_cast<const T&>(from).*member;
          remapReferences(field, remap);
        });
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
    ComponentType& type = Add(ComponentType(std::move(typeName), typeid(T), [] { return std::make_unique<T>(); }));
    return ComponentRegistration<T>(type);
  }

  // The registered type, or nullptr.
  static const ComponentType* Find(std::string_view typeName);
  // The type registered for `component`'s own class (not a base of it), or nullptr.
  static const ComponentType* FindFor(const Component& component);
  // The type registered for the class `type` itself, or nullptr.
  static const ComponentType* FindFor(std::type_index type);

 private:
  static ComponentType& Add(ComponentType type);
};

}  // namespace Engine
