#pragma once
// Named nodes of a model, looked up by name through a dictionary built on first use.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

class ModelOutlet : public Engine::Component {
 public:
  struct ModelOutletInfo {
    std::string NodeName;
    Engine::Ref<Engine::SceneObject> transform;
  };
  using NodeMap = std::map<std::string, Engine::Ref<Engine::SceneObject>, std::less<>>;

  std::vector<ModelOutletInfo> OutletInfos;
  std::optional<NodeMap> m_dicOutletInfo;

  // Built from OutletInfos on first use. Names must be unique: a repeated name throws
  // std::invalid_argument, and the entries added before it stay as the cached dictionary.
  const NodeMap& dicOutletInfo();
  // The named node's transform, or nullptr when no entry has that name or its node is gone.
  Engine::Transform* GetNode(std::string_view name);
  // The named node's component of type T, or nullptr.
  template <class T>
  T* GetComponent(std::string_view name) {
    Engine::Transform* node = GetNode(name);
    return node ? node->Owner().GetComponent<T>() : nullptr;
  }
};
