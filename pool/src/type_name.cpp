/*
 * Turns a type's runtime name into the bare name that keys the typed pools. The name is demangled,
 * stripped and cached; map entries never move, so the returned view stays valid.
 */
#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <typeindex>

#include "pool/pool_mgr.h"

namespace Veltra {
namespace {

// "Game::Inner::Bullet<int>" -> "Bullet": the last name outside any template argument list.
std::string StripToSimpleName(std::string_view full) {
  int depth = 0;
  size_t end = full.size();
  for (size_t i = 0; i < full.size(); ++i) {
    if (full[i] == '<' && depth++ == 0) end = i;
    if (full[i] == '>') --depth;
  }
  // For "Game::Bullet<A::B>" end is 12, so the search sees only "Game::Bullet" and cannot stop at
  // the "::" in the arguments.
  const std::string_view outer = full.substr(0, end);
  const size_t colon = outer.rfind("::");
  return std::string(colon == std::string_view::npos ? outer : outer.substr(colon + 2));
}

}  // namespace

std::string_view SimpleTypeName(const std::type_info& type) {
  static std::map<std::type_index, std::string> names;
  auto [entry, added] = names.try_emplace(type);
  if (added) {
    int status = 0;
    // __cxa_demangle allocates with malloc, hence free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    entry->second = StripToSimpleName(status == 0 && demangled ? demangled.get() : type.name());
  }
  return entry->second;
}

}  // namespace Veltra
