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

}  // namespace Engine
