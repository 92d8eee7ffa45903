// Canvas layout over the screen, the scaler's factor, and hit-testing of canvas graphics.
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace Engine {
namespace {

// Enabled canvases, in enable order. Components leave it in OnDisable, which every component
// receives before it is released, so no entry outlives its canvas.
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> canvases;
  return canvases;
}

struct Hit {
  Graphic* graphic;
  int sortingOrder;
  int canvasRank;  // position in the registry: later enabled is on top among equal orders
  int drawIndex;   // depth-first position below the root canvas: later is on top
};

// Collects hit graphics below `object` in drawing order; a nested canvas brings its own order.
void CollectHits(SceneObject& object, Vector2 point, int sortingOrder, int canvasRank, int& drawIndex,
                 std::vector<Hit>& hits) {
  if (!object.IsActiveInHierarchy()) return;
  if (const auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsEnabled()) {
    sortingOrder = canvas->SortingOrder();
  }
  for (Graphic* graphic : object.GetComponents<Graphic>()) {
    const int index = drawIndex++;
    if (graphic->IsHitAt(point)) hits.push_back({graphic, sortingOrder, canvasRank, index});
  }
  for (SceneObject* child : object.Children()) CollectHits(*child, point, sortingOrder, canvasRank, drawIndex, hits);
}

}  // namespace

float Canvas::ScaleFactor() const {
  const auto* scaler = Owner().GetComponent<CanvasScaler>();
  return scaler && scaler->IsEnabled() ? scaler->ComputeScaleFactor() : 1.0f;
}

bool Canvas::IsRootCanvas() const {
  for (SceneObject* above = Owner().Parent(); above; above = above->Parent()) {
    if (const auto* canvas = above->GetComponent<Canvas>(); canvas && canvas->IsEnabled()) return false;
  }
  return true;
}

void Canvas::SyncToScreen() {
  auto* rect = Owner().GetComponent<RectTransform>();
  if (!rect || !IsRootCanvas()) return;
  const float scale = ScaleFactor();
  const Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  const Vector3 localScale{scale, scale, scale};
  const bool unchanged = GetTransform().LocalScale() == localScale && rect->SizeDelta() == screen / scale &&
                         rect->AnchoredPosition() == screen / 2 && rect->AnchorMin() == Vector2{} &&
                         rect->AnchorMax() == Vector2{} && rect->Pivot() == Vector2{0.5f, 0.5f};
  if (unchanged) return;  // the frame-by-frame check stays cheap for a still screen
  GetTransform().SetLocalScale(localScale);
  rect->SetAnchorMin({});
  rect->SetAnchorMax({});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetSizeDelta(screen / scale);
  rect->SetAnchoredPosition(screen / 2);
}

void Canvas::OnEnable() {
  Registry().push_back(this);
  SyncToScreen();
}

void Canvas::OnDisable() { std::erase(Registry(), this); }

const std::vector<Canvas*>& Canvas::ActiveCanvases() { return Registry(); }

std::vector<Graphic*> Canvas::RaycastAll(Vector2 screenPoint) {
  std::vector<Hit> hits;
  const std::vector<Canvas*>& canvases = Registry();
  for (int rank = 0; rank < static_cast<int>(canvases.size()); ++rank) {
    Canvas* canvas = canvases[static_cast<size_t>(rank)];
    if (!canvas->IsRootCanvas()) continue;  // reached through its root
    canvas->SyncToScreen();
    int drawIndex = 0;
    CollectHits(canvas->Owner(), screenPoint, canvas->SortingOrder(), rank, drawIndex, hits);
  }
  std::ranges::sort(hits, [](const Hit& a, const Hit& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.canvasRank != b.canvasRank) return a.canvasRank > b.canvasRank;
    return a.drawIndex > b.drawIndex;
  });
  std::vector<Graphic*> graphics;
  for (const Hit& hit : hits) graphics.push_back(hit.graphic);
  return graphics;
}

void CanvasScaler::SetScaleMode(CanvasScaleMode mode) {
  m_scaleWithScreenSize = mode == CanvasScaleMode::ScaleWithScreenSize;
  Resync();
}

void CanvasScaler::SetConstantScaleFactor(float factor) {
  m_constantScaleFactor = factor;
  Resync();
}

void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
  m_referenceResolution = resolution;
  Resync();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
  m_match = std::clamp(match, 0.0f, 1.0f);
  Resync();
}

float CanvasScaler::ComputeScaleFactor() const {
  if (!m_scaleWithScreenSize) return m_constantScaleFactor > 0 ? m_constantScaleFactor : 1.0f;
  const Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  return BlendedScale(screen, m_referenceResolution, m_match);
}

float CanvasScaler::BlendedScale(Vector2 screenSize, Vector2 referenceResolution, float match) {
  // A degenerate reference or screen would give log2 of 0 or infinity: keep the canvas unscaled.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1;
  const float logWidth = std::log2(screenSize.x / referenceResolution.x);
  const float logHeight = std::log2(screenSize.y / referenceResolution.y);
  const float t = std::clamp(match, 0.0f, 1.0f);
  return std::exp2(logWidth + (logHeight - logWidth) * t);
}

void CanvasScaler::Resync() {
  if (auto* canvas = Owner().GetComponent<Canvas>()) canvas->SyncToScreen();
}

}  // namespace Engine
