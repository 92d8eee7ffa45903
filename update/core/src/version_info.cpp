#include "update/version_info.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/text.h"
namespace Veltra {
namespace {

// A JSON integer that `T` holds exactly; a fraction, an exponent form, a boolean or a number out
// of range is none (the library would convert them all, casting out-of-range floats undefinedly).
template <class T>
std::optional<T> ExactInteger(const nlohmann::json& value) {
  if (value.is_number_unsigned()) {
    const auto number = value.get<uint64_t>();
    if (number <= static_cast<uint64_t>(std::numeric_limits<T>::max())) return static_cast<T>(number);
  } else if (value.is_number_integer()) {
    const auto number = value.get<int64_t>();
    if (number >= std::numeric_limits<T>::min() && number <= std::numeric_limits<T>::max()) return static_cast<T>(number);
  }
  return std::nullopt;
}

template <class T>
void ReadMember(const nlohmann::json& answer, const char* name, T& field) {
  const auto member = answer.find(name);
  if (member == answer.end()) return;
  const auto wrongType = [name] { return std::runtime_error(std::string("the version answer's ") + name + " has the wrong type"); };
  if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
    const std::optional<T> number = ExactInteger<T>(*member);
    if (!number) throw wrongType();
    field = *number;
  } else {
    try {
      field = member->get<T>();
    } catch (const nlohmann::json::exception&) {
      throw wrongType();
    }
  }
}

// The next dot-separated part of `version`, consumed from it; "" once it is used up.
std::string_view NextPart(std::string_view& version) {
  const std::size_t dot = version.find('.');
  const std::string_view part = version.substr(0, dot);
  version = dot == std::string_view::npos ? std::string_view() : version.substr(dot + 1);
  return part;
}

bool AllDigits(std::string_view part) {
  return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits of any length compare as numbers: without leading zeros, the longer is the larger.
int CompareNumbers(std::string_view left, std::string_view right) {
  left.remove_prefix(std::min(left.find_first_not_of('0'), left.size()));
  right.remove_prefix(std::min(right.find_first_not_of('0'), right.size()));
  if (left.size() != right.size()) return left.size() < right.size() ? -1 : 1;
  return left.compare(right);
}

int ComparePart(std::string_view left, std::string_view right) {
  if (left.empty()) left = "0";
  if (right.empty()) right = "0";
  if (AllDigits(left) && AllDigits(right)) return CompareNumbers(left, right);
  return left.compare(right);
}

}  // namespace

std::optional<VersionInfo> VersionInfo::Parse(std::string_view text) {
  nlohmann::json answer;
  try {
    answer = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& error) {  // a syntax error, or a number out of any range
    throw std::runtime_error(std::string("the version answer is not JSON: ") + error.what());
  }
  return FromJson(answer);
}

std::optional<VersionInfo> VersionInfo::FromJson(const nlohmann::json& answer) {
  if (answer.is_null()) return std::nullopt;
  if (!answer.is_object()) throw std::runtime_error("the version answer is not a JSON object");
  VersionInfo info;
  ReadMember(answer, "Platform", info.Platform);
  ReadMember(answer, "AppVersion", info.AppVersion);
  ReadMember(answer, "ResVersion", info.ResVersion);
  ReadMember(answer, "IsForcedUpdate", info.IsForcedUpdate);
  ReadMember(answer, "ApkState", info.ApkState);
  ReadMember(answer, "ResURL", info.ResURL);
  ReadMember(answer, "AppDownloadURL", info.AppDownloadURL);
  ReadMember(answer, "ServState", info.ServState);
  ReadMember(answer, "LoginUrl", info.LoginUrl);
  return info;
}

std::string UniversalSortableLocalTime(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%SZ", &local);
  return text;
}

std::string VersionRequestURL(std::string_view serverURL, std::string_view appVersion, std::string_view platform,
                              bool isCDN, std::time_t now) {
  std::string url = std::string(serverURL) + "Version?v=" + std::string(appVersion) + "&pf=" + std::string(platform);
  if (!isCDN) url += "&t=" + UniversalSortableLocalTime(now);
  return url;
}

bool ForcesNewerResources(std::string_view versionList, std::string_view platform, int32_t currentResVersion) {
  nlohmann::json list;
  try {
    list = nlohmann::json::parse(versionList);
  } catch (const nlohmann::json::exception& error) {
    throw std::runtime_error(std::string("the platform version list is not JSON: ") + error.what());
  }
  if (!list.is_array()) throw std::runtime_error("the platform version list is not a JSON array");
  for (const nlohmann::json& entry : list) {
    const std::optional<VersionInfo> info = VersionInfo::FromJson(entry);
    if (!info || Engine::AsciiLower(info->Platform) != Engine::AsciiLower(platform)) continue;
    return info->ResVersion > currentResVersion && info->IsForcedUpdate;
  }
  return false;
}

std::string NormaliseResURL(std::string_view url) {
  const std::size_t end = url.find_last_not_of('/');
  return std::string(end == std::string_view::npos ? std::string_view() : url.substr(0, end + 1)) + "/";
}

int CompareAppVersions(std::optional<std::string_view> left, std::optional<std::string_view> right) {
  if (!left || !right) return left ? 1 : (right ? -1 : 0);
  std::string_view a = *left, b = *right;
  while (!a.empty() || !b.empty()) {
    const int order = ComparePart(NextPart(a), NextPart(b));
    if (order != 0) return order < 0 ? -1 : 1;
  }
  return 0;
}

}  // namespace Veltra
