#pragma once
// Components that keep an object turned: towards a camera, along fixed directions, or spinning.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

// Looks at `target` every frame; with IsLootAtMain the primary camera becomes the target when the
// component is created.
class LookAtCamera : public Engine::Component {
 public:
  Engine::Ref<Engine::SceneObject> target;
  bool IsLootAtMain = false;

 protected:
  void OnCreate() override;
  void OnUpdate() override;
};

// Holds the world rotation that looks along Forward with Upwards as up (directions only).
class LookRotation : public Engine::Component {
 public:
  Engine::Vector3 Forward{0, 0, -90};
  Engine::Vector3 Upwards{1, 0, 0};

 protected:
  void OnUpdate() override;
};

// Turns 100 degrees a second about the world vertical axis, from the rotation it started with.
class Rotate : public Engine::Component {
 public:
  static constexpr float kDegreesPerSecond = 100;
  Engine::Vector3 angle;

 protected:
  void OnFirstFrame() override;
  void OnUpdate() override;
};

// Turns 240 degrees a second about its own forward (z) axis.
class ObjRotate : public Engine::Component {
 public:
  static constexpr float kDegreesPerSecond = 240;

 protected:
  void OnUpdate() override;
};
