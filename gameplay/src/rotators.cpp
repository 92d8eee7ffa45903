/*
 * Sets an object's rotation anew on each update: toward a target, along fixed directions, or as a
 * steady spin. The spins scale with the frame time, so their speed does not depend on the frame
 * rate.
 */
#include "gameplay/rotators.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

void LookAtCamera::OnCreate() {
  if (!IsLootAtMain) return;
  // Without a primary camera the target keeps its earlier value.
  if (Engine::Camera* camera = Engine::Camera::Primary()) target = &camera->Owner();
}

void LookAtCamera::OnUpdate() {
  Engine::SceneObject* looked = target.Get();
  if (!looked) return;
  Engine::Transform& own = GetTransform();
  const Engine::Vector3 direction = looked->GetTransform().Position() - own.Position();
  // When both positions coincide there is no direction to look in, so the last rotation stays.
  if (direction == Engine::Vector3{}) return;
  own.SetRotation(Engine::Quaternion::LookRotation(direction));
}

void LookRotation::OnUpdate() { GetTransform().SetRotation(Engine::Quaternion::LookRotation(Forward, Upwards)); }

void Rotate::OnFirstFrame() { angle = GetTransform().Rotation().EulerAngles(); }

void Rotate::OnUpdate() {
  // The angle is accumulated here and not read back from the transform, so rotation set elsewhere
  // after the first frame is overwritten.
  angle.y += Engine::Time::DeltaTime() * kDegreesPerSecond;
  GetTransform().SetRotation(Engine::Quaternion::Euler(angle));
}

void ObjRotate::OnUpdate() {
  Engine::Transform& own = GetTransform();
  // Multiplying on the right turns about the object's own z axis. It starts from the current
  // rotation, so changes made elsewhere are kept.
  own.SetLocalRotation(own.LocalRotation() * Engine::Quaternion::AngleAxis(Engine::Time::DeltaTime() * kDegreesPerSecond, {0, 0, 1}));
}
