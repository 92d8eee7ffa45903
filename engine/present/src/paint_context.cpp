// Placing rects on the screen and drawing them: sprites through the renderer's copy, flat colour
// through its fill, turned flat colour as two triangles.
#include "paint_context.h"

#include <cmath>
#include <numbers>

namespace Engine::Internal {

Placement Placement::Of(const Rect& rect) {
  return {{rect.x + rect.width / 2, rect.y + rect.height / 2}, rect.width, rect.height, 0, false};
}

Placement Placement::FromCorners(Vector2 bottomLeft, Vector2 topLeft, Vector2 bottomRight) {
  const Vector2 across = bottomRight - bottomLeft;
  const Vector2 up = topLeft - bottomLeft;
  Placement placement;
  placement.centre = (topLeft + bottomRight) / 2;
  placement.width = std::hypot(across.x, across.y);
  placement.height = std::hypot(up.x, up.y);
  // The turn is read off the up axis, which a mirror along x leaves alone; on a grid of 1/1000
  // degree, so that the rounding noise of a chain of transforms leaves an upright rect upright
  // (the renderer draws turned ones by another, softer path).
  const float degrees = std::atan2(-up.x, up.y) * 180 / std::numbers::pi_v<float>;
  placement.angle = std::round(degrees * 1000) / 1000;
  placement.mirrored = across.x * up.y - across.y * up.x < 0;
  return placement;
}

Placement Placement::LeftPart(float share) const {
  Placement part = *this;
  part.width = width * share;
  // Along the local x axis, which points left on the screen when mirrored.
  const float shift = (width - part.width) / 2 * (mirrored ? 1.0f : -1.0f);
  const float radians = angle * std::numbers::pi_v<float> / 180;
  part.centre = centre + Vector2{std::cos(radians), std::sin(radians)} * shift;
  return part;
}

void PaintQuad(const PaintContext& context, const Placement& placement, Color color, const SpriteSource& sprite,
               const SDL_Rect* sourcePart, SDL_RendererFlip flip) {
  if (color.a <= 0) return;
  const SDL_FRect target = context.ToWindow(placement);
  if (sprite.texture) {
    if (placement.mirrored) flip = static_cast<SDL_RendererFlip>(flip ^ SDL_FLIP_HORIZONTAL);
    SDL_SetTextureColorMod(sprite.texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(sprite.texture, ToByte(color.a));
    SDL_RenderCopyExF(context.renderer, sprite.texture, sourcePart ? sourcePart : &sprite.rect, &target, RendererAngle(placement),
                      nullptr, flip);
    return;
  }
  SDL_SetRenderDrawBlendMode(context.renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(context.renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
  if (placement.angle == 0) {
    SDL_RenderFillRectF(context.renderer, &target);
    return;
  }
  // A turned flat rectangle: two triangles through its corners.
  const SDL_Color vertexColor{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  const float radians = placement.angle * std::numbers::pi_v<float> / 180;
  const Vector2 across = Vector2{std::cos(radians), std::sin(radians)} * (placement.width / 2);
  const Vector2 up = Vector2{-std::sin(radians), std::cos(radians)} * (placement.height / 2);
  const Vector2 corners[4] = {placement.centre - across - up, placement.centre - across + up, placement.centre + across + up,
                              placement.centre + across - up};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    vertices[i] = {{corners[i].x * context.scale, (context.screenHeight - corners[i].y) * context.scale}, vertexColor, {0, 0}};
  }
  static constexpr int kTriangles[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(context.renderer, nullptr, vertices, 4, kTriangles, 6);
}

}  // namespace Engine::Internal
