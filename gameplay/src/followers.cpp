#include "gameplay/followers.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace {

// `displacement` cut to `limit` long when its square exceeds the limit (the square is compared
// with the limit itself, so displacements between the limit and its square root stay uncut).
Engine::Vector3 CutToLimit(Engine::Vector3 displacement, float limit) {
  return Engine::Vector3::Dot(displacement, displacement) > limit ? displacement.Normalized() * limit : displacement;
}

// Eases `velocity` towards rest and places `part` there, beside its rest offset.
void Settle(Engine::Vector3& velocity, Engine::SceneObject& part, Engine::Vector3 restOffset, float rate) {
  velocity = Engine::Vector3::Lerp(velocity, {}, rate);
  part.GetTransform().SetLocalPosition(velocity + restOffset);
}

// How far the body moved since `lastPosition`, against the movement and in `part`'s rotation.
Engine::Vector3 Lag(Engine::SceneObject& part, Engine::Vector3& lastPosition, Engine::Vector3 bodyPosition) {
  const Engine::Vector3 lag = part.GetTransform().Rotation() * (lastPosition - bodyPosition);
  lastPosition = bodyPosition;
  return lag;
}

}  // namespace

void EyeFollow::OnCreate() {
  if (Eye) eyeOffset = Eye->GetTransform().LocalPosition();
  if (Eyeball) eyeballOffset = Eyeball->GetTransform().LocalPosition();
  mParentEyePostion = mParentEyeballPostion = GetTransform().Position();
}

void EyeFollow::OnLateUpdate() {
  Engine::SceneObject* eye = Eye.Get();
  Engine::SceneObject* eyeball = Eyeball.Get();
  if (!eye || !eyeball) return;
  const float deltaTime = Engine::Time::DeltaTime();
  const Engine::Vector3 body = GetTransform().Position();
  Settle(eyeVelocity, *eye, eyeOffset, deltaTime * speed);
  Settle(eyeballVelocity, *eyeball, eyeballOffset, deltaTime * speed);
  time += deltaTime;
  if (time > checkTime) {
    time = 0;
    eyeballVelocity = CutToLimit(Lag(*eyeball, mParentEyeballPostion, body), EyeballMoveDis);
  }
  eyeVelocity = CutToLimit(Lag(*eye, mParentEyePostion, body), EyeMoveDis);
}

void SpringFollow::OnCreate() {
  if (Current) offset = Current->GetTransform().LocalPosition();
  if (Target) mParentPostion = Target->GetTransform().Position();
}

void SpringFollow::OnUpdate() {
  Engine::SceneObject* current = Current.Get();
  if (!current) return;
  mVelocity = Engine::Vector3::Lerp(-mVelocity, {}, Engine::Time::DeltaTime() * fric);
  current->GetTransform().SetLocalPosition(mVelocity + offset);
}

void SpringFollow::OnLateUpdate() {
  Engine::SceneObject* current = Current.Get();
  Engine::SceneObject* target = Target.Get();
  if (!current || !target) return;
  mVelocity = Lag(*current, mParentPostion, target->GetTransform().Position()) * force;
}
