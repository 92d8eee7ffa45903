#pragma once
// A scene object: a named node of a scene's hierarchy with a transform and an ordered list of
// components. Scene objects are made only through Create and ended only through Destroy; the scene
// (or the parent) owns them, everything else refers to them through Ref<SceneObject>.
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace Engine {

class Scene;

class SceneObject final : public Object {
 public:
  ~SceneObject() override;

  // A new active root object in the active scene. Needs a running Player.
  static SceneObject* Create(std::string name);
  // A new active root object in `scene`.
  static SceneObject* Create(std::string name, Scene& scene);
  // The first object named `name` that is active in hierarchy, searching the loaded scenes in load
  // order and then the persistent set, each depth first.
  static SceneObject* Find(std::string_view name);
  // Destroys a scene object (with all its children and components) or a single component. The
  // object counts as destroyed at once: refs to it turn null and it gets no further frame
  // callbacks. OnDisable and OnDestroy follow and the memory is released at the end of the frame.
  static void Destroy(Object* object);

  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  int Layer() const { return m_layer; }
  void SetLayer(int layer) { m_layer = layer; }

  // The object's own flag, as last passed to SetActive.
  bool ActiveFlag() const { return m_activeFlag; }
  // Active itself and every ancestor active.
  bool IsActiveInHierarchy() const;
  void SetActive(bool active);

  Scene& OwnerScene() const { return *m_scene; }
  // Moves the whole hierarchy this object belongs to (its root and everything below) into the
  // persistent set, which single scene loads leave alone.
  void MarkPersistent();
  bool IsPersistent() const;

  Transform& GetTransform() { return m_transform; }
  const Transform& GetTransform() const { return m_transform; }

  SceneObject* Parent() const { return m_parent; }
  // Moves this object under `parent` (nullptr: to the root of its scene). With `keepWorld` the
  // object stays where it is in the world and its local placement is recomputed; otherwise its local
  // placement is kept and it moves with the new parent. An object joins its new parent's scene.
  // Parenting to a destroyed object or to itself or a descendant is refused with an error.
  void SetParent(SceneObject* parent, bool keepWorld = true);
  std::vector<SceneObject*> Children() const;
  size_t ChildCount() const { return m_children.size(); }
  SceneObject* Child(size_t index) const { return m_children.at(index).get(); }
  // The descendant at `path` ("a/b" walks down by child names), inactive ones included; null when
  // there is none. An empty path names this object.
  SceneObject* FindDescendant(std::string_view path);

  // Constructs a component of type T on this object. Its OnCreate and OnEnable run before this
  // returns, unless a CreationBatch is open (then they run when it closes). Returns nullptr on a
  // destroyed object.
  template <class T, class... A>
    requires std::derived_from<T, Component>
  T* AddComponent(A&&... args) {
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<A>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> component);

  // The first component of type T (or derived from it) that is not destroyed.
  template <class T>
  T* GetComponent() const {
    for (const auto& component : m_components) {
      if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->IsDestroyed()) return typed;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : m_components) {
      if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->IsDestroyed()) found.push_back(typed);
    }
    return found;
  }
  std::vector<Component*> Components() const { return GetComponents<Component>(); }
  // Calls `visit(T&)` for each component of type T (or derived from it) that is not destroyed, in
  // order and without allocating, for systems that reach components every step. Components that
  // `visit` adds are visited too.
  template <class T, class F>
  void ForEachComponent(F&& visit) const {
    for (size_t i = 0; i < m_components.size(); ++i) {
      Component* component = m_components[i].get();
      if (auto* typed = dynamic_cast<T*>(component); typed && !component->IsDestroyed()) visit(*typed);
    }
  }

 private:
  friend struct Internal::Lifecycle;

  SceneObject(std::string name, Scene& scene);
  std::vector<std::unique_ptr<SceneObject>>& Siblings();
  void MoveToScene(Scene& scene);

  std::string m_name;
  int m_layer = 0;
  bool m_activeFlag = true;
  Scene* m_scene;
  SceneObject* m_parent = nullptr;
  Transform m_transform{*this};
  std::vector<std::unique_ptr<Component>> m_components;
  std::vector<std::unique_ptr<SceneObject>> m_children;
};

// While at least one batch is open, components added anywhere wait with their OnCreate and OnEnable;
// when the outermost batch closes they receive them in the order they were added. This lets a
// whole object tree (a scene document, a copied template) be built, with every field set, before
// any of its components runs, so that a component's OnCreate can already see its siblings.
class CreationBatch {
 public:
  CreationBatch();
  ~CreationBatch();
  CreationBatch(const CreationBatch&) = delete;
  CreationBatch& operator=(const CreationBatch&) = delete;
};

}  // namespace Engine
