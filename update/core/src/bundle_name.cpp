#include "update/bundle_name.h"

#include <cctype>

#include "engine/core/text.h"
#include "text_fields.h"
#include "update/manifest_error.h"

namespace Veltra {
namespace {

// The checks below say what is wrong as static text, or null: a manifest of 200 000 names is
// checked without making a string for each character and segment that is fine.
const char* SegmentProblem(std::string_view segment) {
  if (segment.empty()) return "has an empty segment";
  if (segment == ".") return "has a \".\" segment";
  if (segment == "..") return "has a \"..\" segment";
  return nullptr;
}

const char* CharacterProblem(unsigned char c) {
  if (c < 0x20 || c == 0x7f) return "contains a control character";
  if (c == '\\') return "contains \"\\\"";
  if (c == ':') return "contains \":\"";
  if (c == '|') return "contains \"|\"";
  return nullptr;
}

std::optional<std::string> ReservedProblem(std::string_view firstSegment) {
  for (const std::string_view reserved : ReservedNames) {
    if (Engine::AsciiEqualsIgnoringCase(firstSegment, reserved)) return "takes the reserved name \"" + std::string(reserved) + "\"";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> BundleNameProblem(std::string_view name) {
  if (name.empty()) return "is empty";
  if (name.front() == '/') return "starts at the root";
  for (const char c : name) {
    if (const char* problem = CharacterProblem(static_cast<unsigned char>(c))) return problem;
  }
  if (auto problem = ReservedProblem(name.substr(0, name.find('/')))) return problem;
  for (size_t start = 0;;) {
    const size_t end = name.find('/', start);
    if (const char* problem = SegmentProblem(name.substr(start, end - start))) return problem;
    if (end == std::string_view::npos) return std::nullopt;
    start = end + 1;
  }
}

void CheckBundleName(std::string_view name) {
  if (auto problem = BundleNameProblem(name)) {
    throw ManifestError("the bundle name \"" + Internal::Printable(name) + "\" " + *problem);
  }
}

std::filesystem::path BundlePath(const std::filesystem::path& folder, std::string_view name) {
  CheckBundleName(name);
  return folder / std::filesystem::path(std::string(name));
}

std::string BundleURL(std::string_view rootURL, std::string_view name) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string url(rootURL);
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = std::isalnum(byte) != 0 && byte < 0x80;
    if (plain || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      url += c;
    } else {
      url += '%';
      url += kHex[byte >> 4];
      url += kHex[byte & 0xF];
    }
  }
  return url;
}

std::filesystem::path StagingPath(const std::filesystem::path& folder, std::string_view name) {
  return BundlePath(folder / StagingFolder, name);
}

}  // namespace Veltra
