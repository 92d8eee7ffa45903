#pragma once
// One-finger drag on a model to turn it in world space. The drag counts only when the touch began
// on the polygon collider of this object (seen through the primary camera); lifting every finger
// ends it, and a second finger pauses it.
#include "engine/core/component.h"

class ModelScrol : public Engine::Component {
 public:
  // Degrees per pixel of finger movement.
  static constexpr float kDegreesPerPixel = 0.15f;

  // Kept for templates that set it; the turn rate is kDegreesPerPixel.
  float speed = 1;
  // The current touch began on this model.
  bool inmod = false;
  bool Horizontal = false;
  bool Vertical = false;

 protected:
  void OnUpdate() override;

 private:
  bool TouchBeganOnCollider() const;
};
