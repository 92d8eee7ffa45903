#pragma once
// UTF-8 <-> UTF-16 for script strings. Both directions accept any input: malformed sequences
// become U+FFFD, so text from scripts or files never stops a conversion.
#include <string>
#include <string_view>

namespace Veltra::Scripting::Utf {

std::string ToUtf8(std::u16string_view utf16);
std::u16string ToUtf16(std::string_view utf8);

}  // namespace Veltra::Scripting::Utf
