// [SECTION] World lifetime
// [SECTION] Component state and callbacks
// [SECTION] Frame phases
// [SECTION] Destruction and release
#include <algorithm>
#include <cstddef>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/core/log.h"
#include "world_private.h"

namespace Engine::Internal {
namespace {

std::optional<World>& CurrentWorld() {
  static std::optional<World> world;
  return world;
}

// Teardown passes before objects that keep creating others from OnDestroy are dropped silently.
constexpr int kMaxTeardownPasses = 8;

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] World lifetime

World& Lifecycle::TheWorld() {
  auto& world = CurrentWorld();
  if (!world) throw std::logic_error("no Player is running: create an Engine::Player first");
  return *world;
}

void Lifecycle::StartWorld() {
  World& world = CurrentWorld().emplace();
  world.persistent.reset(new Scene("Persistent", true));
  world.loaded.emplace_back(new Scene("Untitled", false));
  world.active = world.loaded.back().get();
}

void Lifecycle::EndWorld() {
  World& world = TheWorld();
  for (int pass = 0; pass < kMaxTeardownPasses; ++pass) {
    std::vector<SceneObject*> roots;
    auto collect = [&roots](const std::unique_ptr<Scene>& scene) {
      for (auto& root : scene->m_roots) roots.push_back(root.get());
    };
    std::ranges::for_each(world.loaded, collect);
    std::ranges::for_each(world.unloading, collect);
    collect(world.persistent);
    if (roots.empty()) break;
    for (SceneObject* root : roots) SceneObject::Destroy(root);
    ReleaseDestroyed();
  }
  CurrentWorld().reset();
}

Scene& Lifecycle::CreateScene(std::string name) {
  World& world = TheWorld();
  world.loaded.emplace_back(new Scene(std::move(name), false));
  return *world.loaded.back();
}

SceneObject* Lifecycle::Find(const std::vector<std::unique_ptr<SceneObject>>& nodes, std::string_view name) {
  for (const auto& node : nodes) {
    // An inactive object makes its whole subtree inactive in hierarchy: nothing below can match.
    if (node->IsDestroyed() || !node->m_activeFlag) continue;
    if (node->m_name == name) return node.get();
    if (SceneObject* found = Find(node->m_children, name)) return found;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Component state and callbacks

void Lifecycle::Sync(Component& component) {
  if (component.m_held || component.IsDestroyed()) return;
  const SceneObject& owner = *component.m_owner;
  if (!component.m_created) {
    if (!owner.IsActiveInHierarchy()) return;
    component.m_created = true;
    Invoke(component, &Component::OnCreate);
  }
  const bool shouldRun = !component.IsDestroyed() && component.m_enabled && owner.IsActiveInHierarchy();
  if (shouldRun == component.m_live) return;
  component.m_live = shouldRun;
  Invoke(component, shouldRun ? &Component::OnEnable : &Component::OnDisable);
}

void Lifecycle::CollectComponents(SceneObject& root, std::vector<Component*>& out) {
  for (auto& component : root.m_components) out.push_back(component.get());
  for (auto& child : root.m_children) CollectComponents(*child, out);
}

void Lifecycle::SyncTree(SceneObject& root) {
  // Callbacks may rearrange the hierarchy, so walk a snapshot; components added meanwhile
  // synchronise themselves when they are attached.
  World& world = TheWorld();
  if (world.syncDepth == world.syncSnapshots.size()) world.syncSnapshots.emplace_back();
  std::vector<Component*>& components = world.syncSnapshots[world.syncDepth];
  components.clear();
  CollectComponents(root, components);
  struct Level {
    size_t& depth;
    ~Level() { --depth; }
  } level{++world.syncDepth};
  for (Component* component : components) Sync(*component);
}

void Lifecycle::Attach(SceneObject& owner, std::unique_ptr<Component> component) {
  World& world = TheWorld();
  Component& attached = *component;
  attached.m_owner = &owner;
  owner.m_components.push_back(std::move(component));
  world.components.push_back(&attached);
  world.updates.push_back(&attached);
  world.lateUpdates.push_back(&attached);
  world.physicsSteps.push_back(&attached);
  world.waitingFirstFrame.push_back(&attached);
  if (world.openBatches > 0) {
    attached.m_held = true;
    world.held.push_back(&attached);
    return;
  }
  Sync(attached);
}

void Lifecycle::OpenBatch() { ++TheWorld().openBatches; }

void Lifecycle::CloseBatch() {
  World& world = TheWorld();
  if (--world.openBatches > 0) return;
  // Release the whole batch before the first callback, so that a component touching a sibling from
  // its OnCreate finds that sibling ready to receive callbacks too.
  const std::vector<Component*> held = std::exchange(world.held, {});
  for (Component* component : held) component->m_held = false;
  for (Component* component : held) Sync(*component);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Frame phases

bool Lifecycle::IsRunning(const Component& component) {
  return !component.IsDestroyed() && component.m_live && component.m_firstFrameDone;
}

template <Lifecycle::Callback callback, uint8_t unusedFlag>
void Lifecycle::RunEveryFrameCallback(std::vector<Component*>& visited) {
  // Components added during the phase wait for the next frame. Index access, because adding a
  // component may reallocate the list. Components whose call reached the default are dropped as
  // the walk goes, keeping the order of the rest.
  const size_t count = visited.size();
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    Component* component = visited[i];
    if (IsRunning(*component)) {
      Invoke(*component, callback);
      if ((component->m_unusedCallbacks & unusedFlag) != 0) continue;
    }
    visited[kept++] = component;
  }
  visited.erase(visited.begin() + static_cast<std::ptrdiff_t>(kept), visited.begin() + static_cast<std::ptrdiff_t>(count));
}

void Lifecycle::RunPhysicsStep() {
  RunEveryFrameCallback<&Component::OnPhysicsStep, Component::kUnusedPhysicsStep>(TheWorld().physicsSteps);
}
void Lifecycle::RunUpdates() { RunEveryFrameCallback<&Component::OnUpdate, Component::kUnusedUpdate>(TheWorld().updates); }
void Lifecycle::RunLateUpdates() {
  RunEveryFrameCallback<&Component::OnLateUpdate, Component::kUnusedLateUpdate>(TheWorld().lateUpdates);
}

void Lifecycle::RunFirstFrames() {
  World& world = TheWorld();
  // Repeat until a pass runs nobody: components that a first-frame callback adds or enables get
  // their own first frame in this same frame.
  for (bool ranAny = true; ranAny;) {
    ranAny = false;
    std::vector<Component*> waiting = std::exchange(world.waitingFirstFrame, {});
    std::vector<Component*> stillWaiting;
    for (Component* component : waiting) {
      if (component->IsDestroyed()) continue;
      if (!component->m_live) {
        stillWaiting.push_back(component);
        continue;
      }
      component->m_firstFrameDone = true;
      ranAny = true;
      Invoke(*component, &Component::OnFirstFrame);
    }
    world.waitingFirstFrame.insert(world.waitingFirstFrame.begin(), stillWaiting.begin(), stillWaiting.end());
  }
}

void Lifecycle::RunApplicationQuit() {
  World& world = TheWorld();
  const size_t count = world.components.size();
  for (size_t i = 0; i < count; ++i) {
    Component& component = *world.components[i];
    if (!component.IsDestroyed() && component.m_live) Invoke(component, &Component::OnApplicationQuit);
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Destruction and release

void Lifecycle::MarkTree(SceneObject& root) {
  root.m_destroyed = true;
  for (auto& component : root.m_components) component->m_destroyed = true;
  for (auto& child : root.m_children) MarkTree(*child);
}

void Lifecycle::Destroy(Object& object) {
  if (auto* sceneObject = dynamic_cast<SceneObject*>(&object)) {
    MarkTree(*sceneObject);
  } else {
    object.m_destroyed = true;
  }
  TheWorld().pendingRelease.push_back(&object);
}

void Lifecycle::DeliverEndCallbacks(Object& object) {
  std::vector<Component*> components;
  if (auto* sceneObject = dynamic_cast<SceneObject*>(&object)) {
    CollectComponents(*sceneObject, components);
  } else {
    components.push_back(static_cast<Component*>(&object));
  }
  // Every component of the tree is disabled before the first one hears OnDestroy.
  for (Component* component : components) {
    if (!component->m_live) continue;
    component->m_live = false;
    Invoke(*component, &Component::OnDisable);
  }
  for (Component* component : components) {
    if (!component->m_created || component->m_destroyDelivered) continue;
    component->m_destroyDelivered = true;
    Invoke(*component, &Component::OnDestroy);
  }
}

// A destroyed object whose parent (or owner) is destroyed too goes when that parent goes.
bool Lifecycle::IsCoveredByDestroyedParent(Object& object) {
  if (auto* sceneObject = dynamic_cast<SceneObject*>(&object)) {
    return sceneObject->m_parent && sceneObject->m_parent->IsDestroyed();
  }
  return static_cast<Component&>(object).m_owner->IsDestroyed();
}

void Lifecycle::Free(Object& object) {
  if (auto* sceneObject = dynamic_cast<SceneObject*>(&object)) {
    std::erase_if(sceneObject->Siblings(), [sceneObject](const auto& node) { return node.get() == sceneObject; });
    return;
  }
  auto& owned = static_cast<Component&>(object).m_owner->m_components;
  std::erase_if(owned, [&object](const auto& component) { return component.get() == &object; });
}

void Lifecycle::ReleaseDestroyed() {
  World& world = TheWorld();
  // OnDestroy may destroy more objects; they are released in a further round of the same call.
  while (!world.pendingRelease.empty()) {
    const std::vector<Object*> batch = std::exchange(world.pendingRelease, {});
    for (Object* object : batch) DeliverEndCallbacks(*object);

    std::vector<Object*> toFree;
    for (Object* object : batch) {
      if (!IsCoveredByDestroyedParent(*object)) toFree.push_back(object);
    }
    const auto destroyed = [](const Component* c) { return c->IsDestroyed(); };
    for (auto* list : {&world.components, &world.updates, &world.lateUpdates, &world.physicsSteps}) std::erase_if(*list, destroyed);
    std::erase_if(world.waitingFirstFrame, destroyed);
    std::erase_if(world.held, destroyed);
    for (Object* object : toFree) Free(*object);
  }
  std::erase_if(world.unloading, [](const auto& scene) { return scene->m_roots.empty(); });
}

}  // namespace Engine::Internal
