/*
 * Fits the canvas to the screen's shape, measures the cut-outs at the top, and shifts single UI
 * elements by those heights. UIAdaptive reads the heights through Mgr::UI->canvasAdaptive, so it
 * has an effect only once that reference is set; until then its elements stay where they are.
 */
#include "ui/canvas_adaptive.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "ui/ui_mgr.h"

void CanvasAdaptive::OnCreate() {
  canvas = Owner().GetComponent<Engine::CanvasScaler>();
  Engine::AspectRatioFitter* fitter = Owner().GetComponent<Engine::AspectRatioFitter>();
  // Added when missing, because adaptive() uses aspect without a test, while canvas may be null
  // there.
  aspect = fitter ? fitter : Owner().AddComponent<Engine::AspectRatioFitter>();
  adaptive();
  // Cut-outs are kept free at the top whichever edge they are on.
  for (const Engine::Rect& cutout : Engine::Screen::Cutouts())
    CutoutsHeight = std::max(CutoutsHeight, static_cast<int>(cutout.height));
  CutoutsHeight = std::min(CutoutsHeight, MaxCutoutsHeight);
}

// With a reference aspect of 2, a 1000 x 800 screen (1.25) is narrower: width is matched and
// HightScale becomes 2 / 1.25 = 1.6.
void CanvasAdaptive::adaptive() {
  const float screenAspect = static_cast<float>(Engine::Screen::Width()) / static_cast<float>(Engine::Screen::Height());
  const bool narrower = screenAspect < ReferenceAspect;
  if (canvas) canvas->SetMatchWidthOrHeight(narrower ? 0.0f : 1.0f);
  aspect->SetMode(narrower ? Engine::AspectMode::WidthControlsHeight : Engine::AspectMode::HeightControlsWidth);
  aspect->SetAspectRatio(screenAspect);
  HightScale = narrower ? ReferenceAspect / screenAspect : 1.0f;
}

namespace Veltra {

void UIAdaptive::OnCreate() {
  rectTransform = Owner().GetComponent<Engine::RectTransform>();
  if (rectTransform) anchoredPosition = rectTransform->AnchoredPosition();
  Reset();
}

// Positions start from the anchoredPosition saved in OnCreate, so repeated calls don't add up.
void UIAdaptive::Reset() {
  if (!rectTransform || !Mgr::UI || !Mgr::UI->canvasAdaptive) return;
  const int top = Mgr::UI->canvasAdaptive->CutoutsHeight;
  const int bottom = Mgr::UI->canvasAdaptive->CutoutsBottonHeight;
  switch (AdaptiveType) {
    case EAdaptiveType::FullBackground:
      rectTransform->SetOffsetMax({0, static_cast<float>(top)});
      rectTransform->SetOffsetMin({0, static_cast<float>(-bottom)});
      break;
    case EAdaptiveType::Top:
      rectTransform->SetAnchoredPosition(anchoredPosition + Engine::Vector2{0, static_cast<float>(top)});
      break;
    case EAdaptiveType::Botton:
      rectTransform->SetAnchoredPosition(anchoredPosition - Engine::Vector2{0, static_cast<float>(bottom)});
      break;
    case EAdaptiveType::Center:
      // Half the difference: top 80 and bottom 20 move the element up by 30.
      rectTransform->SetAnchoredPosition(anchoredPosition + Engine::Vector2{0, static_cast<float>(top - bottom) / 2});
      break;
    default:
      break;
  }
}

}  // namespace Veltra
