// Laying out and rendering texts: runs are split into pieces that never break (a word, the spaces
// after it, or one character of a script written without spaces), pieces fill lines up to the wrap
// width, and each line is aligned inside the box.
#include "text_painter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "rich_text.h"

namespace Engine::Internal {
namespace {

constexpr uint64_t kFramesKept = 120;
constexpr int kMaxFontSize = 400;

struct Piece {
  size_t run;
  std::string text;
  int width;
  bool space;  // only spaces: dropped at the end of a line
};

struct Line {
  std::vector<Piece> pieces;
  int width = 0;
  int height = 0;
};

size_t CodepointLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

// Words of ASCII letters stay whole; every other character (CJK among them) may break on its own.
std::vector<std::string> Breakables(const std::string& text) {
  std::vector<std::string> parts;
  std::string word;
  auto flush = [&] {
    if (!word.empty()) parts.push_back(std::move(word));
    word.clear();
  };
  for (size_t i = 0; i < text.size();) {
    const size_t length = std::min(CodepointLength(static_cast<unsigned char>(text[i])), text.size() - i);
    const char c = text[i];
    if (c == '\n') {
      flush();
      parts.emplace_back("\n");
    } else if (c == ' ') {
      if (!word.empty() && word.back() != ' ') flush();
      word += ' ';
    } else if (length == 1) {
      if (!word.empty() && word.back() == ' ') flush();
      word += c;
    } else {
      flush();
      parts.push_back(text.substr(i, length));
    }
    i += length;
  }
  flush();
  return parts;
}

int StyleOf(const TextRun& run) { return (run.bold ? TTF_STYLE_BOLD : 0) | (run.italic ? TTF_STYLE_ITALIC : 0); }

float HorizontalShare(TextAnchor alignment) {
  switch (alignment) {
    case TextAnchor::UpperLeft: case TextAnchor::MiddleLeft: case TextAnchor::LowerLeft: return 0;
    case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: return 1;
    default: return 0.5f;
  }
}

float VerticalShare(TextAnchor alignment) {
  switch (alignment) {
    case TextAnchor::UpperLeft: case TextAnchor::UpperCenter: case TextAnchor::UpperRight: return 0;
    case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight: return 1;
    default: return 0.5f;
  }
}

// Copies rendered glyphs into the text's surface at (x, y), keeping in each pixel whichever of the
// two is more opaque. A glyph may reach past its advance into its neighbour's box; a plain copy
// would erase the neighbour there, and blending onto transparent pixels would darken the edges.
void MergeGlyphs(SDL_Surface& glyphs, SDL_Surface& target, int x, int y) {
  SurfaceHandle converted(SDL_ConvertSurfaceFormat(&glyphs, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!converted) return;
  SDL_LockSurface(converted.get());
  SDL_LockSurface(&target);
  for (int row = 0; row < converted->h; ++row) {
    const int targetRow = y + row;
    if (targetRow < 0 || targetRow >= target.h) continue;
    const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(converted->pixels) + row * converted->pitch);
    auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target.pixels) + targetRow * target.pitch);
    for (int column = 0; column < converted->w; ++column) {
      const int targetColumn = x + column;
      if (targetColumn < 0 || targetColumn >= target.w) continue;
      if ((from[column] >> 24) > (to[targetColumn] >> 24)) to[targetColumn] = from[column];
    }
  }
  SDL_UnlockSurface(&target);
  SDL_UnlockSurface(converted.get());
}

}  // namespace

TextPainter::TextPainter(SDL_Renderer* renderer, std::filesystem::path fontPath)
    : m_renderer(renderer), m_fontPath(std::move(fontPath)) {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
  Font(14);  // fails now, not at the first text, when the font is missing
}

TextPainter::~TextPainter() {
  m_entries.clear();
  m_fonts.clear();
  TTF_Quit();
}

std::filesystem::path TextPainter::DefaultFontPath() { return "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"; }

TTF_Font* TextPainter::Font(int size) {
  size = std::clamp(size, 1, kMaxFontSize);
  auto found = m_fonts.find(size);
  if (found != m_fonts.end()) return found->second.get();
  FontHandle font(TTF_OpenFont(m_fontPath.c_str(), size));
  if (!font) throw std::runtime_error("cannot open the font " + m_fontPath.string() + ": " + TTF_GetError());
  return m_fonts.emplace(size, std::move(font)).first->second.get();
}

bool TextPainter::Matches(const Entry& entry, const TextLook& look, int wrapWidth) const {
  const Color rgb{look.color.r, look.color.g, look.color.b, 1};
  return entry.rendered && entry.text == look.text && entry.fontSize == look.fontSize && entry.scale == look.scale && entry.rgb == rgb &&
         entry.rich == look.rich && entry.wrapWidth == wrapWidth;
}

void TextPainter::Draw(ObjectId owner, const TextLook& look, const SDL_FRect& box, double angle, uint64_t frame) {
  if (look.text.empty() || look.color.a <= 0) return;
  const int wrapWidth = std::max(1, static_cast<int>(std::lround(box.w)));
  Entry& entry = m_entries[owner];
  if (!Matches(entry, look, wrapWidth)) Render(entry, look, wrapWidth);
  entry.lastDrawn = frame;
  if (!entry.texture) return;
  const float x = box.x + (box.w - static_cast<float>(entry.width)) * HorizontalShare(look.alignment);
  const float y = box.y + (box.h - static_cast<float>(entry.height)) * VerticalShare(look.alignment);
  // On whole pixels at the texture's own size: a renderer given a fractional rect may scale the
  // glyphs by a pixel, which drops or doubles columns of them.
  const SDL_Rect target{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), entry.width, entry.height};
  SDL_SetTextureAlphaMod(entry.texture.get(), ToByte(look.color.a));
  if (angle == 0) {
    SDL_RenderCopy(m_renderer, entry.texture.get(), nullptr, &target);
    return;
  }
  const SDL_Point pivot{static_cast<int>(std::lround(box.x + box.w / 2)) - target.x, static_cast<int>(std::lround(box.y + box.h / 2)) - target.y};
  SDL_RenderCopyEx(m_renderer, entry.texture.get(), nullptr, &target, angle, &pivot, SDL_FLIP_NONE);
}

void TextPainter::Render(Entry& entry, const TextLook& look, int wrapWidth) {
  entry.text = look.text;
  entry.fontSize = look.fontSize;
  entry.scale = look.scale;
  entry.rgb = {look.color.r, look.color.g, look.color.b, 1};
  entry.rich = look.rich;
  entry.wrapWidth = wrapWidth;
  entry.rendered = true;
  entry.texture.reset();

  std::vector<TextRun> runs = ParseRichText(look.text, entry.rgb, look.fontSize, look.rich);
  for (TextRun& run : runs) run.size = std::max(1, static_cast<int>(std::lround(static_cast<float>(run.size) * look.scale)));
  std::vector<Line> lines(1);
  for (size_t r = 0; r < runs.size(); ++r) {
    TTF_Font* font = Font(runs[r].size);
    TTF_SetFontStyle(font, StyleOf(runs[r]));
    lines.back().height = std::max(lines.back().height, TTF_FontLineSkip(font));
    for (std::string& part : Breakables(runs[r].text)) {
      if (part == "\n") {
        lines.emplace_back().height = TTF_FontLineSkip(font);
        continue;
      }
      int width = 0;
      TTF_SizeUTF8(font, part.c_str(), &width, nullptr);
      const bool space = part.find_first_not_of(' ') == std::string::npos;
      if (!space && lines.back().width + width > wrapWidth && !lines.back().pieces.empty()) {
        lines.emplace_back().height = TTF_FontLineSkip(font);
      }
      Line& line = lines.back();
      line.pieces.push_back({r, std::move(part), width, space});
      line.width += width;
      line.height = std::max(line.height, TTF_FontLineSkip(font));
    }
  }
  // Consecutive pieces of one run are rendered together, so the font spaces and kerns them; the
  // rendered widths, not the measured ones, size the lines.
  std::vector<std::vector<SurfaceHandle>> rendered(lines.size());
  int width = 0;
  int height = 0;
  for (size_t l = 0; l < lines.size(); ++l) {
    Line& line = lines[l];
    while (!line.pieces.empty() && line.pieces.back().space) line.pieces.pop_back();
    line.width = 0;
    for (size_t first = 0; first < line.pieces.size();) {
      std::string segment;
      size_t end = first;
      for (; end < line.pieces.size() && line.pieces[end].run == line.pieces[first].run; ++end) segment += line.pieces[end].text;
      const TextRun& run = runs[line.pieces[first].run];
      TTF_Font* font = Font(run.size);
      TTF_SetFontStyle(font, StyleOf(run));
      const SDL_Color color{ToByte(run.color.r), ToByte(run.color.g), ToByte(run.color.b), ToByte(run.color.a)};
      if (SurfaceHandle glyphs{TTF_RenderUTF8_Blended(font, segment.c_str(), color)}) {
        line.width += glyphs->w;
        rendered[l].push_back(std::move(glyphs));
      }
      first = end;
    }
    width = std::max(width, line.width);
    height += line.height;
  }
  if (width == 0 || height == 0) return;

  SurfaceHandle canvas(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!canvas) return;
  SDL_FillRect(canvas.get(), nullptr, 0);
  int y = 0;
  for (size_t l = 0; l < lines.size(); ++l) {
    int x = static_cast<int>(std::lround((width - lines[l].width) * HorizontalShare(look.alignment)));
    for (const SurfaceHandle& glyphs : rendered[l]) {
      MergeGlyphs(*glyphs, *canvas, x, y + lines[l].height - glyphs->h);
      x += glyphs->w;
    }
    y += lines[l].height;
  }
  entry.texture.reset(SDL_CreateTextureFromSurface(m_renderer, canvas.get()));
  if (!entry.texture) return;
  SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
  entry.width = width;
  entry.height = height;
}

void TextPainter::Trim(uint64_t frame) {
  if (frame % kFramesKept != 0) return;
  std::erase_if(m_entries, [frame](const auto& item) { return item.second.lastDrawn + kFramesKept < frame; });
}

}  // namespace Engine::Internal
