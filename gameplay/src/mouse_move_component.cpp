/*
 * Turns a held pointer into drag movement, and keeps a camera trailing an object. The physics step
 * reads the pointer and then blocks, begins, continues or ends a drag. The wanted position goes
 * out through onMove, so moving the target is left to that handler. distanceVector, the pointer's
 * offset from the target, carries over between the steps of a drag. The camera part runs in late
 * update, where it fits the view size first and then eases toward the target plus an offset.
 */
#include "gameplay/mouse_move_component.h"

#include <algorithm>

#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/event_router.h"
#include "engine/ui/events.h"

namespace {

// The pointer that drives movement: the first touch on a touch screen, else the mouse.
struct PrimaryPointer {
  bool held = false;
  Engine::Vector2 position;
  int pointerId = Engine::kMousePointerId;
};

PrimaryPointer ReadPrimaryPointer() {
  if (Engine::Input::TouchCount() > 0) {
    const Engine::Touch touch = Engine::Input::GetTouch(0);
    // A touch that has just ended is still reported, with held false, so the release is seen under
    // the finger's own id instead of falling through to the mouse.
    const bool lifted = touch.phase == Engine::TouchPhase::Ended || touch.phase == Engine::TouchPhase::Cancelled;
    return {!lifted, touch.position, touch.fingerId};
  }
  return {Engine::Input::GetMouseButton(Engine::MouseButton::Left), Engine::Input::MousePosition(), Engine::kMousePointerId};
}

// A screen point at depth 0 in world units.
Engine::Vector3 ScreenToWorld(const Engine::Camera& camera, Engine::Vector2 screenPoint) {
  return camera.ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
}

}  // namespace

void MouseMoveComponent::Initialize(Engine::SceneObject* target) {
  moveTarget = target;
  mCamera = Engine::Camera::Primary();
  Engine::Camera* camera = mCamera.Get();
  // Target and camera are replaced on every call, but the corners are measured once. They are
  // stored relative to the camera, so they still fit after it moves: a left edge at x = -3 seen
  // from a camera at x = 2 gives -5.
  if (isInitialize || !camera) return;
  const Engine::Vector3 cameraPosition = camera->GetTransform().Position();
  const auto width = static_cast<float>(Engine::Screen::Width());
  const auto height = static_cast<float>(Engine::Screen::Height());
  bottonLeft = ScreenToWorld(*camera, {0, 0}) - cameraPosition;
  topRight = ScreenToWorld(*camera, {width, height}) - cameraPosition;
  isInitialize = true;
}

void MouseMoveComponent::SetDistanceVector() {
  Engine::Camera* camera = mCamera.Get();
  Engine::SceneObject* target = moveTarget.Get();
  if (!camera || !target) return;
  distanceVector = PointerWorldPosition(*camera) - target->GetTransform().Position();
}

void MouseMoveComponent::ResetMainCamera() { mCamera = Engine::Camera::Primary(); }

Engine::Vector2 MouseMoveComponent::getMousePosition() const { return ReadPrimaryPointer().position; }

Engine::Vector3 MouseMoveComponent::PointerWorldPosition(const Engine::Camera& camera) const {
  return ScreenToWorld(camera, getMousePosition());
}

void MouseMoveComponent::OnPhysicsStep() {
  const PrimaryPointer pointer = ReadPrimaryPointer();
  // A release frees the next press from the UI whether or not there is anything to move.
  if (!pointer.held) m_pressBlockedByUi = false;
  Engine::Camera* camera = mCamera.Get();
  if (!moveTarget || !camera) {
    isDrag = false;
    return;
  }
  if (!pointer.held) {
    EndDrag();
    return;
  }
  if (isDrag) {
    ContinueDrag(*camera);
    return;
  }
  // This test is reached only while no drag runs, so a drag may pass over the UI. A press that
  // starts on the UI stays blocked until release, even if it slides off.
  if (m_pressBlockedByUi || Engine::EventRouter::IsPointerOverUI(pointer.pointerId)) {
    m_pressBlockedByUi = true;
    return;
  }
  BeginDrag();
}

void MouseMoveComponent::BeginDrag() {
  isDrag = true;
  time = 0;
  if (onDragState) onDragState(true);
  // Taken after the handler ran: it may have moved or dropped the target or the camera.
  Engine::SceneObject* target = moveTarget.Get();
  Engine::Camera* camera = mCamera.Get();
  if (!target || !camera) return;
  targetLastPos = target->GetTransform().Position();
  // Keeps the grab point: with the pointer at x = 5 and the target at 3 the offset is 2, so a
  // pointer at 6 later asks for 4.
  distanceVector = PointerWorldPosition(*camera) - targetLastPos;
}

void MouseMoveComponent::ContinueDrag(Engine::Camera& camera) {
  currMousePos = PointerWorldPosition(camera);
  const float step = Engine::Time::FixedDeltaTime();
  if (onMove) onMove(currMousePos - distanceVector, step);
  time += step;
  if (time < kReanchorSeconds) return;
  time = 0;
  // Measures the offset again from where the target really is. If the onMove handler held it back,
  // the gap built up so far is dropped.
  SetDistanceVector();
}

void MouseMoveComponent::EndDrag() {
  if (!isDrag) return;
  // Cleared before the handler runs, so a handler that calls back in finds the drag already over.
  isDrag = false;
  if (onDragState) onDragState(false);
}

void CameraFollowComponent::OnCreate() {
  movePosition = Position;
  Camera = Owner().GetComponent<Engine::Camera>();
}

void CameraFollowComponent::FitToScreen() const {
  Engine::Camera* camera = Camera.Get();
  if (!camera) return;
  const float aspect = static_cast<float>(Engine::Screen::Width()) / static_cast<float>(Engine::Screen::Height());
  // Keeps the visible width constant: at half the reference aspect the size doubles.
  camera->SetOrthographicSize(kReferenceSize / (aspect / kReferenceAspect));
}

void CameraFollowComponent::OnLateUpdate() {
  FitToScreen();
  Engine::SceneObject* followed = target.Get();
  if (!followed || !IsFollow) return;
  movePosition = followed->GetTransform().Position() + Position;
  Engine::Transform& own = GetTransform();
  // The clamp stops a long frame from overshooting: 0.5 s with a smooth of 4 gives 2, cut to 1,
  // which lands on movePosition.
  const float factor = std::clamp(Engine::Time::DeltaTime() * smooth, 0.0f, 1.0f);
  own.SetPosition(Engine::Vector3::Lerp(own.Position(), movePosition, factor));
}

void CameraFollowComponent::Immediately() {
  Engine::SceneObject* followed = target.Get();
  if (!followed) return;
  // Skips the easing. Only z is taken afresh here; x and y are those last stored in movePosition.
  movePosition.z = followed->GetTransform().Position().z + Position.z;
  GetTransform().SetPosition(movePosition);
}
