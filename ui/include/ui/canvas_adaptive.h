#pragma once
// Screen adaptation. The UI is authored for a 9:16 portrait reference: CanvasAdaptive, on the UI
// canvas, chooses how the canvas scales to the real screen and measures how much of the top the
// display cut-outs take; UIAdaptive moves single elements that must not follow the layers' inset.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

class CanvasAdaptive : public Engine::Component {
 public:
  static constexpr float ReferenceAspect = 0.5625f;  // 9:16
  static constexpr int MaxCutoutsHeight = 100;

  Engine::Ref<Engine::AspectRatioFitter> aspect;
  Engine::Ref<Engine::CanvasScaler> canvas;
  // Units kept free at the top; the template's value is where the measurement starts.
  int CutoutsHeight = 0;
  // Units kept free at the bottom; set on the template, never measured.
  int CutoutsBottonHeight = 0;
  // How much taller than the reference the screen is (1 for screens at least as wide as 9:16).
  float HightScale = 1;

 protected:
  void OnCreate() override;

 private:
  void adaptive();
};

namespace Veltra {

enum class EAdaptiveType : int32_t { None = 0, FullBackground = 1, Top = 2, Botton = 3, Center = 4 };

class UIAdaptive : public Engine::Component {
 public:
  Engine::Ref<Engine::RectTransform> rectTransform;
  EAdaptiveType AdaptiveType = EAdaptiveType::None;
  // The anchored position as authored, so that Reset() can be repeated.
  Engine::Vector2 anchoredPosition;

  // Applies the adjustment of AdaptiveType with the canvas's current cut-out heights.
  void Reset();

 protected:
  void OnCreate() override;
};

}  // namespace Veltra
