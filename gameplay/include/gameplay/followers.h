#pragma once
// Springy followers: eyes and attachments that lag behind their body's movement and settle back.
// Both work in their late update, after everything has moved in the frame, and allocate nothing.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

// Eyes (Eye) and eyeballs (Eyeball), children of the body this component sits on. The eye is
// pushed against the body's movement of the last frame, the eyeball against its movement over the
// last checkTime seconds; both ease back to their rest places at `speed`. A displacement whose
// square exceeds its limit is cut to the limit's length.
class EyeFollow : public Engine::Component {
 public:
  float speed = 1;
  float EyeMoveDis = 0.3f;
  float EyeballMoveDis = 0.6f;
  Engine::Ref<Engine::SceneObject> Eye;
  Engine::Ref<Engine::SceneObject> Eyeball;
  Engine::Vector3 eyeOffset;
  Engine::Vector3 eyeballOffset;
  Engine::Vector3 eyeVelocity;
  Engine::Vector3 eyeballVelocity;
  Engine::Vector3 mParentEyePostion;
  Engine::Vector3 mParentEyeballPostion;
  float checkTime = 0.1f;
  float time = 0;

 protected:
  void OnCreate() override;
  void OnLateUpdate() override;
};

// Swings Current along its Target's last movement, scaled by `force` and damped at `fric`; it is
// back at rest as soon as the target stops.
class SpringFollow : public Engine::Component {
 public:
  float k = 1.2f;
  float fric = 0.2f;
  float force = 1;
  Engine::Vector3 mVelocity;
  Engine::Ref<Engine::SceneObject> Target;
  Engine::Ref<Engine::SceneObject> Current;
  Engine::Vector3 offset;
  Engine::Vector3 mParentPostion;

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
};
