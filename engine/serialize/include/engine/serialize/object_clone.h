#pragma once
// Copies of live object trees: a scene object with its children and components, as they are now.
//
// The copy has the original's names, active flags, layers and local placements; its root is named
// after the original with " (Clone)". Each component is made anew from the component registry and
// gets the original's registered fields (component_registry.h); what a component keeps outside
// its registered fields is left to its own callbacks, as in an object built from a document.
// References held in those fields that name objects of the copied tree (the root, a descendant,
// one of their components) name the copies instead; references to anything else stay as they are.
// The whole copy is built inside a CreationBatch: its components get OnCreate (and OnEnable) after
// every field of the copy is set, in the order of the tree, depth first, an object's components
// before its children; those on an inactive object wait, as always, until it becomes active.
// Destroyed objects and components of the original are left out.
#include "engine/core/scene_object.h"

namespace Engine {

// A copy of `original` under `parent` (keeping the original's local placement), or as a root of
// the active scene when `parent` is null. Components of classes that are not registered are left
// out with an error naming them; references to them turn null. Returns null, with an error, when
// `original` or `parent` is destroyed.
SceneObject* Instantiate(SceneObject& original, SceneObject* parent = nullptr);

}  // namespace Engine
