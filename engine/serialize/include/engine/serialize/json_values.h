#pragma once
// How engine values appear in JSON documents: vectors and colours as arrays of numbers
// ([x, y, z], [r, g, b, a]), the rest as JSON's own types. Reading is strict: a value of the wrong
// JSON type is refused rather than converted (no 1.5 for an integer, no true for a number).
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace Engine {

namespace JsonDetail {

template <size_t N>
void CheckNumberArray(const nlohmann::json& value) {
  const bool ok = value.is_array() && value.size() == N &&
                  std::ranges::all_of(value, [](const nlohmann::json& item) { return item.is_number(); });
  if (!ok) throw nlohmann::json::type_error::create(302, "expected an array of " + std::to_string(N) + " numbers", &value);
}

inline bool FitsInt(const nlohmann::json& value) {
  if (value.is_number_unsigned()) return value.get<uint64_t>() <= INT_MAX;
  if (!value.is_number_integer()) return false;
  const auto number = value.get<int64_t>();
  return number >= INT_MIN && number <= INT_MAX;
}

}  // namespace JsonDetail

inline void to_json(nlohmann::json& json, const Vector2& v) { json = {v.x, v.y}; }
inline void to_json(nlohmann::json& json, const Vector3& v) { json = {v.x, v.y, v.z}; }
inline void to_json(nlohmann::json& json, const Vector4& v) { json = {v.x, v.y, v.z, v.w}; }
inline void to_json(nlohmann::json& json, const Color& c) { json = {c.r, c.g, c.b, c.a}; }

inline void from_json(const nlohmann::json& json, Vector2& v) {
  JsonDetail::CheckNumberArray<2>(json);
  v = {json[0].get<float>(), json[1].get<float>()};
}
inline void from_json(const nlohmann::json& json, Vector3& v) {
  JsonDetail::CheckNumberArray<3>(json);
  v = {json[0].get<float>(), json[1].get<float>(), json[2].get<float>()};
}
inline void from_json(const nlohmann::json& json, Vector4& v) {
  JsonDetail::CheckNumberArray<4>(json);
  v = {json[0].get<float>(), json[1].get<float>(), json[2].get<float>(), json[3].get<float>()};
}
inline void from_json(const nlohmann::json& json, Color& c) {
  JsonDetail::CheckNumberArray<4>(json);
  c = {json[0].get<float>(), json[1].get<float>(), json[2].get<float>(), json[3].get<float>()};
}

// The value types that documents and reflected fields carry.
template <class T>
concept JsonValueType = std::same_as<T, bool> || std::same_as<T, int> || std::same_as<T, float> ||
                        std::same_as<T, std::string> || std::same_as<T, Vector2> || std::same_as<T, Vector3> ||
                        std::same_as<T, Vector4> || std::same_as<T, Color>;

// For error messages: what a value of type T must look like.
template <JsonValueType T>
constexpr std::string_view JsonTypeDescription() {
  if constexpr (std::is_same_v<T, bool>) return "true or false";
  else if constexpr (std::is_same_v<T, int>) return "a 32-bit integer";
  else if constexpr (std::is_same_v<T, float>) return "a number";
  else if constexpr (std::is_same_v<T, std::string>) return "a string";
  else if constexpr (std::is_same_v<T, Vector2>) return "an array of 2 numbers";
  else if constexpr (std::is_same_v<T, Vector3>) return "an array of 3 numbers";
  else return "an array of 4 numbers";
}

// Reads `value` into `out`; false (and `out` untouched) when it has the wrong JSON type.
template <JsonValueType T>
bool ReadJsonValue(const nlohmann::json& value, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean()) return false;
  } else if constexpr (std::is_same_v<T, int>) {
    if (!JsonDetail::FitsInt(value)) return false;
  } else if constexpr (std::is_same_v<T, float>) {
    if (!value.is_number()) return false;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!value.is_string()) return false;
  }
  try {
    out = value.get<T>();
  } catch (const nlohmann::json::exception&) {
    return false;
  }
  return true;
}

// An array field: a JSON array whose every item is a T. One bad item refuses the whole array.
template <JsonValueType T>
bool ReadJsonValue(const nlohmann::json& value, std::vector<T>& out) {
  if (!value.is_array()) return false;
  std::vector<T> items(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    if (!ReadJsonValue(value[i], items[i])) return false;
  }
  out = std::move(items);
  return true;
}

}  // namespace Engine
