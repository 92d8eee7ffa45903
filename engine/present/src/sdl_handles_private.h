#pragma once
// Owning handles for SDL's objects, so every exit path frees them in the right order.
#include <memory>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

namespace Engine::Internal {

struct SdlDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
  void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};

using WindowHandle = std::unique_ptr<SDL_Window, SdlDeleter>;
using RendererHandle = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using TextureHandle = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfaceHandle = std::unique_ptr<SDL_Surface, SdlDeleter>;
using FontHandle = std::unique_ptr<TTF_Font, SdlDeleter>;

// Screen pixels (origin bottom-left, y up) to the renderer's coordinates (origin top-left, y down)
// for a screen `screenHeight` pixels high; the renderer's scale does the rest.
inline SDL_FRect ToRenderRect(float left, float bottom, float width, float height, float screenHeight) {
  return {left, screenHeight - bottom - height, width, height};
}

inline Uint8 ToByte(float channel) {
  const float clamped = channel < 0 ? 0 : (channel > 1 ? 1 : channel);
  return static_cast<Uint8>(clamped * 255.0f + 0.5f);
}

}  // namespace Engine::Internal
