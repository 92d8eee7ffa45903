#pragma once
// The UI manager: the one UI canvas of the application ("UICanvas" in the start scene), the UI root
// loaded from its bundle onto it, the root's named layers (UI nodes, names beginning with "UI"),
// kept clear of the display cut-outs, screens loaded into those layers, and the four standard open
// and close animations.
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "shell/mgr.h"
#include "tasks/ctask.h"
#include "ui/canvas_adaptive.h"

namespace Veltra {

enum class EUIAnim : int32_t { None = 0, FadeIn = 1, FadeOut = 2, ScaleIn = 3, ScaleOut = 4 };

// A label that shows a text in the current language (the localized label implements it).
class ILocalizedLabel {
 public:
  virtual ~ILocalizedLabel() = default;
  virtual void Refresh() = 0;
};

class UIMgr : public BaseMgr<UIMgr> {
 public:
  static constexpr const char* CanvasName = "UICanvas";
  static constexpr const char* MissingNodeError = "未找到UI节点:";

  Engine::Ref<Engine::Canvas> canvas;
  Engine::Ref<CanvasAdaptive> canvasAdaptive;
  Engine::Ref<Engine::RectTransform> UIRoot;

  // Finds the canvas of the start scene and keeps it across scene loads. Throws when the start
  // scene has no "UICanvas" with a canvas.
  void Initialize();
  // Loads the UI root onto the canvas and registers and insets its layers.
  Tasks::CTask<> InitializeUIRoot();
  // Loads the screen template "UI/<uiPath>" into the layer `uiNode`, stretched over it.
  Tasks::CTask<Engine::Ref<Engine::SceneObject>> LoadUI(std::string uiPath, std::string uiNode);
  // The layer of that name, found and kept on first use; the UI root (logged once) when none is.
  Engine::RectTransform* _GetUINode(const std::string& node);
  // Plays an open or close animation on `target` and completes when its time is up.
  Tasks::CTask<> UIAnim(Engine::Ref<Engine::SceneObject> target, EUIAnim anim);
  // Insets every registered layer by the cut-out heights.
  void SetNodePadding();
  // Lets a background stretched over an inset layer reach the true screen edges.
  void SetUIBgPadding(Engine::RectTransform* rect);
  // Re-applies the current language: Refresh on every localized label below the canvas, inactive
  // ones included, from the last found to the first.
  void RefreshLang();

 private:
  void RegisterNodes(Engine::SceneObject& object);

  std::map<std::string, Engine::Ref<Engine::RectTransform>, std::less<>> _uiNodeList;
};

// Makes the UI subsystem's components known to documents ("CanvasAdaptive", "Veltra.UIAdaptive" and
// the widgets under their class names).
void RegisterUIComponents();

}  // namespace Veltra
