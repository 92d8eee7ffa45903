#pragma once
// Drag on a UI element to turn a model: horizontal drags turn it about the up axis, vertical ones
// about the right axis, one degree per pixel times speed.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/events.h"

class ImageScrol : public Engine::Component, public Engine::DragTarget {
 public:
  // The model to turn; drags do nothing while it is unset.
  Engine::Ref<Engine::SceneObject> Target;
  float speed = 1;
  bool Horizontal = false;
  bool Vertical = false;

  void OnDrag(Engine::PointerEvent& event) override;
};
