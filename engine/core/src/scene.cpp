/*
 * Keeps track of which scenes are loaded and which one receives new objects, working on the world
 * state that Lifecycle owns. A single load marks the old scenes' objects destroyed and parks those
 * scenes in the unloading list, where they stay until ReleaseDestroyed has freed their roots.
 * Calls need a running player, because TheWorld throws without one.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/log.h"
#include "world_private.h"

namespace Engine {

using Internal::Lifecycle;

Scene::~Scene() = default;

std::vector<SceneObject*> Scene::RootObjects() const {
  std::vector<SceneObject*> roots;
  for (const auto& root : m_roots) {
    // A destroyed root stays in m_roots until the release between phases, so it has to be filtered
    // out here.
    if (!root->IsDestroyed()) roots.push_back(root.get());
  }
  return roots;
}

Scene& SceneManager::ActiveScene() { return *Lifecycle::TheWorld().active; }

void SceneManager::SetActiveScene(Scene& scene) {
  if (scene.IsPersistentSet() || !scene.IsLoaded()) {
    Log::Error("SetActiveScene: \"" + scene.Name() + "\" is not a loaded scene");
    return;
  }
  Lifecycle::TheWorld().active = &scene;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
  std::vector<Scene*> scenes;
  for (const auto& scene : Lifecycle::TheWorld().loaded) scenes.push_back(scene.get());
  return scenes;
}

size_t SceneManager::LoadedSceneCount() { return Lifecycle::TheWorld().loaded.size(); }

Scene& SceneManager::LoadedScene(size_t index) { return *Lifecycle::TheWorld().loaded.at(index); }

Scene& SceneManager::PersistentScene() { return *Lifecycle::TheWorld().persistent; }

Scene& SceneManager::LoadScene(std::string name, SceneLoadMode mode, const Builder& build) {
  Internal::World& world = Lifecycle::TheWorld();
  if (mode == SceneLoadMode::Single) {
    for (auto& scene : world.loaded) {
      for (auto& root : scene->m_roots) SceneObject::Destroy(root.get());
      scene->m_loaded = false;
      world.unloading.push_back(std::move(scene));
    }
    world.loaded.clear();
  }
  Scene& scene = Lifecycle::CreateScene(std::move(name));
  // Set before build runs, so that objects the builder creates without naming a scene land in this
  // one.
  if (mode == SceneLoadMode::Single) world.active = &scene;
  // Holds back component callbacks until build has finished; OnCreate then sees the complete
  // scene.
  CreationBatch batch;
  if (build) build(scene);
  return scene;
}

SceneObject* SceneManager::FindSceneObject(std::string_view name) {
  Internal::World& world = Lifecycle::TheWorld();
  for (const auto& scene : world.loaded) {
    if (SceneObject* found = Lifecycle::Find(scene->m_roots, name)) return found;
  }
  return Lifecycle::Find(world.persistent->m_roots, name);
}

}  // namespace Engine
