#pragma once
// The canvas: the root of a tree of UI objects, and the scaler that sizes it.
//
// A root Canvas (one with no Canvas above it) lays its own RectTransform out over the screen: its
// rect is the screen size divided by the scale factor, centred on the screen, and its Transform is
// scaled by that factor. World space under a root canvas is therefore screen pixels, while the
// canvas's children lay out in reference units. The canvas follows screen size changes each frame
// (OnUpdate) and at once when its scaler changes.
//
// Canvases are drawn (and hit) in sorting order, higher on top; between canvases of the same order,
// the one enabled later is on top. A camera may be set for renderers that draw through one; layout
// and hit tests treat every canvas as screen space either way.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace Engine {

class Graphic;

class Canvas : public Component {
 public:
  int SortingOrder() const { return m_sortingOrder; }
  void SetSortingOrder(int order) { m_sortingOrder = order; }
  // The camera component (from engine/render) this canvas is drawn through, or null: overlay.
  Ref<Component> Camera() const { return m_camera; }
  void SetCamera(Ref<Component> camera) { m_camera = camera; }
  bool IsOverlay() const { return !m_camera; }

  // The enabled CanvasScaler's factor on this object, or 1.
  float ScaleFactor() const;
  // No enabled Canvas on any ancestor.
  bool IsRootCanvas() const;
  // Lays a root canvas out over the current screen; nested canvases are left to their parents.
  void SyncToScreen();

  // Enabled canvases on active objects, in the order they were enabled. The list itself, not a
  // copy (a presenter reads it every frame): enabling or disabling a canvas changes it.
  static const std::vector<Canvas*>& ActiveCanvases();
  // The raycast-target graphics of active canvases under a screen point, topmost first: higher
  // canvas sorting order first, then later in hierarchy order (later siblings and children draw on
  // top of earlier ones). A graphic counts when it is enabled, its raycast flag is set, its rect
  // contains the point and every IHitTestFilter on its object accepts the point.
  static std::vector<Graphic*> RaycastAll(Vector2 screenPoint);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override { SyncToScreen(); }

 private:
  friend void RegisterUiComponents();

  int m_sortingOrder = 0;
  Ref<Component> m_camera;
};

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Component {
 public:
  CanvasScaleMode ScaleMode() const {
    return m_scaleWithScreenSize ? CanvasScaleMode::ScaleWithScreenSize : CanvasScaleMode::ConstantPixelSize;
  }
  void SetScaleMode(CanvasScaleMode mode);
  // The factor of ConstantPixelSize.
  float ConstantScaleFactor() const { return m_constantScaleFactor; }
  void SetConstantScaleFactor(float factor);
  Vector2 ReferenceResolution() const { return m_referenceResolution; }
  void SetReferenceResolution(Vector2 resolution);
  // 0 matches the width, 1 the height, values between blend them; clamped to 0..1.
  float MatchWidthOrHeight() const { return m_match; }
  void SetMatchWidthOrHeight(float match);

  // The scale factor for the current screen.
  float ComputeScaleFactor() const;
  // The blend of ScaleWithScreenSize: the width and height ratios averaged in log2 space, weighted
  // by `match`, so that a screen twice as wide and half as high with match 0.5 keeps scale 1.
  static float BlendedScale(Vector2 screenSize, Vector2 referenceResolution, float match);

 protected:
  void OnEnable() override { Resync(); }
  void OnDisable() override { Resync(); }

 private:
  friend void RegisterUiComponents();

  void Resync();

  bool m_scaleWithScreenSize = false;
  float m_constantScaleFactor = 1;
  Vector2 m_referenceResolution{800, 600};
  float m_match = 0;
};

}  // namespace Engine
