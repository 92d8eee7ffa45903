/*
 * Writes one sorting order to a whole subtree of renderers, on the first frame and whenever sort()
 * is called again.
 */
#include "ui/ui_effect_sort.h"

#include "engine/core/scene_object.h"
#include "engine/render/renderers.h"
#include "engine/ui/canvas.h"

namespace {

Engine::Canvas* NearestCanvas(Engine::SceneObject* object) {
  for (; object; object = object->Parent()) {
    if (auto* canvas = object->GetComponent<Engine::Canvas>()) return canvas;
  }
  return nullptr;
}

// The object itself whatever its state, then the descendants that are active themselves.
void SetRendererOrder(Engine::SceneObject& object, int order) {
  for (Engine::Renderer* renderer : object.GetComponents<Engine::Renderer>()) renderer->SetSortingOrder(order);
  for (Engine::SceneObject* child : object.Children()) {
    if (child->ActiveFlag()) SetRendererOrder(*child, order);
  }
}

}  // namespace

void UIEffectSort::sort() {
  if (IsAutoOrder) {
    // Without a canvas above, Order keeps its current value.
    if (const Engine::Canvas* canvas = NearestCanvas(&Owner())) Order = canvas->SortingOrder() + 1;
  }
  SetRendererOrder(Owner(), Order);
}

// The automatic mode is switched off before sort(), which would otherwise replace the given order
// with the canvas's plus one.
void UIEffectSort::SetOrder(int order) {
  IsAutoOrder = false;
  Order = order;
  sort();
}
