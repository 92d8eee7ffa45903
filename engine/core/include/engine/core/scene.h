#pragma once
// Scenes and the scene manager. A scene owns its root objects. The player keeps a list of loaded
// scenes, one of them active (where SceneObject::Create puts new objects), plus the persistent set:
// a scene of its own for objects that survive single scene loads.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_object.h"

namespace Engine {

enum class SceneLoadMode {
  Single,    // every non-persistent object of the loaded scenes is destroyed first
  Additive,  // the new scene joins the loaded ones; the active scene stays active
};

class Scene {
 public:
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& Name() const { return m_name; }
  // False once a single load has replaced the scene; its objects are then destroyed and the scene
  // itself is released with them at the end of the frame.
  bool IsLoaded() const { return m_loaded; }
  bool IsPersistentSet() const { return m_persistentSet; }
  std::vector<SceneObject*> RootObjects() const;
  // The roots one by one, without a list, for systems that walk the scene every frame; unlike
  // RootObjects these include roots destroyed in this frame, until they are released.
  size_t RootCount() const { return m_roots.size(); }
  SceneObject* Root(size_t index) const { return m_roots.at(index).get(); }

 private:
  friend class SceneManager;
  friend class SceneObject;
  friend struct Internal::Lifecycle;

  Scene(std::string name, bool persistentSet) : m_name(std::move(name)), m_persistentSet(persistentSet) {}

  std::string m_name;
  bool m_loaded = true;
  bool m_persistentSet;
  std::vector<std::unique_ptr<SceneObject>> m_roots;
};

class SceneManager {
 public:
  // Fills a newly loaded scene with its objects.
  using Builder = std::function<void(Scene&)>;

  static Scene& ActiveScene();
  // Makes a loaded scene the active one; the persistent set can not be active.
  static void SetActiveScene(Scene& scene);
  // The loaded scenes in load order, without the persistent set.
  static std::vector<Scene*> LoadedScenes();
  // The same one by one, without making a list.
  static size_t LoadedSceneCount();
  static Scene& LoadedScene(size_t index);
  static Scene& PersistentScene();

  // Loads a new scene named `name` and lets `build` create its objects inside a CreationBatch,
  // so every component of the scene gets OnCreate only after the whole scene exists. In single
  // mode the new scene becomes the active one.
  static Scene& LoadScene(std::string name, SceneLoadMode mode, const Builder& build);

  // See SceneObject::Find.
  static SceneObject* FindSceneObject(std::string_view name);

 private:
  friend struct Internal::Lifecycle;
};

}  // namespace Engine
