#pragma once
// Fills the numbered places "{0}", "{1}", ... of a screen text with values, as the translation
// table writes them. A place without a value, or any other brace, stays as it is.
#include <initializer_list>
#include <string>
#include <string_view>

namespace Veltra {

[[nodiscard]] std::string FormatText(std::string_view format, std::initializer_list<std::string_view> values);

}  // namespace Veltra
