/*
 * Lays out UI items as text in two shapes: rows of a block, where line breaks start new rows, and
 * one log line per item, where they become " / ". The layout functions take texts and percentages
 * as the snapshot holds them and don't call StripRichText or WholePercent, so tags and range must
 * be settled before an item gets here. Nothing is kept between calls.
 */
#include "ui_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace Engine {
namespace {

constexpr int kBarCells = 20;
constexpr std::array<std::string_view, 6> kRichTextTags = {"b", "i", "color", "size", "material", "quad"};

// `tag` is what stands between '<' and '>'.
bool IsRichTextTag(std::string_view tag) {
  if (tag.starts_with('/')) tag.remove_prefix(1);
  // With no '=', find gives npos and the whole tag is the name. "/color" and "color=red" both come
  // down to "color"; the match is case-sensitive.
  const std::string_view name = tag.substr(0, tag.find('='));
  return std::ranges::find(kRichTextTags, name) != kRichTextTags.end();
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  // The rest after the last break is added even when empty, so the result has at least one line:
  // "" gives one empty line, "a\n" gives "a" and "".
  lines.push_back(text.substr(start));
  return lines;
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string joined;
  for (const std::string& part : parts) {
    // Tests the text so far, not the position, so empty parts at the front leave no separator
    // behind.
    if (!joined.empty()) joined += separator;
    joined += part;
  }
  return joined;
}

// A multi-line text on one log line.
std::string OneLine(const std::string& text) { return Join(SplitLines(text), " / "); }

std::string ButtonRow(const std::vector<UiButtonEntry>& buttons, std::string_view separator) {
  std::vector<std::string> parts;
  for (const UiButtonEntry& button : buttons) {
    parts.push_back("[" + std::to_string(button.number) + "] " + button.label + (button.interactable ? "" : " (off)"));
  }
  return Join(parts, separator);
}

void AddDialogLines(const UiItem& dialog, std::vector<std::string>& lines) {
  for (size_t i = 0; i < dialog.texts.size(); ++i) {
    // Only the first text is framed as a heading, on each of its lines.
    for (const std::string& line : SplitLines(dialog.texts[i])) lines.push_back(i == 0 ? "== " + line + " ==" : line);
  }
  lines.push_back(ButtonRow(dialog.buttons, "  "));
}

std::string KeysLine(size_t buttonCount) {
  // The range ends at 9: twelve buttons still give "1-9".
  const size_t pressable = std::min<size_t>(buttonCount, 9);
  if (pressable == 0) return "keys: q quit";
  const std::string range = pressable == 1 ? "1" : "1-" + std::to_string(pressable);
  return "keys: " + range + " press a button, q quit";
}

}  // namespace

std::string StripRichText(std::string_view text) {
  std::string plain;
  while (!text.empty()) {
    const size_t open = text.find('<');
    const size_t close = open == std::string_view::npos ? open : text.find('>', open);
    // Without a closing '>' the remainder is plain text and is kept whole, as in "1 < 2".
    if (close == std::string_view::npos) break;
    plain += text.substr(0, open);
    const std::string_view tag = text.substr(open + 1, close - open - 1);
    if (!IsRichTextTag(tag)) plain += text.substr(open, close - open + 1);
    text.remove_prefix(close + 1);
  }
  plain += text;
  return plain;
}

int WholePercent(float normalized) {
  // The small allowance keeps values like 0.29 (28.999… after scaling) at the percent they name.
  const int percent = static_cast<int>(std::floor(normalized * 100.0 + 1e-4));
  // Values outside 0..1 end at the limits: 1.2 gives 120, then 100.
  return std::clamp(percent, 0, 100);
}

std::string ProgressBar(int percent) {
  // Integer division rounds down, so 99 fills 19 cells and only 100 fills all 20. The percentage
  // must be within 0..100, or one of the two cell counts turns negative.
  const int filled = percent * kBarCells / 100;
  char number[8];
  std::snprintf(number, sizeof number, "%3d%%", percent);
  return "[" + std::string(filled, '#') + std::string(kBarCells - filled, '-') + "] " + number;
}

std::vector<std::string> BlockLines(const UiSnapshot& snapshot) {
  std::vector<std::string> lines;
  for (const UiItem& item : snapshot.items) {
    switch (item.kind) {
      case UiItemKind::Label:
        // A label must carry at least one text, since front() needs an element.
        for (const std::string& line : SplitLines(item.texts.front())) lines.push_back(line);
        break;
      case UiItemKind::Progress: lines.push_back(ProgressBar(item.percent)); break;
      case UiItemKind::Dialog: AddDialogLines(item, lines); break;
    }
  }
  lines.push_back(KeysLine(snapshot.buttons.size()));
  return lines;
}

std::string PlainLine(const UiItem& item) {
  switch (item.kind) {
    case UiItemKind::Label: return "[ui] " + OneLine(item.texts.front());
    case UiItemKind::Progress: return "[ui] progress " + std::to_string(item.percent) + "%";
    case UiItemKind::Dialog: {
      std::vector<std::string> parts;
      for (const std::string& text : item.texts) parts.push_back(OneLine(text));
      parts.push_back(ButtonRow(item.buttons, " "));
      // For example "[ui] dialog: Title | first / second | [1] OK [2] Cancel (off)".
      return "[ui] dialog: " + Join(parts, " | ");
    }
  }
  return {};
}

}  // namespace Engine
