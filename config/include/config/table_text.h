#pragma once
// The delimited table format: one record per line (line ends LF, CR or CRLF; a final line end adds
// no line), cells separated by a fixed text, no header line. Cells are views into the text.
//
//   ForEachTableRow(text, "∴", [](int row, std::span<const std::string_view> cells) { ... });
#include <span>
#include <string_view>
#include <vector>

namespace EditorTools {

// The cells of one line into `cells`. Every occurrence of `separator` ends a cell, so a line
// without one is a single cell and an empty line a single empty cell.
inline void SplitTableLine(std::string_view line, std::string_view separator, std::vector<std::string_view>& cells) {
  cells.clear();
  for (std::size_t start = 0;;) {
    const std::size_t end = line.find(separator, start);
    cells.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return;
    start = end + separator.size();
  }
}

// The first line of a table text (all of it when there is no line end).
inline std::string_view FirstTableLine(std::string_view text) { return text.substr(0, text.find_first_of("\r\n")); }

// Calls onRow(row, cells) for every line in order, rows numbered from 1.
template <class OnRow>
void ForEachTableRow(std::string_view text, std::string_view separator, OnRow&& onRow) {
  std::vector<std::string_view> cells;
  int row = 0;
  while (!text.empty()) {
    const std::size_t lineEnd = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, lineEnd);
    if (lineEnd == std::string_view::npos) {
      text = {};
    } else {
      const bool crlf = text[lineEnd] == '\r' && lineEnd + 1 < text.size() && text[lineEnd + 1] == '\n';
      text.remove_prefix(lineEnd + (crlf ? 2 : 1));
    }
    SplitTableLine(line, separator, cells);
    onRow(++row, std::span<const std::string_view>(cells));
  }
}

}  // namespace EditorTools
