#pragma once
// The world of one player run: every scene, the components in creation order, and the lifecycle
// rules that decide which callback a component gets next. Lifecycle is the one place allowed to
// touch the private state of objects, components, scene objects and scenes.
#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace Engine::Internal {

struct World {
  std::vector<std::unique_ptr<Scene>> loaded;
  // Scenes replaced by a single load, kept until their destroyed objects have been released.
  std::vector<std::unique_ptr<Scene>> unloading;
  std::unique_ptr<Scene> persistent;
  Scene* active = nullptr;

  // Every attached component in creation order, including destroyed ones not yet released.
  // Raw pointers stay valid through a frame because memory is released only between phases.
  std::vector<Component*> components;
  // The same, each without the components known not to override its callback (see component.h).
  std::vector<Component*> updates;
  std::vector<Component*> lateUpdates;
  std::vector<Component*> physicsSteps;
  std::vector<Component*> waitingFirstFrame;
  std::vector<Object*> pendingRelease;

  int openBatches = 0;
  std::vector<Component*> held;

  // SyncTree's snapshots, one per nesting level (a callback may switch objects itself), kept
  // between calls so that switching objects on and off (pools, screens) allocates nothing once
  // they have their size. A deque, so that a deeper level never moves a shallower one's list.
  std::deque<std::vector<Component*>> syncSnapshots;
  size_t syncDepth = 0;
};

struct Lifecycle {
  using Callback = void (Component::*)();

  // Throws std::logic_error when no player is running.
  static World& TheWorld();
  static void StartWorld();
  // Destroys and releases every object (with OnDisable and OnDestroy), then drops the world.
  static void EndWorld();

  // Brings a component's callbacks in line with its state: OnCreate once its object is active,
  // OnEnable or OnDisable when "enabled and active in hierarchy" changed.
  static void Sync(Component& component);
  // Sync for every component of `root` and its descendants.
  static void SyncTree(SceneObject& root);
  static void Attach(SceneObject& owner, std::unique_ptr<Component> component);
  static void Destroy(Object& object);
  static void OpenBatch();
  static void CloseBatch();

  // Frame phases, in the order the player runs them.
  static void RunPhysicsStep();
  static void RunFirstFrames();
  static void RunUpdates();
  static void RunLateUpdates();
  static void ReleaseDestroyed();
  static void RunApplicationQuit();

  static Scene& CreateScene(std::string name);
  static SceneObject* Find(const std::vector<std::unique_ptr<SceneObject>>& nodes, std::string_view name);

 private:
  // Inline, so that a pass with a known callback calls the virtual directly.
  static void Invoke(Component& component, Callback callback) {
    // A failing callback is reported and the frame goes on, as it would for any other component.
    try {
      (component.*callback)();
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  }
  // A template on the callback, so that each pass calls its virtual directly: these passes visit
  // every running component several times a frame.
  template <Callback callback, uint8_t unusedFlag>
  static void RunEveryFrameCallback(std::vector<Component*>& visited);
  static bool IsRunning(const Component& component);
  static void DeliverEndCallbacks(Object& object);
  static bool IsCoveredByDestroyedParent(Object& object);
  static void Free(Object& object);
  static void CollectComponents(SceneObject& root, std::vector<Component*>& out);
  static void MarkTree(SceneObject& root);
};

}  // namespace Engine::Internal
