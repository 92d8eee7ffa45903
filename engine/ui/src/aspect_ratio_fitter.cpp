/*
 * Setters and the enable and update hooks all end in Apply, which derives a size from the current
 * rect or its parent and writes it back through RectTransform setters.
 */
#include "engine/ui/aspect_ratio_fitter.h"

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

void AspectRatioFitter::SetMode(AspectMode mode) {
  m_mode = static_cast<int>(mode);
  Apply();
}

void AspectRatioFitter::SetAspectRatio(float ratio) {
  m_aspectRatio = ratio;
  Apply();
}

void AspectRatioFitter::Apply() {
  auto* rect = Owner().GetComponent<RectTransform>();
  // Settings stored while disabled are kept and take effect on the next enable.
  if (!rect || m_aspectRatio <= 0 || !IsEnabledInHierarchy()) return;
  switch (Mode()) {
    case AspectMode::WidthControlsHeight:
      rect->SetSizeWithCurrentAnchors(1, rect->GetRect().width / m_aspectRatio);
      return;
    case AspectMode::HeightControlsWidth:
      rect->SetSizeWithCurrentAnchors(0, rect->GetRect().height * m_aspectRatio);
      return;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      const Rect parent = rect->ParentRect();
      // An empty parent gives no usable ratio, and zero height would divide by zero below.
      if (parent.width <= 0 || parent.height <= 0) return;
      // Fitting is bounded by the relatively tighter side of the parent; enveloping by the other.
      const bool parentWider = parent.width / parent.height > m_aspectRatio;
      // With a 200x100 parent and ratio 1, fitting goes by height (100x100) and enveloping by
      // width (200x200).
      const bool byHeight = (Mode() == AspectMode::FitInParent) == parentWider;
      const Vector2 size = byHeight ? Vector2{parent.height * m_aspectRatio, parent.height}
                                    : Vector2{parent.width, parent.width / m_aspectRatio};
      rect->SetAnchorMin({0, 0});
      rect->SetAnchorMax({1, 1});
      rect->SetAnchoredPosition({});
      // With stretched anchors sizeDelta is relative to the parent: 100x100 in 200x100 stores
      // (-100, 0).
      rect->SetSizeDelta(size - Vector2{parent.width, parent.height});
      return;
    }
    default: return;  // None, or a number no mode has
  }
}

}  // namespace Engine
