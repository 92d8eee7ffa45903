#pragma once
// Makes the UI components known to scene and template documents under their plain names
// ("RectTransform", "Canvas", "CanvasScaler", "AspectRatioFitter", "Image", "Text", "Slider",
// "Button", "ScrollRect", "EventRouter"), with their value fields. Object references (a slider's
// fill rect, a scroll view's content, a canvas camera) are not document fields: the component that
// builds the view sets them. Registering again is harmless.
namespace Engine {

void RegisterUiComponents();

}  // namespace Engine
