#pragma once
// Scenes stored in loaded bundles.
#include <memory>
#include <string>

#include "engine/core/async_operation.h"
#include "engine/core/scene.h"

namespace Engine {

class BundleScenes {
 public:
  // Loads the scene asset named `sceneName` from the first loaded bundle (in load order) that
  // holds one, replacing the open scenes or joining them, at the next asset-load point (the start
  // of a later frame, or the same point when asked from a completion raised there); the operation
  // completes then. A scene that no loaded bundle holds completes with an error logged.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string sceneName, SceneLoadMode mode);
};

}  // namespace Engine
