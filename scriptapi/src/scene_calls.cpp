// Scene objects, transforms and components for scripts (sdk/EngineObject.cs, SceneObject.cs,
// Transform.cs, Component.cs). A transform's id is its scene object's.
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "api_area.h"
#include "engine/assets/asset.h"
#include "engine/assets/asset_types.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/serialize/component_registry.h"
#include "engine/serialize/object_clone.h"
#include "engine/ui/rect_transform.h"
#include "script_runtime/engine_objects.h"
#include "script_runtime/interop.h"
#include "scripthost/script_math_types.h"

namespace Veltra::ScriptApi {
namespace {

namespace Interop = Scripting::Interop;
namespace EngineObjects = Scripting::EngineObjects;
using Engine::Component;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vector3;
using Engine::Quaternion;

// Used by the calls that need a live scene object. On null the exception is already raised, so
// callers just return a filler value and raise nothing more.
SceneObject* ObjectOf(uint64_t id) { return EngineObjects::Resolve<SceneObject>(id); }

// The transform behind a script Transform; null once the scene object is destroyed (raised).
Transform* TransformOf(uint64_t id) {
  SceneObject* object = ObjectOf(id);
  // The pointer refers to the transform the scene object hands out by reference, so use it within
  // the call and don't store it.
  return object ? &object->GetTransform() : nullptr;
}

MonoObject* Script(Engine::Object* object) { return EngineObjects::ToScript(object); }

// Find and not Resolve: here a missing object is an answer, not an error.
bool IsAlive(uint64_t id) { return EngineObjects::Find(id) != nullptr; }
// Assets go at once, scene objects and components at the end of the frame.
void DestroyObject(uint64_t id) {
  // An id without a live object gives null, which fails both the cast and the else branch, so
  // destroying something already gone does nothing.
  Engine::Object* object = EngineObjects::Find(id);
  if (auto* asset = dynamic_cast<Engine::Asset*>(object)) {
    Engine::Asset::Destroy(asset);
  } else if (object) {
    SceneObject::Destroy(object);
  }
}

MonoObject* CreateObject(MonoString* name) { return Script(SceneObject::Create(Interop::ToUtf8(name))); }
MonoObject* FindActive(MonoString* name) { return Script(SceneObject::Find(Interop::ToUtf8(name))); }

// Clones a live scene object. A parent id of 0 means no parent, while any other id must resolve.
// That is checked before the clone is made, so a destroyed parent leaves no stray copy in the
// scene.
MonoObject* InstantiateObject(uint64_t original, uint64_t parent) {
  SceneObject* source = ObjectOf(original);
  if (!source) return nullptr;
  SceneObject* under = nullptr;
  if (parent != 0 && !(under = ObjectOf(parent))) return nullptr;
  return Script(Engine::Instantiate(*source, under));
}

// The same parent rule as InstantiateObject, but the source is a template asset, so its id
// resolves to another type.
MonoObject* InstantiateTemplate(uint64_t original, uint64_t parent) {
  const auto* source = EngineObjects::Resolve<Engine::ObjectTemplate>(original);
  if (!source) return nullptr;
  SceneObject* under = nullptr;
  if (parent != 0 && !(under = ObjectOf(parent))) return nullptr;
  // A template whose components refuse their fields throws.
  return Interop::Guarded<MonoObject*>(nullptr, [&] { return Script(source->Instantiate(under)); });
}

// The null returned for a destroyed object only accompanies the raised exception; it doesn't mean
// an object without a name.
MonoString* GetName(uint64_t id) {
  SceneObject* object = ObjectOf(id);
  return object ? Interop::ToManaged(object->Name()) : nullptr;
}
void SetName(uint64_t id, MonoString* name) {
  if (SceneObject* object = ObjectOf(id)) object->SetName(Interop::ToUtf8(name));
}
// The 0 for a destroyed object is a filler beside the exception, not a layer to act on.
int32_t GetLayer(uint64_t id) {
  SceneObject* object = ObjectOf(id);
  return object ? object->Layer() : 0;
}
void SetLayer(uint64_t id, int32_t layer) {
  if (SceneObject* object = ObjectOf(id)) object->SetLayer(layer);
}
// Reads the object's own flag, the one SetActiveFlag writes; GetActiveInHierarchy asks the
// separate question of whether it is active in its hierarchy.
bool GetActiveSelf(uint64_t id) {
  SceneObject* object = ObjectOf(id);
  return object && object->ActiveFlag();
}
bool GetActiveInHierarchy(uint64_t id) {
  SceneObject* object = ObjectOf(id);
  return object && object->IsActiveInHierarchy();
}
void SetActiveFlag(uint64_t id, bool active) {
  if (SceneObject* object = ObjectOf(id)) object->SetActive(active);
}

// The engine's test for the script component type `type`; raises for a type that is none.
EngineObjects::InstanceTest ComponentTest(MonoObject* type) {
  EngineObjects::InstanceTest test = EngineObjects::TestForScriptType(type);
  if (!test) Interop::RaiseException("System.ArgumentException", "the type is not an engine component type");
  return test;
}

// Goes from the script type to the engine type, then to its registry entry, whose Create makes the
// component that the object takes on.
MonoObject* AddComponentOfType(uint64_t id, MonoObject* type) {
  SceneObject* object = ObjectOf(id);
  if (!object) return nullptr;
  const std::optional<std::type_index> engineType = EngineObjects::EngineTypeForScriptType(type);
  const Engine::ComponentType* made = engineType ? Engine::ComponentRegistry::FindFor(*engineType) : nullptr;
  // Two failures meet here: a script type with no engine type, and an engine type the registry has
  // no entry for. Both raise the same exception before anything is created or added.
  if (!made) {
    Interop::RaiseException("System.ArgumentException", "the type is no component the engine can add by itself");
    return nullptr;
  }
  return Script(object->AddComponent(made->Create()));
}

// Returns the first match in the order ForEachComponent visits them.
MonoObject* GetComponentOfType(uint64_t id, MonoObject* type) {
  SceneObject* object = ObjectOf(id);
  // A null test stands for either failure, a destroyed object or a wrong type, so the one check
  // below also protects the use of object.
  EngineObjects::InstanceTest test = object ? ComponentTest(type) : nullptr;
  if (!test) return nullptr;
  Component* found = nullptr;
  object->ForEachComponent<Component>([&](Component& component) {
    // The callback has no way to stop the walk, so !found keeps the first match: if the second and
    // third components both pass, the second is returned and the third isn't even tested.
    if (!found && test(component)) found = &component;
  });
  return Script(found);
}

// Null comes back only from the failure check, with an exception raised; when nothing matches, an
// empty list still goes to ToScriptArray. The requested type is passed along with the matches.
MonoArray* GetComponentsOfType(uint64_t id, MonoObject* type) {
  SceneObject* object = ObjectOf(id);
  EngineObjects::InstanceTest test = object ? ComponentTest(type) : nullptr;
  if (!test) return nullptr;
  std::vector<Engine::Object*> found;
  object->ForEachComponent<Component>([&](Component& component) {
    if (test(component)) found.push_back(&component);
  });
  return EngineObjects::ToScriptArray(found, type);
}

// Depth-first search: the object's own components come first, then each child's whole branch in
// index order. If a grandchild under child 0 and child 1 itself both match, the grandchild is
// returned.
Component* FindInChildren(SceneObject& object, EngineObjects::InstanceTest test, bool includeInactive) {
  // This also applies to the object the search starts from: without includeInactive, an inactive
  // start gives null, and an inactive child is dropped with its whole branch.
  if (!includeInactive && !object.IsActiveInHierarchy()) return nullptr;
  Component* found = nullptr;
  object.ForEachComponent<Component>([&](Component& component) {
    if (!found && test(component)) found = &component;
  });
  // The !found condition ends the loop at the first hit, so later siblings are not searched. The
  // recursion goes as deep as the object tree.
  for (size_t i = 0; !found && i < object.ChildCount(); ++i) found = FindInChildren(*object.Child(i), test, includeInactive);
  return found;
}

MonoObject* GetComponentInChildrenOfType(uint64_t id, MonoObject* type, bool includeInactive) {
  SceneObject* object = ObjectOf(id);
  EngineObjects::InstanceTest test = object ? ComponentTest(type) : nullptr;
  return test ? Script(FindInChildren(*object, test, includeInactive)) : nullptr;
}

// Transform values: a getter leaves the default value when the object is gone (the exception is
// raised by then).
template <class T, T (Transform::*Read)() const>
void Get(uint64_t id, T* value) {
  // The value goes out through the pointer, and the getter is a template argument, so one body
  // serves the position, rotation and scale bindings in the table.
  if (Transform* transform = TransformOf(id)) *value = (transform->*Read)();
}
// Write must match exactly: a Transform setter that takes const T& instead of T would not fit this
// parameter and the binding would not compile.
template <class T, void (Transform::*Write)(T)>
void Set(uint64_t id, const T* value) {
  if (Transform* transform = TransformOf(id)) (transform->*Write)(*value);
}

// Like the getters above, this leaves the output unwritten when the scene object is gone.
void LocalToWorldPoint(uint64_t id, const Vector3* local, Vector3* world) {
  if (Transform* transform = TransformOf(id)) *world = transform->LocalToWorld(*local);
}
void WorldToLocalPoint(uint64_t id, const Vector3* world, Vector3* local) {
  if (Transform* transform = TransformOf(id)) *local = transform->WorldToLocal(*world);
}

MonoObject* GetParent(uint64_t id) {
  SceneObject* object = ObjectOf(id);
  return object ? Script(object->Parent()) : nullptr;
}
// Parent 0 passes null as the new parent. A parent that is given but destroyed returns early, so
// the object stays where it was instead of losing its parent.
void SetParentOf(uint64_t id, uint64_t parent, bool keepWorld) {
  SceneObject* object = ObjectOf(id);
  if (!object) return;
  SceneObject* under = nullptr;
  if (parent != 0 && !(under = ObjectOf(parent))) return;
  // A UI object's rect is laid out anew in its new parent (and kept on screen with keepWorld).
  if (auto* rect = object->GetComponent<Engine::RectTransform>()) {
    // The rect's own SetParent has to do the move for UI objects; calling the scene object's
    // directly would skip the rect's handling.
    rect->SetParent(under, keepWorld);
  } else {
    object->SetParent(under, keepWorld);
  }
}
int32_t GetChildCount(uint64_t id) {
  SceneObject* object = ObjectOf(id);
  return object ? static_cast<int32_t>(object->ChildCount()) : 0;
}
MonoObject* GetChildAt(uint64_t id, int32_t index) {
  SceneObject* object = ObjectOf(id);
  if (!object) return nullptr;
  // Valid indices run from 0 to ChildCount() - 1: with three children, index 3 raises "child 3 of
  // 3". The negative test comes before the cast, which would turn -1 into a huge unsigned number.
  if (index < 0 || static_cast<size_t>(index) >= object->ChildCount()) {
    Interop::RaiseException("System.ArgumentOutOfRangeException",
                            "child " + std::to_string(index) + " of " + std::to_string(object->ChildCount()));
    return nullptr;
  }
  return Script(object->Child(static_cast<size_t>(index)));
}
MonoObject* FindDescendant(uint64_t id, MonoString* path) {
  SceneObject* object = ObjectOf(id);
  return object ? Script(object->FindDescendant(Interop::ToUtf8(path))) : nullptr;
}

// A component is resolved by its own id, unlike a transform, so a scene object's id doesn't belong
// here.
Component* ComponentOf(uint64_t id) { return EngineObjects::Resolve<Component>(id); }
MonoObject* GetOwner(uint64_t id) {
  Component* component = ComponentOf(id);
  return component ? Script(&component->Owner()) : nullptr;
}
bool GetEnabled(uint64_t id) {
  Component* component = ComponentOf(id);
  // False also accompanies the exception for a destroyed component, so by itself it doesn't prove
  // that the component is disabled.
  return component && component->IsEnabled();
}
void SetEnabled(uint64_t id, bool enabled) {
  if (Component* component = ComponentOf(id)) component->SetEnabled(enabled);
}

using Scripting::Bind;
// Each entry pairs a function with the class and method name scripts call it by, so renaming
// either side means changing the string. World scale has a getter but no setter entry; scripts set
// the local scale.
const Scripting::InternalCall kCalls[] = {
    Bind<&IsAlive>("Engine.Object::IsAlive"),
    Bind<&DestroyObject>("Engine.Object::DestroyObject"),
    Bind<&CreateObject>("Engine.SceneObject::CreateObject"),
    Bind<&FindActive>("Engine.SceneObject::FindActive"),
    Bind<&InstantiateObject>("Engine.SceneObject::InstantiateObject"),
    Bind<&InstantiateTemplate>("Engine.SceneObject::InstantiateTemplate"),
    Bind<&GetName>("Engine.SceneObject::GetName"),
    Bind<&SetName>("Engine.SceneObject::SetName"),
    Bind<&GetLayer>("Engine.SceneObject::GetLayer"),
    Bind<&SetLayer>("Engine.SceneObject::SetLayer"),
    Bind<&GetActiveSelf>("Engine.SceneObject::GetActiveSelf"),
    Bind<&GetActiveInHierarchy>("Engine.SceneObject::GetActiveInHierarchy"),
    Bind<&SetActiveFlag>("Engine.SceneObject::SetActiveFlag"),
    Bind<&AddComponentOfType>("Engine.SceneObject::AddComponentOfType"),
    Bind<&GetComponentOfType>("Engine.SceneObject::GetComponentOfType"),
    Bind<&GetComponentsOfType>("Engine.SceneObject::GetComponentsOfType"),
    Bind<&GetComponentInChildrenOfType>("Engine.SceneObject::GetComponentInChildrenOfType"),
    Bind<&Get<Vector3, &Transform::Position>>("Engine.Transform::GetPosition"),
    Bind<&Set<Vector3, &Transform::SetPosition>>("Engine.Transform::SetPosition"),
    Bind<&Get<Vector3, &Transform::LocalPosition>>("Engine.Transform::GetLocalPosition"),
    Bind<&Set<Vector3, &Transform::SetLocalPosition>>("Engine.Transform::SetLocalPosition"),
    Bind<&Get<Quaternion, &Transform::Rotation>>("Engine.Transform::GetRotation"),
    Bind<&Set<Quaternion, &Transform::SetRotation>>("Engine.Transform::SetRotation"),
    Bind<&Get<Quaternion, &Transform::LocalRotation>>("Engine.Transform::GetLocalRotation"),
    Bind<&Set<Quaternion, &Transform::SetLocalRotation>>("Engine.Transform::SetLocalRotation"),
    Bind<&Get<Vector3, &Transform::LocalScale>>("Engine.Transform::GetLocalScale"),
    Bind<&Set<Vector3, &Transform::SetLocalScale>>("Engine.Transform::SetLocalScale"),
    Bind<&Get<Vector3, &Transform::WorldScale>>("Engine.Transform::GetWorldScale"),
    Bind<&LocalToWorldPoint>("Engine.Transform::LocalToWorldPoint"),
    Bind<&WorldToLocalPoint>("Engine.Transform::WorldToLocalPoint"),
    Bind<&GetParent>("Engine.Transform::GetParent"),
    Bind<&SetParentOf>("Engine.Transform::SetParentOf"),
    Bind<&GetChildCount>("Engine.Transform::GetChildCount"),
    Bind<&GetChildAt>("Engine.Transform::GetChildAt"),
    Bind<&FindDescendant>("Engine.Transform::FindDescendant"),
    Bind<&GetOwner>("Engine.Component::GetOwner"),
    Bind<&GetEnabled>("Engine.Component::GetEnabled"),
    Bind<&SetEnabled>("Engine.Component::SetEnabled"),
};

// Ties the engine classes to their script names. Transform has no entry, as its calls resolve the
// scene object instead.
void RegisterClasses() {
  EngineObjects::Register<SceneObject>("Engine.SceneObject");
  EngineObjects::Register<Component>("Engine.Component");
}

}  // namespace

// Hands out the registration function together with the table, since these calls turn scene
// objects and components into script objects.
ApiArea SceneArea() { return {kCalls, &RegisterClasses}; }

}  // namespace Veltra::ScriptApi
