#include "config/composite_format.h"

#include <charconv>
#include <stdexcept>

namespace Veltra {

std::string CompositeFormat(std::string_view format, std::span<const std::string> args) {
  std::string text;
  text.reserve(format.size());
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    const bool doubled = i + 1 < format.size() && format[i + 1] == c;
    if ((c == '{' || c == '}') && doubled) {
      text += c;
      ++i;
      continue;
    }
    if (c == '}') throw std::invalid_argument("a lone '}' in the format \"" + std::string(format) + "\"");
    if (c != '{') {
      text += c;
      continue;
    }
    const std::size_t close = format.find('}', i);
    std::size_t index = 0;
    const char* first = format.data() + i + 1;
    const char* last = format.data() + (close == std::string_view::npos ? format.size() : close);
    const auto parsed = std::from_chars(first, last, index);
    if (close == std::string_view::npos || first == last || parsed.ptr != last || parsed.ec != std::errc())
      throw std::invalid_argument("a place that is no number in the format \"" + std::string(format) + "\"");
    if (index >= args.size())
      throw std::invalid_argument("the format \"" + std::string(format) + "\" has a place {" + std::to_string(index) +
                                  "} beyond its " + std::to_string(args.size()) + " arguments");
    text += args[index];
    i = close;
  }
  return text;
}

}  // namespace Veltra
