#include "engine/serialize/object_clone.h"

#include <cstddef>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/serialize/component_registry.h"

namespace Engine {
namespace {

constexpr size_t kNoParent = static_cast<size_t>(-1);

// An object of the original tree and the index of its parent among those collected.
struct OriginalNode {
  SceneObject* object;
  size_t parent;
};

// The tree as it is before anything is copied, so that a copy placed inside its own original is
// not copied again.
void CollectTree(SceneObject& object, size_t parent, std::vector<OriginalNode>& nodes) {
  nodes.push_back({&object, parent});
  const size_t self = nodes.size() - 1;
  for (SceneObject* child : object.Children()) {
    if (!child->IsDestroyed()) CollectTree(*child, self, nodes);
  }
}

struct CopiedComponent {
  const Component* original;
  Component* copy;
  const ComponentType* type;
};

SceneObject* CopyObject(const SceneObject& original, Scene& scene, SceneObject* parent) {
  SceneObject* copy = SceneObject::Create(original.Name(), scene);
  if (parent) copy->SetParent(parent, false);
  // Before the components, so that those of an inactive object wait for their OnCreate.
  copy->SetActive(original.ActiveFlag());
  copy->SetLayer(original.Layer());
  const Transform& from = original.GetTransform();
  Transform& to = copy->GetTransform();
  to.SetLocalPosition(from.LocalPosition());
  to.SetLocalRotation(from.LocalRotation());
  to.SetLocalScale(from.LocalScale());
  return copy;
}

void CopyComponents(const SceneObject& original, SceneObject& copy, ObjectRemap& remap, std::vector<CopiedComponent>& copied) {
  for (Component* component : original.Components()) {
    const ComponentType* type = ComponentRegistry::FindFor(*component);
    if (!type) {
      Log::Error("Instantiate: \"" + original.Name() + "\": component class " + typeid(*component).name() +
                 " is not registered; the copy goes without it");
      remap.Add(*component, nullptr);
      continue;
    }
    Component* made = copy.AddComponent(type->Create());
    remap.Add(*component, made);
    copied.push_back({component, made, type});
  }
}

}  // namespace

SceneObject* Instantiate(SceneObject& original, SceneObject* parent) {
  if (original.IsDestroyed() || (parent && parent->IsDestroyed())) {
    Log::Error("Instantiate: \"" + original.Name() + "\" or the parent for its copy is destroyed; nothing was copied");
    return nullptr;
  }
  std::vector<OriginalNode> nodes;
  CollectTree(original, kNoParent, nodes);
  Scene& scene = parent ? parent->OwnerScene() : SceneManager::ActiveScene();

  CreationBatch batch;
  ObjectRemap remap;
  std::vector<SceneObject*> copies;
  std::vector<CopiedComponent> components;
  for (const OriginalNode& node : nodes) {
    SceneObject* copy = CopyObject(*node.object, scene, node.parent == kNoParent ? parent : copies[node.parent]);
    remap.Add(*node.object, copy);
    copies.push_back(copy);
    CopyComponents(*node.object, *copy, remap, components);
  }
  // Fields last, once every copy a reference may turn to exists.
  for (const CopiedComponent& component : components) component.type->CopyFields(*component.original, *component.copy, remap);
  copies.front()->SetName(original.Name() + " (Clone)");
  return copies.front();
}

}  // namespace Engine
