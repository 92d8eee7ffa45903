#pragma once
// Showing, hiding and re-layering scene objects. Visibility here is carried by the local scale, not
// by activation: a hidden object stays active, so its components keep running and its tweens (a
// dialog scaling in from zero) can bring it back.
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace ExtensionMethods {

// Activates `obj` when its own flag is off, then sets its local scale to one or to zero.
void SetVisible(Engine::SceneObject& obj, bool isVisible);
// Whether `obj`'s local scale is not (approximately) zero; activation is not looked at.
bool IsVisible(const Engine::SceneObject& obj);
// World position zero, local rotation identity, local scale one.
void ResetTransformation(Engine::Transform& trans);
// Sets the layer of `obj` and, with `isAllchild`, of every descendant, depth first.
void SetLayer(Engine::SceneObject& obj, int layer, bool isAllchild = true);

}  // namespace ExtensionMethods
