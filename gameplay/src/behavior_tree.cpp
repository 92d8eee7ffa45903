/*
 * Converts behaviour tree nodes between JSON and BTNodeValue, and fills an asset's root node from
 * its data. from_json works field by field: an absent field keeps the value the node already had,
 * and one that cannot be read throws std::runtime_error naming the field. ReadChildren calls
 * from_json again for each child, so one bad node deep in the tree fails the whole load. to_json
 * writes the same keys, so its output can be read back.
 */
#include "gameplay/behavior_tree.h"

#include <stdexcept>
#include <utility>

#include "engine/serialize/json_values.h"

namespace {

// Upper bound of ReadNodeType; a type placed after Condition in the enumeration is rejected until
// this names it.
constexpr int kLastNodeType = static_cast<int>(BehaviorTree::BTNodeType::Condition);

[[noreturn]] void Fail(const std::string& field, const std::string& expected) {
  throw std::runtime_error("behaviour tree node: \"" + field + "\" must be " + expected);
}

template <Engine::JsonValueType T>
void ReadOptional(const nlohmann::json& node, const char* field, T& out) {
  const auto value = node.find(field);
  if (value != node.end() && !Engine::ReadJsonValue(*value, out)) Fail(field, std::string(Engine::JsonTypeDescription<T>()));
}

// The number starts as the current type, so an absent field passes the range check unchanged. The
// check comes before the cast, so an out-of-range number never reaches `out`.
void ReadNodeType(const nlohmann::json& node, BehaviorTree::BTNodeType& out) {
  int number = static_cast<int>(out);
  ReadOptional(node, "NodeType", number);
  if (number < 0 || number > kLastNodeType) Fail("NodeType", "a node type from 0 to " + std::to_string(kLastNodeType));
  out = static_cast<BehaviorTree::BTNodeType>(number);
}

// Absent and null differ: absent keeps the node's arguments, null clears them. An empty array
// gives a list with no elements, which to_json writes back as an array and not as null.
void ReadArguments(const nlohmann::json& node, std::optional<std::vector<float>>& out) {
  const auto value = node.find("sacriptArgs");
  if (value == node.end()) return;
  if (value->is_null()) {
    out.reset();
    return;
  }
  std::vector<float> arguments;
  if (!Engine::ReadJsonValue(*value, arguments)) Fail("sacriptArgs", "null or an array of numbers");
  out = std::move(arguments);
}

// The vector only carries the four numbers: [10, 20, 200, 80] arrives with z = 200 as the width
// and w = 80 as the height.
void ReadPosition(const nlohmann::json& node, Engine::Rect& out) {
  const auto value = node.find("position");
  if (value == node.end()) return;
  Engine::Vector4 rect;
  if (!Engine::ReadJsonValue(*value, rect)) Fail("position", "an array of 4 numbers (x, y, width, height)");
  out = {rect.x, rect.y, rect.z, rect.w};
}

void ReadChildren(const nlohmann::json& node, std::vector<BTNodeValue>& out) {
  const auto value = node.find("childNodeList");
  if (value == node.end()) return;
  if (!value->is_array()) Fail("childNodeList", "an array of nodes");
  // Earlier children are replaced, not merged, so a field absent in a child takes the default of a
  // new node.
  out.assign(value->size(), BTNodeValue{});
  for (size_t i = 0; i < value->size(); ++i) from_json((*value)[i], out[i]);
}

}  // namespace

void from_json(const nlohmann::json& json, BTNodeValue& node) {
  if (!json.is_object()) throw std::runtime_error("behaviour tree node: a node must be a JSON object");
  ReadOptional(json, "isRootNode", node.isRootNode);
  ReadNodeType(json, node.NodeType);
  ReadChildren(json, node.childNodeList);
  ReadOptional(json, "scriptName", node.scriptName);
  ReadArguments(json, node.sacriptArgs);
  ReadPosition(json, node.position);
  ReadOptional(json, "isRelease", node.isRelease);
}

void to_json(nlohmann::json& json, const BTNodeValue& node) {
  json = nlohmann::json::object();
  json["isRootNode"] = node.isRootNode;
  json["NodeType"] = static_cast<int>(node.NodeType);
  json["childNodeList"] = nlohmann::json::array();
  for (const BTNodeValue& child : node.childNodeList) json["childNodeList"].push_back(child);
  json["scriptName"] = node.scriptName;
  json["sacriptArgs"] = node.sacriptArgs ? nlohmann::json(*node.sacriptArgs) : nlohmann::json(nullptr);
  json["position"] = {node.position.x, node.position.y, node.position.width, node.position.height};
  json["isRelease"] = node.isRelease;
}

BTNodeAsset::BTNodeAsset(std::string name, nlohmann::json data) : DataAsset(std::move(name), std::move(data)) {
  // Reads from Data() because the parameter has been moved into the base. Without "nodeValue" the
  // root stays a default node.
  if (const auto root = Data().find("nodeValue"); root != Data().end()) from_json(*root, nodeValue);
}

nlohmann::json BTNodeAsset::Record(const BTNodeValue& root) { return {{"class", kClassName}, {"nodeValue", root}}; }
