/*
 * Builds and rearranges the object tree: each scene owns its roots and each object its children
 * through unique_ptr, while parent and scene links are raw pointers. Changes that affect activity
 * end in Lifecycle::SyncTree, which sends the due callbacks. Destruction here merely marks and
 * queues; memory goes later, in ReleaseDestroyed, so pointers to a destroyed object last until
 * then.
 */
#include "engine/core/scene_object.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "world_private.h"

namespace Engine {
namespace {

using Internal::Lifecycle;

// Divides world scale by the parent's, leaving a component alone where the parent's is zero
// (no local scale could bring it back).
Vector3 LocalScaleFor(Vector3 world, Vector3 parentWorld, Vector3 current) {
  // With world scale 6 under parent scale 2 the local scale becomes 3; under parent scale 0 the
  // current value stays.
  auto divide = [](float w, float p, float c) { return p != 0 ? w / p : c; };
  return {divide(world.x, parentWorld.x, current.x), divide(world.y, parentWorld.y, current.y),
          divide(world.z, parentWorld.z, current.z)};
}

}  // namespace

SceneObject::SceneObject(std::string name, Scene& scene) : m_name(std::move(name)), m_scene(&scene) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name) {
  return Create(std::move(name), SceneManager::ActiveScene());
}

SceneObject* SceneObject::Create(std::string name, Scene& scene) {
  Lifecycle::TheWorld();  // fails clearly without a player
  if (!scene.IsLoaded()) throw std::logic_error("cannot create \"" + name + "\" in unloaded scene " + scene.Name());
  scene.m_roots.emplace_back(new SceneObject(std::move(name), scene));
  return scene.m_roots.back().get();
}

SceneObject* SceneObject::Find(std::string_view name) { return SceneManager::FindSceneObject(name); }

void SceneObject::Destroy(Object* object) {
  // An object already marked is skipped, so it enters the release queue once even if destroyed
  // repeatedly.
  if (!object || object->IsDestroyed()) return;
  // Assets and bundles are engine objects too, but their owners end them (Asset::Destroy,
  // AssetBundle::Unload); the end-of-frame release here knows only scene objects and components.
  if (!dynamic_cast<SceneObject*>(object) && !dynamic_cast<Component*>(object)) {
    Log::Error("SceneObject::Destroy takes scene objects and components only; this object is left alone");
    return;
  }
  Lifecycle::Destroy(*object);
}

SceneObject* SceneObject::FindDescendant(std::string_view path) {
  SceneObject* node = this;
  // Takes one path segment per round. For "a/b" the first round finds child "a" and leaves "b";
  // the second finds "b" and leaves nothing, which ends the loop. An empty path returns this
  // object, and a missing child makes node null and stops the walk.
  while (node != nullptr && !path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    SceneObject* next = nullptr;
    for (const auto& child : node->m_children)
      if (child->Name() == name) {
        next = child.get();
        break;
      }
    node = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return node;
}

bool SceneObject::IsActiveInHierarchy() const {
  for (const SceneObject* node = this; node; node = node->m_parent) {
    if (!node->m_activeFlag) return false;
  }
  return true;
}

void SceneObject::SetActive(bool active) {
  if (m_activeFlag == active) return;
  m_activeFlag = active;
  Lifecycle::SyncTree(*this);
}

bool SceneObject::IsPersistent() const { return m_scene->IsPersistentSet(); }

// Moves the whole tree, not just this object, because a child can't live in a different scene from
// its parent.
void SceneObject::MarkPersistent() {
  if (IsDestroyed()) return;
  SceneObject* root = this;
  while (root->m_parent) root = root->m_parent;
  Scene& persistent = SceneManager::PersistentScene();
  if (root->m_scene == &persistent) return;
  auto& roots = root->m_scene->m_roots;
  auto owned = std::ranges::find_if(roots, [root](const auto& node) { return node.get() == root; });
  // The move leaves a null entry in the old list, which the erase below removes. The two lists are
  // different vectors, as the check above ensures, so the push can't invalidate the iterator.
  persistent.m_roots.push_back(std::move(*owned));
  roots.erase(owned);
  root->MoveToScene(persistent);
}

// The list that owns this object. The answer follows m_parent, so it changes as soon as the parent
// does.
std::vector<std::unique_ptr<SceneObject>>& SceneObject::Siblings() {
  return m_parent ? m_parent->m_children : m_scene->m_roots;
}

void SceneObject::MoveToScene(Scene& scene) {
  m_scene = &scene;
  for (auto& child : m_children) child->MoveToScene(scene);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  if (parent == m_parent) return;
  if (IsDestroyed() || (parent && parent->IsDestroyed())) {
    Log::Error("SetParent: \"" + m_name + "\" or its new parent is destroyed; nothing changed");
    return;
  }
  // Climbs from the new parent to its root; meeting this object on the way means the link would
  // close a cycle, and later walks up the parents would never end.
  for (const SceneObject* node = parent; node; node = node->m_parent) {
    if (node == this) {
      Log::Error("SetParent: \"" + m_name + "\" can not become a child of itself or of its descendant");
      return;
    }
  }
  // Read before relinking, since these getters compute through the current parent.
  const Vector3 worldPosition = m_transform.Position();
  const Quaternion worldRotation = m_transform.Rotation();
  const Vector3 worldScale = m_transform.WorldScale();

  // Must be fetched while m_parent still names the old parent; after the assignment below,
  // Siblings returns the new list.
  auto& from = Siblings();
  auto owned = std::ranges::find_if(from, [this](const auto& node) { return node.get() == this; });
  // Takes ownership out of the list first, as erasing a filled entry would delete this object.
  std::unique_ptr<SceneObject> self = std::move(*owned);
  from.erase(owned);
  m_parent = parent;
  Siblings().push_back(std::move(self));
  // Without a parent the object becomes a root of the scene it is already in.
  if (parent && parent->m_scene != m_scene) MoveToScene(*parent->m_scene);

  if (keepWorld) {
    const Vector3 parentScale = parent ? parent->m_transform.WorldScale() : Vector3{1, 1, 1};
    m_transform.SetLocalScale(LocalScaleFor(worldScale, parentScale, m_transform.LocalScale()));
    m_transform.SetRotation(worldRotation);
    m_transform.SetPosition(worldPosition);
  }
  // The new parent may be inactive (or active where the old one was not).
  Lifecycle::SyncTree(*this);
}

std::vector<SceneObject*> SceneObject::Children() const {
  std::vector<SceneObject*> children;
  children.reserve(m_children.size());
  for (const auto& child : m_children) children.push_back(child.get());
  return children;
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  if (IsDestroyed()) {
    Log::Error("AddComponent: \"" + m_name + "\" is destroyed; the component was not added");
    return nullptr;
  }
  Component* added = component.get();
  // Outside a batch, and if the object is active, OnCreate and OnEnable run inside this call,
  // before the caller gets the pointer.
  Lifecycle::Attach(*this, std::move(component));
  return added;
}

// Batches nest by counting: components attached meanwhile are held until the outermost batch
// closes.
CreationBatch::CreationBatch() { Lifecycle::OpenBatch(); }
CreationBatch::~CreationBatch() { Lifecycle::CloseBatch(); }

}  // namespace Engine
