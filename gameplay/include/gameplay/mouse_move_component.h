#pragma once
// Pointer-driven movement and the camera that follows it.
//
// MouseMoveComponent turns a drag anywhere outside the UI into a wanted world position for its
// target; the game's script decides how the target really moves (after checking the point against
// the terrain, say). Its work runs at the physics step:
//   - a press that starts over the UI is no drag, and stays none until it is released, even when
//     the finger then leaves the UI;
//   - a press elsewhere raises onDragState(true) and takes the finger-to-target offset
//     (distanceVector); no onMove in that step;
//   - every later step of the drag raises onMove(finger world position - distanceVector, fixed
//     step length), and every 0.35 s of dragging the offset is taken again from where the target
//     actually is, so a target held back by walls or the screen edge does not lag ever further
//     behind the finger;
//   - the release raises onDragState(false) once; losing the target or camera ends the drag
//     silently.
// The pointer is the first touch when there is one, else the mouse with its left button.
// A handler may move or destroy the target, the camera or this object; it must not replace the
// event that is running.
//
// CameraFollowComponent sits on a camera. After every frame's updates it fits the orthographic
// size so the view is 11.8125 world units wide on any screen, and eases the camera towards its
// target plus Position by the factor deltaTime * smooth (at most 1). Neither allocates per frame.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"

class MouseMoveComponent : public Engine::Component {
 public:
  // Seconds of dragging after which the finger-to-target offset is taken again.
  static constexpr float kReanchorSeconds = 0.35f;

  std::function<void(bool)> onDragState;
  std::function<void(Engine::Vector3, float)> onMove;
  Engine::Ref<Engine::SceneObject> moveTarget;
  Engine::Vector3 distanceVector;
  bool isInitialize = false;
  Engine::Ref<Engine::Camera> mCamera;
  // World offsets from the camera to the bottom-left and top-right screen corners.
  Engine::Vector3 bottonLeft;
  Engine::Vector3 topRight;
  float time = 0;
  bool isDrag = false;
  // Written for the script's inspection only.
  Engine::Vector3 currMousePos;
  Engine::Vector3 targetLastPos;
  float moveDis = 0;

  // Takes `target` and the primary camera; the first time also the screen corners' offsets.
  void Initialize(Engine::SceneObject* target);
  // Takes the finger-to-target offset again (after the target was moved by other means).
  void SetDistanceVector();
  // Takes the current primary camera (after a camera change).
  void ResetMainCamera();
  // The pointer's screen position, in pixels.
  [[nodiscard]] Engine::Vector2 getMousePosition() const;

 protected:
  void OnPhysicsStep() override;

 private:
  void BeginDrag();
  void ContinueDrag(Engine::Camera& camera);
  void EndDrag();
  [[nodiscard]] Engine::Vector3 PointerWorldPosition(const Engine::Camera& camera) const;

  // The press that is held began over the UI; it may not become a drag until released.
  bool m_pressBlockedByUi = false;
};

class CameraFollowComponent : public Engine::Component {
 public:
  // Half the view's height on a screen of kReferenceAspect.
  static constexpr float kReferenceSize = 10.5f;
  static constexpr float kReferenceAspect = 0.5625f;

  Engine::Ref<Engine::SceneObject> target;
  // The camera's offset from the target.
  Engine::Vector3 Position;
  // Kept for templates; the follow ignores rotation.
  Engine::Vector3 Rotation;
  float smooth = 1;
  Engine::Vector3 movePosition;
  bool IsFollow = true;
  Engine::Ref<Engine::Camera> Camera;

  // Puts the camera at the follow goal at once, with the goal's depth taken from the target now.
  void Immediately();

 protected:
  void OnCreate() override;
  void OnLateUpdate() override;

 private:
  void FitToScreen() const;
};
