// Drawing the canvases: root canvases by sorting order, each object's graphics in component order,
// children after their parent.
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

Rect ScreenRect(const RectTransform& rect) {
  const auto corners = rect.WorldCorners();
  const float left = std::min(corners[0].x, corners[2].x);
  const float bottom = std::min(corners[0].y, corners[2].y);
  return {left, bottom, std::abs(corners[2].x - corners[0].x), std::abs(corners[2].y - corners[0].y)};
}

void PaintImage(PaintContext& context, const Image& image, const Rect& rect) {
  const SpriteSource sprite = image.Sprite().empty() ? SpriteSource{} : context.sprites->FindByPath(image.Sprite());
  Rect shown = rect;
  SDL_Rect part = sprite.rect;
  if (image.Filled()) {
    shown.width *= image.FillAmount();
    part.w = static_cast<int>(static_cast<float>(part.w) * image.FillAmount());
  }
  if (shown.width <= 0 || shown.height <= 0) return;
  PaintQuad(context, context.ToWindow(shown), image.GetColor(), sprite, sprite.texture ? &part : nullptr);
}

// Font sizes are in the canvas's units: the canvas scaler's factor and any scale on the way down
// (a dialog growing in) scale the glyphs as they scale the rect.
void PaintText(PaintContext& context, const Text& text, const Rect& rect) {
  const float scale = std::abs(text.Owner().GetTransform().WorldScale().y);
  if (rect.width <= 0 || rect.height <= 0 || scale <= 0) return;
  const TextLook look{text.GetText(), text.FontSize(), context.scale * scale, text.GetColor(), text.RichText(), text.Alignment()};
  context.texts->Draw(text.Id(), look, context.ToWindow(rect), context.frame);
}

void PaintSliderFill(PaintContext& context, const Slider& slider, const Rect& rect) {
  if (slider.FillRect()) return;  // the fill rect's own image shows the value
  Rect fill = rect;
  fill.width *= slider.NormalizedValue();
  if (fill.width <= 0) return;
  PaintQuad(context, context.ToWindow(fill), kSliderFill, {});
}

void PaintObject(PaintContext& context, const SceneObject& object) {
  if (!object.IsActiveInHierarchy()) return;
  if (const auto* rectTransform = object.GetComponent<RectTransform>()) {
    const Rect rect = ScreenRect(*rectTransform);
    object.ForEachComponent<Graphic>([&](const Graphic& graphic) {
      if (!graphic.IsEnabled()) return;
      if (const auto* image = dynamic_cast<const Image*>(&graphic)) PaintImage(context, *image, rect);
      if (const auto* text = dynamic_cast<const Text*>(&graphic)) PaintText(context, *text, rect);
    });
    object.ForEachComponent<Slider>([&](const Slider& slider) {
      if (slider.IsEnabled()) PaintSliderFill(context, slider, rect);
    });
  }
  for (size_t i = 0; i < object.ChildCount(); ++i) PaintObject(context, *object.Child(i));
}

}  // namespace

void CanvasPainter::Paint(PaintContext& context) {
  std::vector<Canvas*> roots = Canvas::ActiveCanvases();
  std::erase_if(roots, [](const Canvas* canvas) { return !canvas->IsRootCanvas(); });
  // Stable: among equal orders the canvas enabled earlier is drawn first, further back.
  std::ranges::stable_sort(roots, {}, &Canvas::SortingOrder);
  for (const Canvas* canvas : roots) PaintObject(context, canvas->Owner());
}

void PaintQuad(const PaintContext& context, const SDL_FRect& target, Color color, const SpriteSource& sprite,
               const SDL_Rect* sourcePart, SDL_RendererFlip flip) {
  if (color.a <= 0) return;
  if (sprite.texture) {
    SDL_SetTextureColorMod(sprite.texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(sprite.texture, ToByte(color.a));
    SDL_RenderCopyExF(context.renderer, sprite.texture, sourcePart ? sourcePart : &sprite.rect, &target, 0, nullptr, flip);
    return;
  }
  SDL_SetRenderDrawBlendMode(context.renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(context.renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
  SDL_RenderFillRectF(context.renderer, &target);
}

}  // namespace Engine::Internal
