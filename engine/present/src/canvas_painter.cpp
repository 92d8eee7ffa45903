// Drawing the canvases: every object below an enabled root canvas takes the sorting order of the
// nearest enabled canvas at or above it (a nested canvas brings its own, as hit tests see it), and
// objects are drawn by that order, then by their root canvas's enable order, then in hierarchy
// order (children after their parent), each object's graphics in component order.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"
#include "paint_context.h"

namespace Engine::Internal {
namespace {

// The fill of a slider that has no fill rect of its own to show its value.
constexpr Color kSliderFill{0.3f, 0.75f, 0.45f, 1};

Placement ScreenPlacement(const RectTransform& rect) {
  const auto corners = rect.WorldCorners();
  return Placement::FromCorners({corners[0].x, corners[0].y}, {corners[1].x, corners[1].y}, {corners[3].x, corners[3].y});
}

void PaintImage(PaintContext& context, const Image& image, const Placement& placement) {
  const SpriteSource sprite = image.Sprite().empty() ? SpriteSource{} : context.sprites->FindByPath(image.Sprite());
  Placement shown = placement;
  SDL_Rect part = sprite.rect;
  if (image.Filled()) {
    shown = placement.LeftPart(image.FillAmount());
    part.w = static_cast<int>(static_cast<float>(part.w) * image.FillAmount());
  }
  if (shown.width <= 0 || shown.height <= 0) return;
  PaintQuad(context, shown, image.GetColor(), sprite, sprite.texture ? &part : nullptr);
}

// Font sizes are in the canvas's units: the canvas scaler's factor and any scale on the way down
// (a dialog growing in) scale the glyphs as they scale the rect.
void PaintText(PaintContext& context, const Text& text, const Placement& placement) {
  const float scale = std::abs(text.Owner().GetTransform().WorldScale().y);
  if (placement.width <= 0 || placement.height <= 0 || scale <= 0) return;
  const TextLook look{text.GetText(), text.FontSize(), context.scale * scale, text.GetColor(), text.RichText(), text.Alignment()};
  context.texts->Draw(text.Id(), look, context.ToWindow(placement), RendererAngle(placement), context.frame);
}

void PaintSliderFill(PaintContext& context, const Slider& slider, const Placement& placement) {
  if (slider.FillRect()) return;  // the fill rect's own image shows the value
  const Placement fill = placement.LeftPart(slider.NormalizedValue());
  if (fill.width <= 0) return;
  PaintQuad(context, fill, kSliderFill, {});
}

void PaintObject(PaintContext& context, const SceneObject& object) {
  const auto* rectTransform = object.GetComponent<RectTransform>();
  if (!rectTransform) return;
  const Placement placement = ScreenPlacement(*rectTransform);
  object.ForEachComponent<Graphic>([&](const Graphic& graphic) {
    if (!graphic.IsEnabled()) return;
    if (const auto* image = dynamic_cast<const Image*>(&graphic)) PaintImage(context, *image, placement);
    if (const auto* text = dynamic_cast<const Text*>(&graphic)) PaintText(context, *text, placement);
  });
  object.ForEachComponent<Slider>([&](const Slider& slider) {
    if (slider.IsEnabled()) PaintSliderFill(context, slider, placement);
  });
}

}  // namespace

void CanvasPainter::Collect(const SceneObject& object, int sortingOrder, int canvasRank) {
  if (!object.IsActiveInHierarchy()) return;
  if (const auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsEnabled()) sortingOrder = canvas->SortingOrder();
  m_items.push_back({&object, sortingOrder, canvasRank, static_cast<int>(m_items.size())});
  for (size_t i = 0; i < object.ChildCount(); ++i) Collect(*object.Child(i), sortingOrder, canvasRank);
}

void CanvasPainter::Paint(PaintContext& context) {
  m_items.clear();
  const std::vector<Canvas*>& canvases = Canvas::ActiveCanvases();
  for (size_t rank = 0; rank < canvases.size(); ++rank) {
    const Canvas* canvas = canvases[rank];
    if (canvas->IsRootCanvas()) Collect(canvas->Owner(), canvas->SortingOrder(), static_cast<int>(rank));
  }
  std::ranges::sort(m_items, [](const Item& a, const Item& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.canvasRank != b.canvasRank) return a.canvasRank < b.canvasRank;
    return a.index < b.index;
  });
  for (const Item& item : m_items) PaintObject(context, *item.object);
}

}  // namespace Engine::Internal
