#pragma once
// The version server's answer and what the check does with it before deciding: the record mapped
// from JSON by member name, the normalised resource URL, and the comparison of application versions.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Veltra {

// Strings left out of the answer stay empty (the empty text stands for "none").
struct VersionInfo {
  std::string Platform;
  std::string AppVersion;
  int32_t ResVersion = 0;
  bool IsForcedUpdate = false;
  int32_t ApkState = 0;
  std::string ResURL;
  std::string AppDownloadURL;
  int32_t ServState = 0;
  std::string LoginUrl;

  // The record of a version answer: members matched by exact name, missing ones left at their
  // defaults, others ignored. A JSON null gives nullopt; text that is no JSON object, or a member of
  // the wrong JSON type, throws std::runtime_error saying which.
  static std::optional<VersionInfo> Parse(std::string_view text);
  // The same for an already parsed JSON value.
  static std::optional<VersionInfo> FromJson(const nlohmann::json& answer);
};

// The version request: server + "Version?v=" + app version + "&pf=" + platform, and, when no
// caching server sits in front (`isCDN` false), "&t=" + the local time as "yyyy-MM-dd HH:mm:ssZ"
// so that nothing answers from a cache. Values go in as they are.
std::string VersionRequestURL(std::string_view serverURL, std::string_view appVersion, std::string_view platform,
                              bool isCDN, std::time_t now);
// The local time as "yyyy-MM-dd HH:mm:ssZ" (not converted to universal time; the Z is literal).
std::string UniversalSortableLocalTime(std::time_t now);

// Whether the platform version list (a JSON array of version answers) forces a newer resource
// version than `currentResVersion`: its first record for `platform` (letter case ignored) has a
// higher ResVersion and IsForcedUpdate. False when no record matches; text that is no such list
// throws std::runtime_error.
bool ForcesNewerResources(std::string_view versionList, std::string_view platform, int32_t currentResVersion);

// Every trailing "/" removed and exactly one added: the base the manifest and bundle names follow.
std::string NormaliseResURL(std::string_view url);

// Orders application versions such as "1.0.10" and "1.0.9" by their dot-separated parts: parts
// made of digits compare as numbers, other parts as text, a missing part counts as 0, and a missing
// version (nullopt) is lower than any version. Returns <0, 0 or >0.
int CompareAppVersions(std::optional<std::string_view> left, std::optional<std::string_view> right);

}  // namespace Veltra
