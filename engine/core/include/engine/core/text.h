#pragma once
// Small text helpers shared by the engine, the shell and the tools.
#include <string>
#include <string_view>

namespace Engine {

// Lower case of ASCII letters only, so that a name never changes length and the bundle builder
// and the runtime always agree on a bundle name, whatever the locale.
inline std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// Whether `a` and `b` are the same text once ASCII letters are lower-cased; no copy is made.
[[nodiscard]] inline bool AsciiEqualsIgnoringCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace Engine
