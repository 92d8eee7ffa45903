/*
 * Fills the numbered places of a text in a single left-to-right pass, so a value that itself
 * contains {0} is not expanded again.
 */
#include "update/text_format.h"

#include <vector>

namespace Veltra {

std::string FormatText(std::string_view format, std::initializer_list<std::string_view> values) {
  const std::vector<std::string_view> byIndex(values);
  std::string text;
  text.reserve(format.size());
  for (size_t at = 0; at < format.size(); ++at) {
    // Only single-digit places occur in the screen's texts.
    const bool place = format[at] == '{' && at + 2 < format.size() && format[at + 1] >= '0' && format[at + 1] <= '9' &&
                       format[at + 2] == '}';
    const size_t index = place ? static_cast<size_t>(format[at + 1] - '0') : 0;
    // A place with no value stays as written: {2} with two values is copied character by
    // character.
    if (place && index < byIndex.size()) {
      text += byIndex[index];
      at += 2;
    } else {
      text += format[at];
    }
  }
  return text;
}

}  // namespace Veltra
