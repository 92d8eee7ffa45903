/*
 * Cuts a string before a chosen separator.
 */
#include "ui/string_util.h"

namespace StringUtil {

std::string SubstringIndexOf(std::string_view str, char c, int cIndex) {
  if (cIndex < 0) return std::string(str);
  size_t cut = std::string_view::npos;
  // For "a/b/c", index 1 gives "a/b"; index 5 does too, as cut keeps the last hit.
  for (size_t at = str.find(c); at != std::string_view::npos; at = str.find(c, at + 1)) {
    cut = at;
    if (cIndex-- == 0) break;
  }
  return std::string(str.substr(0, cut));
}

}  // namespace StringUtil
