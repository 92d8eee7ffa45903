#pragma once
// What the window's painters share in one frame: the renderer, the mapping from screen pixels to
// window pixels, and the caches of sprites and texts.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/render/renderers.h"
#include "sdl_handles_private.h"
#include "sprite_library.h"
#include "text_painter.h"

namespace Engine::Internal {

struct PaintContext {
  SDL_Renderer* renderer = nullptr;
  SpriteLibrary* sprites = nullptr;
  TextPainter* texts = nullptr;
  float scale = 1;           // window pixels per screen pixel
  float screenHeight = 0;    // in screen pixels
  uint64_t frame = 0;

  // A rect in screen pixels (origin bottom-left) as the renderer's rect (origin top-left).
  [[nodiscard]] SDL_FRect ToWindow(const Rect& rect) const {
    return {rect.x * scale, (screenHeight - rect.y - rect.height) * scale, rect.width * scale, rect.height * scale};
  }
};

// A rectangle of `color`, blended; or a sprite tinted by it (flipped as asked) when it has pixels.
void PaintQuad(const PaintContext& context, const SDL_FRect& target, Color color, const SpriteSource& sprite,
               const SDL_Rect* sourcePart = nullptr, SDL_RendererFlip flip = SDL_FLIP_NONE);

// Every enabled root canvas, by sorting order (see window_presenter.h).
class CanvasPainter {
 public:
  void Paint(PaintContext& context);
};

// The primary camera's view of the sprite renderers and text labels.
class WorldPainter {
 public:
  explicit WorldPainter(std::vector<std::string> sortingLayers) : m_sortingLayers(std::move(sortingLayers)) {}
  void Paint(PaintContext& context);

 private:
  struct Item {
    const Renderer* renderer;
    int layerRank;
    int order;
    int index;  // hierarchy order, for ties
  };
  void Collect(const SceneObject& object);
  int LayerRank(const std::string& layer) const;

  std::vector<std::string> m_sortingLayers;
  // Kept between frames so that a steady scene is drawn without allocating.
  std::vector<Item> m_items;
};

}  // namespace Engine::Internal
