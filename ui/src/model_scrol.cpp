/*
 * Turns a model by one finger, with inmod carrying the result of the touch-began test from frame
 * to frame until no finger is left.
 */
#include "ui/model_scrol.h"

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "ui/polygon_collider.h"

namespace {

// Multiplying the turn on the left applies it about the world axes, however the model is already
// rotated.
void TurnWorld(Engine::Transform& transform, Engine::Vector3 eulerDegrees) {
  transform.SetRotation(Engine::Quaternion::Euler(eulerDegrees) * transform.Rotation());
}

}  // namespace

bool ModelScrol::TouchBeganOnCollider() const {
  const auto* collider = Owner().GetComponent<PolygonCollider>();
  const Engine::Camera* camera = Engine::Camera::Primary();
  if (!collider || !camera) return false;
  for (const Engine::Touch& touch : Engine::Input::Touches()) {
    if (touch.phase != Engine::TouchPhase::Began) continue;
    const Engine::Vector3 world = camera->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
    if (collider->OverlapPoint({world.x, world.y})) return true;
  }
  return false;
}

void ModelScrol::OnUpdate() {
  // Only ever set here, so moving off the collider doesn't end the drag.
  if (TouchBeganOnCollider()) inmod = true;
  const int touches = Engine::Input::TouchCount();
  if (touches == 0) {
    inmod = false;
    return;
  }
  if (touches != 1 || !inmod) return;
  const Engine::Vector2 d = Engine::Input::GetTouch(0).deltaPosition;
  // A drag to the right turns the model to the left about the vertical axis.
  if (Horizontal) TurnWorld(GetTransform(), {0, -d.x * kDegreesPerPixel, 0});
  // A 20 pixel vertical move gives 20 * 0.15 = 3 degrees about the world x axis.
  if (Vertical) TurnWorld(GetTransform(), {d.y * kDegreesPerPixel, 0, 0});
}
