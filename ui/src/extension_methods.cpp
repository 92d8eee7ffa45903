/*
 * Helpers for scene objects that show and hide by scale, reset transforms and assign layers
 * through a subtree.
 */
#include "ui/extension_methods.h"

#include "vector_compare_private.h"

namespace ExtensionMethods {

// Hiding sets the scale to zero and leaves the object active; even an inactive object is activated
// first.
void SetVisible(Engine::SceneObject& obj, bool isVisible) {
  if (!obj.ActiveFlag()) obj.SetActive(true);
  const float scale = isVisible ? 1.0f : 0.0f;
  obj.GetTransform().SetLocalScale({scale, scale, scale});
}

// Only scale counts, not the active flag.
bool IsVisible(const Engine::SceneObject& obj) {
  return !Veltra::Internal::Approximately(obj.GetTransform().LocalScale(), {});
}

void ResetTransformation(Engine::Transform& trans) {
  trans.SetPosition({});
  trans.SetLocalRotation(Engine::Quaternion::Identity());
  trans.SetLocalScale({1, 1, 1});
}

void SetLayer(Engine::SceneObject& obj, int layer, bool isAllchild) {
  obj.SetLayer(layer);
  if (!isAllchild) return;
  for (Engine::SceneObject* child : obj.Children()) SetLayer(*child, layer, true);
}

}  // namespace ExtensionMethods
