#include "update/size_text.h"

#include <charconv>

namespace Veltra {

std::string getSizeString(uint64_t size) {
  constexpr uint64_t kMebibyte = 1024 * 1024;
  const bool inKibibytes = size <= kMebibyte;
  const float value = static_cast<float>(size) * (inKibibytes ? 1.0f / 1024 : 1.0f / kMebibyte);
  char digits[64];
  const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
  return std::string(digits, result.ptr) + (inKibibytes ? "K" : "M");
}

}  // namespace Veltra
