/*
 * Turns the text form of a fault into a Fault. ParseFault cuts off the kind, looks it up in a
 * table that also says what argument the kind takes, splits that argument from the path and then
 * checks the path. Any problem leaves through Fail as an exception quoting the whole text.
 */
#include "faults.h"

#include <charconv>
#include <stdexcept>

namespace ResServer {
namespace {

// What follows the path: nothing, ":NUMBER" or ":LOCATION".
enum class Argument { None, Count, Location };

struct KindName {
  std::string_view name;
  Fault::Kind kind;
  Argument argument;
};

// A new kind needs a row here and its name in the "unknown kind" message, which is written out by
// hand.
constexpr KindName kKinds[] = {
    {"status", Fault::Kind::Status, Argument::Count},       {"reset", Fault::Kind::Reset, Argument::Count},
    {"stall", Fault::Kind::Stall, Argument::Count},         {"wrong", Fault::Kind::Wrong, Argument::None},
    {"bloat", Fault::Kind::Bloat, Argument::Count},             {"failfirst", Fault::Kind::FailFirst, Argument::Count}, {"redirect", Fault::Kind::Redirect, Argument::Location},
};

[[noreturn]] void Fail(std::string_view text, const std::string& problem) {
  throw std::invalid_argument("fault \"" + std::string(text) + "\": " + problem);
}

// `text` is the whole fault and serves the error message; `digits` is the part parsed. Signs,
// blanks, trailing characters and values too large for size_t are refused.
size_t ParseCount(std::string_view text, std::string_view digits) {
  size_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) Fail(text, "\"" + std::string(digits) + "\" is not a count");
  return value;
}

}  // namespace

Fault ParseFault(std::string_view text) {
  const size_t kindEnd = text.find(':');
  if (kindEnd == std::string_view::npos) Fail(text, "needs KIND:/PATH");
  const std::string_view kindName = text.substr(0, kindEnd);
  const KindName* kind = nullptr;
  for (const KindName& candidate : kKinds) {
    if (candidate.name == kindName) kind = &candidate;
  }
  if (!kind) Fail(text, "unknown kind \"" + std::string(kindName) + "\" (status, reset, stall, wrong, bloat, failfirst, redirect)");
  std::string_view path = text.substr(kindEnd + 1);
  Fault fault{kind->kind, {}, 0, {}};
  if (kind->argument == Argument::Count) {
    // A count holds no ':', so the last one ends the path.
    const size_t valueStart = path.rfind(':');
    // With "status:/a:b:404" the last colon leaves the path "/a:b" and the count 404.
    if (valueStart == std::string_view::npos) Fail(text, std::string(kindName) + " needs :/PATH:NUMBER");
    fault.value = ParseCount(text, path.substr(valueStart + 1));
    path = path.substr(0, valueStart);
  } else if (kind->argument == Argument::Location) {
    // A location may hold ':' ("http://host:port/"), so the first one ends the path.
    const size_t locationStart = path.find(':');
    if (locationStart == std::string_view::npos || locationStart + 1 == path.size()) Fail(text, std::string(kindName) + " needs :/PATH:LOCATION");
    fault.location = std::string(path.substr(locationStart + 1));
    path = path.substr(0, locationStart);
  }
  // Checked once the argument is cut off. A kind without one keeps the rest whole, so "wrong:/a:5"
  // has the path "/a:5".
  if (!path.starts_with('/')) Fail(text, "the path must start with \"/\"");
  if (fault.kind == Fault::Kind::Status && (fault.value < 100 || fault.value > 599)) Fail(text, "the status must be 100 to 599");
  fault.path = std::string(path);
  return fault;
}

}  // namespace ResServer
