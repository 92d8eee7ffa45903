#pragma once
// Draws effect renderers (particles, sprites) that sit inside a UI hierarchy above their canvas by
// giving every renderer on this object and its active descendants one sorting order: by default
// one above the nearest canvas's.
#include "engine/core/component.h"

class UIEffectSort : public Engine::Component {
 public:
  // Derive Order from the nearest canvas on this object or an ancestor.
  bool IsAutoOrder = true;
  int Order = 0;

  void sort();
  // A fixed order from now on: the canvas is no longer looked at.
  void SetOrder(int order);

 protected:
  void OnFirstFrame() override { sort(); }
};
