/*
 * Parses JSON payloads and checks their shape, throwing std::runtime_error with a readable message
 * when something does not fit. A document is parsed first and then measured for depth before any
 * caller sees it.
 */
#include "json_payload_private.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace Engine::Internal {
namespace {

// Far deeper than any template or record is nested, far shallower than a stack would mind.
constexpr int kMaxJsonDepth = 256;

// Keeps its own stack of values instead of recursing, so a deep document can not exhaust the call
// stack here. The root is level 1 and scalars count too: in [[7]] the number is at level 3.
void CheckDepth(const nlohmann::json& root) {
  std::vector<std::pair<const nlohmann::json*, int>> pending{{&root, 1}};
  while (!pending.empty()) {
    const auto [value, depth] = pending.back();
    pending.pop_back();
    if (depth > kMaxJsonDepth) throw std::runtime_error("JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    if (!value->is_structured()) continue;
    for (const nlohmann::json& child : *value) pending.emplace_back(&child, depth + 1);
  }
}

}  // namespace

nlohmann::json ParseJsonPayload(std::span<const uint8_t> payload) {
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(payload.begin(), payload.end());
  } catch (const nlohmann::json::exception& error) {  // a syntax error, or a number out of any range
    // The library's exceptions do not derive from std::runtime_error, so they are translated for
    // callers that catch that type.
    throw std::runtime_error(std::string("not valid JSON: ") + error.what());
  }
  CheckDepth(document);
  return document;
}

void RequireObject(const nlohmann::json& value, std::string_view what) {
  if (!value.is_object()) throw std::runtime_error(std::string(what) + " must be a JSON object");
}

Rect RequiredRect(const nlohmann::json& object, const std::string& key) {
  const auto value = object.find(key);
  if (value == object.end()) throw std::runtime_error("\"" + key + "\" is missing");
  Vector4 corners;
  if (!ReadJsonValue(*value, corners)) throw std::runtime_error("\"" + key + "\" must be [x, y, width, height]");
  // The vector only carries four numbers: [10, 20, 30, 40] gives x 10, y 20, width 30 and height
  // 40.
  return {corners.x, corners.y, corners.z, corners.w};
}

}  // namespace Engine::Internal
