#pragma once
// Keeps a UI element over a world object: after every frame's updates the target's position (plus
// OffSet) goes through the world camera to the screen and from there into the local space of the
// element's parent rect, which becomes the element's anchored position.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

class UIFollowTarget : public Engine::Component {
 public:
  // The followed world object; nothing moves while it is unset.
  Engine::Ref<Engine::SceneObject> Target;
  // World offset added to the target's position.
  Engine::Vector3 OffSet;
  Engine::Ref<Engine::RectTransform> owner;
  // The camera that sees the world: the primary camera when the element first runs.
  Engine::Ref<Engine::Camera> mainCamera;
  // The UI canvas's camera, for readers; the engine lays camera canvases out in screen pixels
  // like overlay ones, so the conversion into the parent rect does not go through it.
  Engine::Ref<Engine::Camera> uiCamera;
  // The last local position computed.
  Engine::Vector2 pos;

  // Takes the current primary camera again, after the scene's camera changed.
  void ResetMainCamera();

 protected:
  void OnFirstFrame() override;
  void OnLateUpdate() override;
};
