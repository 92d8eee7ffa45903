#pragma once
// Text for the window: lays a text out in runs (rich_text.h), wraps it to a width, renders it once
// into a texture and draws that texture while the text stays the same. Entries are kept by the
// drawing component's id; one whose component was not drawn for a while is freed.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "sdl_handles_private.h"

namespace Engine::Internal {

// What one text looks like when drawn; a cached rendering is reused while it stays the same.
struct TextLook {
  const std::string& text;
  int fontSize;  // in screen pixels, like sizes in <size> tags
  float scale;   // window pixels per screen pixel: glyphs are rendered at the window's size
  Color color;
  bool rich;
  TextAnchor alignment;
};

class TextPainter {
 public:
  // Throws std::runtime_error when the font can not be opened.
  TextPainter(SDL_Renderer* renderer, std::filesystem::path fontPath);
  ~TextPainter();

  // Draws the text inside `box` (render coordinates), wrapped to its width, and turned about the
  // box's centre by `angle` degrees clockwise. `frame` counts the presenter's frames, for freeing
  // entries that are no longer drawn.
  void Draw(ObjectId owner, const TextLook& look, const SDL_FRect& box, double angle, uint64_t frame);
  // Frees the entries not drawn in the last few frames.
  void Trim(uint64_t frame);

  static std::filesystem::path DefaultFontPath();

 private:
  struct Entry {
    std::string text;
    int fontSize = 0;
    float scale = 1;
    Color rgb;  // alpha is applied when drawing, so a fade does not render again
    bool rich = false;
    int wrapWidth = 0;
    bool rendered = false;
    TextureHandle texture;  // null when the text shows nothing
    int width = 0;
    int height = 0;
    uint64_t lastDrawn = 0;
  };

  bool Matches(const Entry& entry, const TextLook& look, int wrapWidth) const;
  void Render(Entry& entry, const TextLook& look, int wrapWidth);
  TTF_Font* Font(int size);

  SDL_Renderer* m_renderer;
  std::filesystem::path m_fontPath;
  std::map<int, FontHandle> m_fonts;
  std::map<ObjectId, Entry> m_entries;
};

}  // namespace Engine::Internal
