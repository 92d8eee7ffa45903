#pragma once
// Sprite atlases as the window draws them: per atlas tag, one texture uploaded from the atlas's
// pixels when the atlas arrives, and the sprites' source rects in that texture. Atlases are asked
// for through SpriteAtlasRequests, once per tag; the answer may come in a later frame, or never.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "sdl_handles_private.h"

namespace Engine {
class SpriteAtlas;
}

namespace Engine::Internal {

struct SpriteSource {
  bool known = false;              // the atlas arrived and names the sprite
  SDL_Texture* texture = nullptr;  // null: no pixels, draw a flat rectangle
  SDL_Rect rect{};                 // in the texture, rows from the top
};

class SpriteLibrary {
 public:
  explicit SpriteLibrary(SDL_Renderer* renderer);
  ~SpriteLibrary();

  // The sprite `name` of the atlas tagged `tag`, or nothing (yet). Asks for the atlas the first time.
  SpriteSource Find(std::string_view tag, std::string_view name);
  // An Image's sprite, "Tag/Name".
  SpriteSource FindByPath(std::string_view path);
  // Atlases asked for that a handler took and has not answered yet.
  [[nodiscard]] int AwaitedAtlases() const noexcept { return m_awaited; }

 private:
  // Takes a request's answer: the atlas's sprites and pixels, or none (null).
  void Answer(const std::string& tag, const SpriteAtlas* answer);
  void Add(const std::string& tag, const SpriteAtlas& atlas);

  struct Atlas {
    bool answered = false;  // several handlers may answer one request
    bool arrived = false;
    TextureHandle texture;
    std::map<std::string, SDL_Rect, std::less<>> rects;
  };

  SDL_Renderer* m_renderer;
  std::map<std::string, Atlas, std::less<>> m_atlases;
  int m_awaited = 0;
  // Answers that come after the library is gone are dropped.
  std::shared_ptr<SpriteLibrary*> m_self;
};

}  // namespace Engine::Internal
