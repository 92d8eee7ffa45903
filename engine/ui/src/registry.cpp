/*
 * Makes the UI components known to the component registry, each under a string name, with string
 * keys bound to its data members. The keys are independent of the member names, so renaming a
 * member leaves the keys alone, while changing a key changes what stored data must say. The
 * bindings point at the members themselves, not at the setters.
 */
#include "engine/ui/registry.h"

#include "engine/serialize/component_registry.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_router.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"

namespace Engine {
void RegisterUiComponents() {
  ComponentRegistry::Register<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::m_anchorMin)
      .Field("anchorMax", &RectTransform::m_anchorMax)
      .Field("anchoredPosition", &RectTransform::m_anchoredPosition)
      .Field("sizeDelta", &RectTransform::m_sizeDelta)
      .Field("pivot", &RectTransform::m_pivot);
  ComponentRegistry::Register<Canvas>("Canvas").Field("sortingOrder", &Canvas::m_sortingOrder);
  // Two keys differ from their members: "scaleFactor" is the constant scale factor and
  // "matchWidthOrHeight" is m_match.
  ComponentRegistry::Register<CanvasScaler>("CanvasScaler")
      .Field("scaleWithScreenSize", &CanvasScaler::m_scaleWithScreenSize)
      .Field("scaleFactor", &CanvasScaler::m_constantScaleFactor)
      .Field("referenceResolution", &CanvasScaler::m_referenceResolution)
      .Field("matchWidthOrHeight", &CanvasScaler::m_match);
  ComponentRegistry::Register<AspectRatioFitter>("AspectRatioFitter")
      .Field("aspectMode", &AspectRatioFitter::m_mode)
      .Field("aspectRatio", &AspectRatioFitter::m_aspectRatio);
  // The field type is spelled out for members inherited from Graphic: a pointer to one has the
  // base class's type, which converts to Image's but cannot be deduced from it. Text below does
  // the same.
  ComponentRegistry::Register<Image>("Image")
      .Field<Color>("color", &Image::m_color)
      .Field<bool>("raycastTarget", &Image::m_raycastTarget)
      .Field("sprite", &Image::m_sprite)
      .Field("filled", &Image::m_filled)
      .Field("fillAmount", &Image::m_fillAmount);
  ComponentRegistry::Register<Text>("Text")
      .Field<Color>("color", &Text::m_color)
      .Field<bool>("raycastTarget", &Text::m_raycastTarget)
      .Field("text", &Text::m_text)
      .Field("fontSize", &Text::m_fontSize)
      .Field("richText", &Text::m_richText)
      .Field("alignment", &Text::m_alignment);
  // Binding the value directly bypasses Constrain and the change event that SetValue goes through.
  ComponentRegistry::Register<Slider>("Slider")
      .Field("minValue", &Slider::m_minValue)
      .Field("maxValue", &Slider::m_maxValue)
      .Field("value", &Slider::m_value)
      .Field("wholeNumbers", &Slider::m_wholeNumbers)
      .Field("interactable", &Slider::m_interactable);
  ComponentRegistry::Register<Button>("Button").Field("interactable", &Button::m_interactable);
  ComponentRegistry::Register<ScrollRect>("ScrollRect")
      .Field("horizontal", &ScrollRect::m_horizontal)
      .Field("vertical", &ScrollRect::m_vertical)
      .Field("movementType", &ScrollRect::m_movement);
  ComponentRegistry::Register<EventRouter>("EventRouter").Field("dragThreshold", &EventRouter::m_dragThreshold);
}

}  // namespace Engine
