#pragma once
// What the window's painters share in one frame: the renderer, the mapping from screen pixels to
// window pixels, and the caches of sprites and texts.
#include <cmath>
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

// Where a rectangle lands on the screen, in screen pixels (origin bottom-left): its centre and
// size, turned counter-clockwise by `angle` degrees about the centre, and mirrored along its own
// x axis first when `mirrored` (a negative scale on the way down).
struct Placement {
  Vector2 centre;
  float width = 0;
  float height = 0;
  float angle = 0;
  bool mirrored = false;

  // An upright, unmirrored rect.
  static Placement Of(const Rect& rect);
  // The rect whose local corners (bottom-left, top-left, bottom-right) landed at these points.
  static Placement FromCorners(Vector2 bottomLeft, Vector2 topLeft, Vector2 bottomRight);
  // The part from the start of the local x axis to `share` of the width (a filled image).
  [[nodiscard]] Placement LeftPart(float share) const;
};

struct PaintContext {
  SDL_Renderer* renderer = nullptr;
  SpriteLibrary* sprites = nullptr;
  TextPainter* texts = nullptr;
  float scale = 1;           // window pixels per screen pixel
  float screenHeight = 0;    // in screen pixels
  uint64_t frame = 0;

  // A rect in screen pixels (origin bottom-left) as the renderer's rect (origin top-left), on a
  // grid of 1/64 pixel: the renderer cuts coordinates down to whole pixels, and the rounding noise
  // of a chain of transforms (203.99998 for 204) would move an edge by a whole pixel.
  [[nodiscard]] SDL_FRect ToWindow(const Rect& rect) const {
    const auto grid = [](float value) { return std::round(value * 64) / 64; };
    return {grid(rect.x * scale), grid((screenHeight - rect.y - rect.height) * scale), grid(rect.width * scale),
            grid(rect.height * scale)};
  }
  // The placement's rect before its turn, as the renderer's rect.
  [[nodiscard]] SDL_FRect ToWindow(const Placement& placement) const {
    return ToWindow(Rect{placement.centre.x - placement.width / 2, placement.centre.y - placement.height / 2,
                         placement.width, placement.height});
  }
};

// The renderer's angle for a placement's: its degrees run clockwise on a screen whose y runs down.
[[nodiscard]] inline double RendererAngle(const Placement& placement) { return -placement.angle; }

// A rectangle of `color`, blended; or a sprite tinted by it (flipped as asked, and mirrored as
// placed) when it has pixels.
void PaintQuad(const PaintContext& context, const Placement& placement, Color color, const SpriteSource& sprite,
               const SDL_Rect* sourcePart = nullptr, SDL_RendererFlip flip = SDL_FLIP_NONE);

// Every enabled canvas, by sorting order (see window_presenter.h).
class CanvasPainter {
 public:
  void Paint(PaintContext& context);

 private:
  struct Item {
    const SceneObject* object;
    int sortingOrder;  // of the nearest enabled canvas at or above the object
    int canvasRank;    // the root canvas's place in enable order, for ties
    int index;         // hierarchy order below the root canvas, for ties
  };
  void Collect(const SceneObject& object, int sortingOrder, int canvasRank);

  // Kept between frames so that a steady screen is drawn without allocating.
  std::vector<Item> m_items;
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
