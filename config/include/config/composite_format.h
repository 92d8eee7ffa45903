#pragma once
// Composite formatting of texts with numbered places: "{0}" and "{1}" take the first and second
// argument, "{{" and "}}" stand for the braces themselves.
//
//   CompositeFormat("表[{0}]中有相同键({1})", {"MonsterConfig", "5"});   // "表[MonsterConfig]中有相同键(5)"
#include <span>
#include <string>
#include <string_view>

namespace Veltra {

// Throws std::invalid_argument for a brace that opens no place, a place that is not a number, or a
// number beyond the arguments.
std::string CompositeFormat(std::string_view format, std::span<const std::string> args);

}  // namespace Veltra
