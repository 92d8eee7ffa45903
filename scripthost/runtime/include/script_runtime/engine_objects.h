#pragma once
// Engine objects as scripts see them. A script holds a scene object, a component or an asset as an
// instance of an SDK class derived from Engine.Object (Engine.SceneObject, Engine.Text, ...) whose
// only state is the engine object's id. Every bound member resolves that id first, so a script that
// keeps an object past its destruction sees it as destroyed (`obj == null`) and, if it uses it
// anyway, gets a script exception instead of touching freed memory.
//
// The same engine object comes back as the same script object for as long as a script holds on to
// it (the shell keeps a weak handle per object and domain); a fresh one after that compares equal,
// since equality is the id's.
//
// Binding a member:
//
//   void SetName(uint64_t id, MonoString* name) {
//     if (auto* object = EngineObjects::Resolve<Engine::SceneObject>(id)) object->SetName(...);
//   }                                   // on a destroyed object Resolve has raised the exception
//
//   MonoObject* Find(MonoString* name) { return EngineObjects::ToScript(Engine::SceneObject::Find(...)); }
//
// Everything here runs on the main thread, inside internal calls of the loaded domain.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/core/object.h"
#include "script_runtime/managed.h"

namespace Veltra::Scripting::EngineObjects {

// How a registered engine class is recognised: is `object` one of it (or of a class derived from it)?
using InstanceTest = bool (*)(const Engine::Object& object);

// Makes engine objects of the C++ class T (and of classes derived from it that have no registration
// of their own) appear to scripts as instances of `scriptClass`, a full SDK class name derived from
// Engine.Object. Register once per process, before the first load, a base class before the classes
// derived from it; registering a class again replaces its script class.
void Register(std::type_index type, std::string_view scriptClass, InstanceTest isInstance);
template <class T>
void Register(std::string_view scriptClass) {
  static_assert(std::is_base_of_v<Engine::Object, T>, "only engine objects have script objects");
  Register(typeid(T), scriptClass, [](const Engine::Object& object) { return dynamic_cast<const T*>(&object) != nullptr; });
}

// The id a script object carries for `object` (0 for null).
[[nodiscard]] uint64_t IdOf(const Engine::Object* object) noexcept;

// The script object for `object` in the loaded domain; null for null and for a destroyed object.
// An object whose class has no registration appears as the nearest registered base class.
[[nodiscard]] MonoObject* ToScript(Engine::Object* object) noexcept;

// A script array whose element type is the script type `systemType` (a System.Type), holding the
// script objects of `objects` in order; null with a script exception raised for a null type.
[[nodiscard]] MonoArray* ToScriptArray(std::span<Engine::Object* const> objects, MonoObject* systemType) noexcept;

// The live engine object behind a script object's id, or null once it is destroyed.
[[nodiscard]] Engine::Object* Find(uint64_t id) noexcept;

// The engine object of class T behind `id`. When it is destroyed (or no T) this raises a script
// exception naming the class and returns null: return at once.
template <class T>
[[nodiscard]] T* Resolve(uint64_t id) noexcept;

// Raises the script exception for a use of the destroyed (or wrong) object `id` where a `type` was
// expected.
void RaiseNotUsable(uint64_t id, const std::type_info& type) noexcept;

// The registered engine class that the script type `systemType` (a System.Type naming an SDK class)
// stands for, as its instance test; null when the type is no registered engine class.
[[nodiscard]] InstanceTest TestForScriptType(MonoObject* systemType) noexcept;
// The same registered engine class as its C++ type; nothing when the type is no registered class.
[[nodiscard]] std::optional<std::type_index> EngineTypeForScriptType(MonoObject* systemType) noexcept;

// Live entries of the loaded domain's identity table (for tests and leak checks).
[[nodiscard]] size_t TrackedCount() noexcept;

template <class T>
T* Resolve(uint64_t id) noexcept {
  Engine::Object* object = Find(id);
  // A script object is made only for engine objects of its class, so the test fails only for an id
  // a script forged through reflection; for a final class it is a type compare, not a cast.
  if constexpr (std::is_final_v<T>) {
    if (object && typeid(*object) == typeid(T)) return static_cast<T*>(object);
  } else {
    if (auto* typed = dynamic_cast<T*>(object)) return typed;
  }
  RaiseNotUsable(id, typeid(T));
  return nullptr;
}

}  // namespace Veltra::Scripting::EngineObjects
