#pragma once
// Keeps the RectTransform on the same object at an aspect ratio (width / height).
//   WidthControlsHeight   height = width / ratio
//   HeightControlsWidth   width = height * ratio
//   FitInParent           the largest rect of the ratio inside the parent, centred (anchors stretch)
//   EnvelopeParent        the smallest rect of the ratio that covers the parent, centred
// It applies when enabled, when its settings change and every frame (the parent may have resized).
// A ratio of 0 or less leaves the rect alone.
#include "engine/core/component.h"

namespace Engine {

enum class AspectMode { None = 0, WidthControlsHeight = 1, HeightControlsWidth = 2, FitInParent = 3, EnvelopeParent = 4 };

class AspectRatioFitter : public Component {
 public:
  AspectMode Mode() const { return static_cast<AspectMode>(m_mode); }
  void SetMode(AspectMode mode);
  float AspectRatio() const { return m_aspectRatio; }
  void SetAspectRatio(float ratio);

  void Apply();

 protected:
  void OnEnable() override { Apply(); }
  void OnUpdate() override { Apply(); }

 private:
  friend void RegisterUiComponents();

  // Kept as the enum's number so documents can set it ("mode": 3).
  int m_mode = 0;
  float m_aspectRatio = 1;
};

}  // namespace Engine
