#pragma once
// The shell's rich-text tags as runs of styled text: <color=…>, <b>, <i> and <size=N>, nested, each
// closed by its </…> tag. Other tags the shell knows (<material>, <quad>) are dropped; anything
// else in angle brackets is text.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace Engine::Internal {

struct TextRun {
  std::string text;
  Color color;
  int size = 14;
  bool bold = false;
  bool italic = false;
};

// `color` and `size` apply outside any tag. Without `rich`, the whole text is one run.
std::vector<TextRun> ParseRichText(std::string_view text, Color color, int size, bool rich);

// "#rgb", "#rrggbb", "#rrggbbaa" or one of the colour names (red, green, blue, white, black,
// yellow, cyan, magenta, grey, gray, orange); false when it is none of them.
bool ParseColorValue(std::string_view value, Color& color);

}  // namespace Engine::Internal
