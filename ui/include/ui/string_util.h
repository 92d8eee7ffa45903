#pragma once
// String cutting for names and paths built from separated parts.
#include <string>
#include <string_view>

namespace StringUtil {

// The part of `str` before occurrence number `cIndex` (counting from 0) of `c`. With fewer
// occurrences than that, the part before the last one; with none, or a negative `cIndex`, all of
// `str`.
std::string SubstringIndexOf(std::string_view str, char c, int cIndex);

}  // namespace StringUtil
