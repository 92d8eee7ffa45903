/*
 * Splits marked-up text into runs that each have one colour, size, bold and italic setting.
 * ParseRichText walks the string from tag to tag, passing the text between them to
 * RunBuilder::AddText and the tags to ApplyTag, which pushes and pops styles on a stack whose top
 * styles the next text. Colour values go through ParseColorValue, which takes a name or hex digits
 * after '#'.
 */
#include "rich_text.h"

#include <array>
#include <charconv>
#include <utility>

namespace Engine::Internal {
namespace {

constexpr std::array<std::pair<std::string_view, Color>, 11> kNamedColors{{
    {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"yellow", {1, 0.92f, 0.016f, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"orange", {1, 0.65f, 0, 1}},
}};

// from_chars stops without an error at the first character that is no digit, so the end check is
// what rejects "4g".
bool HexDigits(std::string_view digits, int& value) {
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  return error == std::errc() && end == digits.data() + digits.size();
}

struct Style {
  Color color;
  int size;
  bool bold;
  bool italic;
};

class RunBuilder {
 public:
  RunBuilder(Color color, int size) { m_stack.push_back({color, size, false, false}); }

  void AddText(std::string_view text) {
    if (text.empty()) return;
    const Style& style = m_stack.back();
    if (!m_runs.empty() && SameStyle(m_runs.back(), style)) {
      m_runs.back().text += text;
    } else {
      m_runs.push_back({std::string(text), style.color, style.size, style.bold, style.italic});
    }
  }

  // False when `tag` (what stands between '<' and '>') is not one of ours: it is then text.
  bool ApplyTag(std::string_view tag) {
    const bool closing = tag.starts_with('/');
    if (closing) tag.remove_prefix(1);
    const size_t equals = tag.find('=');
    const std::string_view name = tag.substr(0, equals);
    const std::string_view value = equals == std::string_view::npos ? std::string_view() : tag.substr(equals + 1);
    if (name != "b" && name != "i" && name != "color" && name != "size" && name != "material" && name != "quad") return false;
    // Both are swallowed without touching the stack, opening or closing, so they take no style
    // away from an enclosing tag.
    if (name == "material" || name == "quad") return true;
    if (closing) {
      // The closing tag's name is not compared; it ends the innermost style. The base style stays,
      // so back() is valid after a stray closing tag.
      if (m_stack.size() > 1) m_stack.pop_back();
      return true;
    }
    Style style = m_stack.back();
    if (name == "b") style.bold = true;
    if (name == "i") style.italic = true;
    if (name == "color") ParseColorValue(value, style.color);
    if (name == "size") {
      int size = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
      if (error == std::errc() && size > 0) style.size = size;
    }
    // Pushed even when the value did not parse, then as a copy of the enclosing style, so the
    // closing tag has an entry of its own to pop.
    m_stack.push_back(style);
    return true;
  }

  std::vector<TextRun> Take() { return std::move(m_runs); }

 private:
  static bool SameStyle(const TextRun& run, const Style& style) {
    return run.color == style.color && run.size == style.size && run.bold == style.bold && run.italic == style.italic;
  }

  std::vector<Style> m_stack;
  std::vector<TextRun> m_runs;
};

}  // namespace

bool ParseColorValue(std::string_view value, Color& color) {
  for (const auto& [name, named] : kNamedColors) {
    if (value == name) {
      color = named;
      return true;
    }
  }
  if (!value.starts_with('#')) return false;
  value.remove_prefix(1);
  int channels[4] = {0, 0, 0, 255};
  if (value.size() == 3) {
    for (int i = 0; i < 3; ++i) {
      if (!HexDigits(value.substr(i, 1), channels[i])) return false;
      // Repeats the digit: 'f' is 15 * 17 = 255 and '8' is 136, the same as "ff" and "88".
      channels[i] *= 17;
    }
  } else if (value.size() == 6 || value.size() == 8) {
    for (size_t i = 0; i < value.size() / 2; ++i) {
      if (!HexDigits(value.substr(i * 2, 2), channels[i])) return false;
    }
  } else {
    return false;
  }
  color = {channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f};
  return true;
}

std::vector<TextRun> ParseRichText(std::string_view text, Color color, int size, bool rich) {
  RunBuilder builder(color, size);
  while (rich && !text.empty()) {
    const size_t open = text.find('<');
    const size_t close = open == std::string_view::npos ? open : text.find('>', open);
    // With no '<' left, or none that is closed, the rest is plain text, added after the loop.
    if (close == std::string_view::npos) break;
    builder.AddText(text.substr(0, open));
    const std::string_view tag = text.substr(open + 1, close - open - 1);
    // In "1 < 2 > 0" the tag " 2 " is unknown, so "< 2 >" goes in with its brackets and the whole
    // string ends up in one run.
    if (!builder.ApplyTag(tag)) builder.AddText(text.substr(open, close - open + 1));
    text.remove_prefix(close + 1);
  }
  builder.AddText(text);
  return builder.Take();
}

}  // namespace Engine::Internal
