#include "script_runtime/engine_objects.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/reflection.h>

#include "mono_support.h"
#include "script_runtime/interop.h"
#include "script_runtime/script_domain.h"

namespace Veltra::Scripting::EngineObjects {
namespace {

constexpr std::string_view kBaseClass = "Engine.Object";

struct Registration {
  std::type_index type;
  std::string scriptClass;
  InstanceTest isInstance;
};

// What one loaded domain knows: the SDK classes of the registrations, found on first use, and the
// script object made for each engine object, held weakly so scripts alone decide its lifetime.
struct DomainObjects {
  uint64_t serial = 0;
  std::vector<MonoClass*> classes;  // per registration; null until looked up
  int32_t idOffset = -1;            // of Engine.Object.id in an object
  std::unordered_map<uint64_t, uint32_t> handles;
  size_t sweepAt = 1024;
};

std::vector<Registration>& Registrations() {
  static std::vector<Registration> registrations;
  return registrations;
}

std::unordered_map<std::type_index, size_t>& RegistrationByType() {
  static std::unordered_map<std::type_index, size_t> byType;
  return byType;
}

uint64_t ToId(Engine::ObjectId id) { return static_cast<uint64_t>(id.generation) << 32 | id.index; }
Engine::ObjectId FromId(uint64_t id) { return {static_cast<uint32_t>(id), static_cast<uint32_t>(id >> 32)}; }

void FreeHandles(DomainObjects& objects) {
  for (const auto& [id, handle] : objects.handles) mono_gchandle_free(handle);
  objects.handles.clear();
}

// The state of the loaded domain, started afresh when another domain has been loaded since.
DomainObjects& Current() {
  static DomainObjects objects;
  if (objects.serial != detail::LiveDomainSerial()) {
    FreeHandles(objects);
    objects = DomainObjects();
    objects.serial = detail::LiveDomainSerial();
  }
  objects.classes.resize(Registrations().size(), nullptr);
  return objects;
}

MonoClass* SdkClass(std::string_view fullName) {
  const size_t dot = fullName.rfind('.');
  const std::string nameSpace(fullName.substr(0, dot == std::string_view::npos ? 0 : dot));
  const std::string name(fullName.substr(dot == std::string_view::npos ? 0 : dot + 1));
  MonoImage* image = detail::LiveImage();
  return image ? mono_class_from_name(image, nameSpace.c_str(), name.c_str()) : nullptr;
}

MonoClass* ClassOf(DomainObjects& objects, size_t registration) {
  MonoClass*& klass = objects.classes[registration];
  if (!klass) klass = SdkClass(Registrations()[registration].scriptClass);
  if (klass && objects.idOffset < 0) {
    MonoClassField* field = mono_class_get_field_from_name(SdkClass(kBaseClass), "id");
    objects.idOffset = static_cast<int32_t>(mono_field_get_offset(field));
  }
  return klass;
}

// The registration of the object's own class, else of the nearest registered base: registrations
// are searched from the last, and bases come before the classes derived from them.
const size_t* RegistrationOf(const Engine::Object& object) {
  const auto& byType = RegistrationByType();
  if (const auto exact = byType.find(typeid(object)); exact != byType.end()) return &exact->second;
  const auto& registrations = Registrations();
  for (size_t i = registrations.size(); i-- > 0;) {
    if (registrations[i].isInstance(object)) return &byType.at(registrations[i].type);
  }
  return nullptr;
}

// Drops entries whose script object was collected or whose engine object is gone, once the table
// has doubled since the last sweep, so it stays proportional to what scripts hold.
void SweepIfGrown(DomainObjects& objects) {
  if (objects.handles.size() < objects.sweepAt) return;
  std::erase_if(objects.handles, [](const auto& entry) {
    const bool dead = !mono_gchandle_get_target(entry.second) || !Engine::Object::Resolve(FromId(entry.first));
    if (dead) mono_gchandle_free(entry.second);
    return dead;
  });
  objects.sweepAt = std::max<size_t>(1024, objects.handles.size() * 2);
}

MonoObject* NewScriptObject(DomainObjects& objects, MonoClass* klass, uint64_t id) {
  MonoObject* script = mono_object_new(mono_domain_get(), klass);
  if (!script) return nullptr;
  // The id is a plain value field, so no write barrier is involved in setting it directly.
  *reinterpret_cast<uint64_t*>(reinterpret_cast<char*>(script) + objects.idOffset) = id;
  return script;
}

// The script class name of a C++ engine class, or its C++ name when it has no script class.
std::string ScriptClassName(const std::type_info& type) {
  const auto& byType = RegistrationByType();
  if (const auto found = byType.find(type); found != byType.end()) return Registrations()[found->second].scriptClass;
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 ? demangled : type.name();
  std::free(demangled);
  return name;
}

std::string ScriptClassName(const Engine::Object& object) {
  const size_t* registration = RegistrationOf(object);
  return registration ? Registrations()[*registration].scriptClass : ScriptClassName(typeid(object));
}

// The registration whose script class is the System.Type `systemType`; null for none.
const Registration* RegistrationForScriptType(MonoObject* systemType) {
  if (!systemType) return nullptr;
  MonoType* type = mono_reflection_type_get_type(reinterpret_cast<MonoReflectionType*>(systemType));
  const std::string name = detail::TypeName(type);
  for (const Registration& registration : Registrations()) {
    if (registration.scriptClass == name) return &registration;
  }
  return nullptr;
}

}  // namespace

void Register(std::type_index type, std::string_view scriptClass, InstanceTest isInstance) {
  auto& byType = RegistrationByType();
  auto& registrations = Registrations();
  if (const auto found = byType.find(type); found != byType.end()) {
    registrations[found->second].scriptClass = std::string(scriptClass);
    return;
  }
  byType.emplace(type, registrations.size());
  registrations.push_back({type, std::string(scriptClass), isInstance});
}

uint64_t IdOf(const Engine::Object* object) noexcept { return object ? ToId(object->Id()) : 0; }

MonoObject* ToScript(Engine::Object* object) noexcept {
  if (!object || object->IsDestroyed()) return nullptr;
  DomainObjects& objects = Current();
  const uint64_t id = ToId(object->Id());
  if (const auto found = objects.handles.find(id); found != objects.handles.end()) {
    if (MonoObject* script = mono_gchandle_get_target(found->second)) return script;
    mono_gchandle_free(found->second);
    objects.handles.erase(found);
  }
  const size_t* registration = RegistrationOf(*object);
  MonoClass* klass = registration ? ClassOf(objects, *registration) : nullptr;
  if (!klass) {
    Interop::RaiseException("System.InvalidOperationException",
                            "the shell has no script class for the engine's " + ScriptClassName(typeid(*object)));
    return nullptr;
  }
  MonoObject* script = NewScriptObject(objects, klass, id);
  if (!script) return nullptr;
  SweepIfGrown(objects);
  objects.handles.emplace(id, mono_gchandle_new_weakref(script, false));
  return script;
}

MonoArray* ToScriptArray(std::span<Engine::Object* const> objects, MonoObject* systemType) noexcept {
  if (!systemType) {
    Interop::RaiseException("System.ArgumentNullException", "the element type is null");
    return nullptr;
  }
  MonoClass* element =
      mono_class_from_mono_type(mono_reflection_type_get_type(reinterpret_cast<MonoReflectionType*>(systemType)));
  MonoArray* array = mono_array_new(mono_domain_get(), element, objects.size());
  for (size_t i = 0; i < objects.size(); ++i) mono_array_setref(array, i, ToScript(objects[i]));
  return array;
}

Engine::Object* Find(uint64_t id) noexcept { return id ? Engine::Object::Resolve(FromId(id)) : nullptr; }

void RaiseNotUsable(uint64_t id, const std::type_info& type) noexcept {
  const Engine::Object* object = Find(id);
  const std::string expected = ScriptClassName(type);
  if (!object) {
    Interop::RaiseException("System.InvalidOperationException",
                            "the " + expected + " has been destroyed, but a script still uses it; " +
                                "test it against null before using it");
  } else {
    Interop::RaiseException("System.InvalidCastException",
                            "the engine object is a " + ScriptClassName(*object) + ", not a " + expected);
  }
}

InstanceTest TestForScriptType(MonoObject* systemType) noexcept {
  const Registration* registration = RegistrationForScriptType(systemType);
  return registration ? registration->isInstance : nullptr;
}

std::optional<std::type_index> EngineTypeForScriptType(MonoObject* systemType) noexcept {
  const Registration* registration = RegistrationForScriptType(systemType);
  return registration ? std::optional(registration->type) : std::nullopt;
}

size_t TrackedCount() noexcept { return Current().handles.size(); }

}  // namespace Veltra::Scripting::EngineObjects
