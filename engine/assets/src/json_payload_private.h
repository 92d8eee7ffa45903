#pragma once
// Reading the JSON payloads of assets. Every problem throws std::runtime_error saying which field
// is wrong and how.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/serialize/json_values.h"

namespace Engine::Internal {

// Parses a payload as JSON and refuses documents nested deeper than any asset needs, so that
// the recursive readers after this one can not run out of stack on a hostile file.
nlohmann::json ParseJsonPayload(std::span<const uint8_t> payload);

// `value` must be a JSON object; `what` names it ("a Texture record").
void RequireObject(const nlohmann::json& value, std::string_view what);

template <JsonValueType T>
T RequiredField(const nlohmann::json& object, const std::string& key) {
  const auto value = object.find(key);
  if (value == object.end()) throw std::runtime_error("\"" + key + "\" is missing");
  T out{};
  if (!ReadJsonValue(*value, out)) throw std::runtime_error("\"" + key + "\" must be " + std::string(JsonTypeDescription<T>()));
  return out;
}

template <JsonValueType T>
T OptionalField(const nlohmann::json& object, const std::string& key, T fallback) {
  return object.contains(key) ? RequiredField<T>(object, key) : fallback;
}

// A rectangle as [x, y, width, height].
Rect RequiredRect(const nlohmann::json& object, const std::string& key);

}  // namespace Engine::Internal
