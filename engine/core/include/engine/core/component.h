#pragma once
// A component: behaviour attached to a scene object, driven by the player through frame callbacks.
//
// Callback order for one component:
//   OnCreate      once, when it is added (or, if its object is inactive then, when the object
//                 first becomes active in hierarchy); runs whether or not the component is enabled
//   OnEnable      each time it becomes enabled on an object that is active in hierarchy
//   OnFirstFrame  once, in the first frame it is enabled, before its first OnUpdate
//   OnPhysicsStep at the fixed physics rate, from the frame after its OnFirstFrame
//   OnUpdate, OnLateUpdate   every frame
//   OnDisable     each time it stops being enabled and active
//   OnDestroy     once, when its destruction is carried out at the end of the frame
//   OnApplicationQuit        when the player quits
// Apart from OnCreate and the destruction pair, callbacks reach only enabled components of objects
// that are active in hierarchy, and no callback reaches a component after it has been destroyed
// except OnDisable and OnDestroy.
//
// Most components use few of the per-frame callbacks (a renderer none). The player keeps a list per
// callback and visits only the components whose type overrides it: the default of a per-frame
// callback marks the component when the player first calls it, and the player then drops it from
// that callback's list. An override must therefore not call the default it replaces.
#include <cstdint>

#include "engine/core/object.h"

namespace Engine {

class SceneObject;
class Transform;

class Component : public Object {
 public:
  // The object this component is attached to; valid from OnCreate on (not in the constructor).
  SceneObject& Owner() const { return *m_owner; }
  Transform& GetTransform() const;

  bool IsEnabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in hierarchy, and not destroyed: the state in which it runs.
  bool IsEnabledInHierarchy() const;

 protected:
  Component() = default;

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnFirstFrame() {}
  virtual void OnUpdate() { m_unusedCallbacks |= kUnusedUpdate; }
  virtual void OnLateUpdate() { m_unusedCallbacks |= kUnusedLateUpdate; }
  virtual void OnPhysicsStep() { m_unusedCallbacks |= kUnusedPhysicsStep; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}

 private:
  friend class SceneObject;
  friend struct Internal::Lifecycle;

  SceneObject* m_owner = nullptr;
  bool m_enabled = true;
  // Where the component stands in its callback sequence (see the table above).
  bool m_held = false;  // added inside a CreationBatch that has not closed yet
  bool m_created = false;
  bool m_live = false;  // OnEnable delivered, OnDisable not yet
  bool m_firstFrameDone = false;
  bool m_destroyDelivered = false;

  // The per-frame callbacks whose default has run: the type does not override them.
  static constexpr uint8_t kUnusedUpdate = 1;
  static constexpr uint8_t kUnusedLateUpdate = 2;
  static constexpr uint8_t kUnusedPhysicsStep = 4;
  uint8_t m_unusedCallbacks = 0;
};

}  // namespace Engine
