/*
 * Looks up sprites by atlas tag and name, requesting an atlas on the first lookup of its tag.
 * Until sprites are stored, lookups return an unknown source, so callers can ask again each frame.
 * Answers pass through Answer, which settles the awaited count, to Add, which fills the texture
 * and rects that Find reads.
 */
#include "sprite_library.h"

#include <cmath>

#include "engine/assets/asset_types.h"
#include "engine/assets/sprite_atlas_requests.h"

namespace Engine::Internal {

SpriteLibrary::SpriteLibrary(SDL_Renderer* renderer)
    : m_renderer(renderer), m_self(std::make_shared<SpriteLibrary*>(this)) {}

// Frees the textures, so the renderer must outlive the library.
SpriteLibrary::~SpriteLibrary() = default;

SpriteSource SpriteLibrary::Find(std::string_view tag, std::string_view name) {
  auto atlas = m_atlases.find(tag);
  if (atlas == m_atlases.end()) {
    atlas = m_atlases.emplace(std::string(tag), Atlas{}).first;
    std::weak_ptr<SpriteLibrary*> self = m_self;
    const std::string key(tag);
    // Counted before the request, so an answer given during the call lowers a count that already
    // includes it.
    ++m_awaited;
    // A null answer (no such atlas) leaves the tag without sprites: they are drawn as flat colour.
    const bool taken = SpriteAtlasRequests::Request(key, [self, key](SpriteAtlas* answer) {
      const auto library = self.lock();
      if (library) (*library)->Answer(key, answer);
    });
    if (!taken) --m_awaited;  // no handler: no answer will come
  }
  if (!atlas->second.arrived) return {};
  const auto rect = atlas->second.rects.find(name);
  if (rect == atlas->second.rects.end()) return {};
  return {true, atlas->second.texture.get(), rect->second};
}

SpriteSource SpriteLibrary::FindByPath(std::string_view path) {
  // Only the first slash splits: "A/B/C" is sprite "B/C" of atlas "A".
  const size_t slash = path.find('/');
  if (slash == std::string_view::npos) return {};
  return Find(path.substr(0, slash), path.substr(slash + 1));
}

void SpriteLibrary::Answer(const std::string& tag, const SpriteAtlas* answer) {
  Atlas& atlas = m_atlases[tag];
  // Only a tag's first answer lowers the count; a later null one leaves earlier sprites in place.
  if (!atlas.answered) --m_awaited;
  atlas.answered = true;
  if (answer) Add(tag, *answer);
}

void SpriteLibrary::Add(const std::string& tag, const SpriteAtlas& source) {
  Atlas& atlas = m_atlases[tag];
  atlas.arrived = true;
  atlas.rects.clear();
  const PixelImage& pixels = source.Pixels();
  // A repeated answer frees the old texture, so pointers Find returned earlier must not be kept.
  atlas.texture.reset();
  if (!pixels.Empty()) {
    atlas.texture.reset(SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height));
    if (atlas.texture) {
      SDL_UpdateTexture(atlas.texture.get(), nullptr, pixels.rgba.data(), pixels.width * 4);
      SDL_SetTextureBlendMode(atlas.texture.get(), SDL_BLENDMODE_BLEND);
    }
  }
  for (const SpriteAtlas::Entry& entry : source.Sprites()) {
    // With 64 pixel rows, a rect at y 10 of height 16 starts at row 64 - 10 - 16 = 38.
    const Rect& r = entry.rect;
    // Atlas rects count rows from the bottom; the texture's rows run from the top.
    const int top = static_cast<int>(std::lround(static_cast<float>(pixels.height) - r.y - r.height));
    atlas.rects[entry.name] = {static_cast<int>(std::lround(r.x)), top, static_cast<int>(std::lround(r.width)),
                               static_cast<int>(std::lround(r.height))};
  }
}

}  // namespace Engine::Internal
