/*
 * Converts text between UTF-8 and UTF-16 one code point at a time. Each direction decodes a code
 * point, puts U+FFFD in place of what is malformed, and passes the result to the encoder of the
 * other form. The encoders check nothing, so the decoding side must hand them only valid code
 * points.
 */
#include "utf.h"

#include <cstdint>

namespace Veltra::Scripting::Utf {
namespace {

constexpr char32_t Replacement = 0xFFFD;

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    // Leaves 20 bits, ten for each half: U+1F600 becomes 0xF600, giving D83D and DE00.
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 | (c >> 10));
    out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
  }
}

// Decodes the sequence at utf8[at], advancing `at`. A malformed sequence (bad lead or continuation
// byte, overlong form, surrogate, beyond U+10FFFF, cut off) yields U+FFFD and skips one byte.
char32_t DecodeUtf8(std::string_view utf8, size_t& at) {
  const auto lead = static_cast<uint8_t>(utf8[at]);
  int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || at + length > utf8.size()) {
    ++at;
    return Replacement;
  }
  // The mask strips the length marker from the lead byte: for length 3, 0x7F >> 3 keeps the low
  // four bits.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(utf8[at + i]);
    if ((next & 0xC0) != 0x80) {
      // Only the lead is skipped, so E2 41 gives U+FFFD and still keeps the 'A'.
      ++at;
      return Replacement;
    }
    c = (c << 6) | (next & 0x3F);
  }
  // Indexed by length; C0 80 decodes to 0, below 0x80, and is rejected as overlong.
  constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < smallest[length] || c > 0x10FFFF || IsHighSurrogate(c) || IsLowSurrogate(c)) {
    ++at;
    return Replacement;
  }
  at += length;
  return c;
}

}  // namespace

std::string ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    if (IsHighSurrogate(c) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
      // Advancing i consumes the low half, which would otherwise be replaced as a lone surrogate
      // on the next pass.
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      c = Replacement;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::u16string ToUtf16(std::string_view utf8) {
  std::u16string out;
  // Enough for any input, as no byte yields more than one unit.
  out.reserve(utf8.size());
  // DecodeUtf8 moves `at` by at least one byte even on failure, so the loop ends.
  for (size_t at = 0; at < utf8.size();) AppendUtf16(out, DecodeUtf8(utf8, at));
  return out;
}

}  // namespace Veltra::Scripting::Utf
