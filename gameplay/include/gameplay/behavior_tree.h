#pragma once
// Behaviour trees as authored data: a data asset holding the root node, and node records nesting
// their children. The interpreter that runs them belongs to the game's script; this is only what
// it reads. In a bundle a tree is a data asset record:
//
//   { "class": "BTNodeAsset",
//     "nodeValue": { "isRootNode": true, "NodeType": 1, "scriptName": "",
//                    "sacriptArgs": [1.5], "position": [400, 5, 100, 100], "isRelease": false,
//                    "childNodeList": [ { ... }, ... ] } }
//
// Fields a node leaves out keep their values at construction; a field of the wrong shape, or a
// node type outside the enumeration, fails the load.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_types.h"
#include "engine/core/math.h"

namespace BehaviorTree {

enum class BTNodeType : int32_t {
  Decorator = 0,
  Selector = 1,
  ActiveSelector = 2,
  Sequence = 3,
  Filter = 4,
  Parallel = 5,
  Moniter = 6,
  Action = 7,
  Condition = 8,
};

}  // namespace BehaviorTree

struct BTNodeValue {
  bool isRootNode = true;
  BehaviorTree::BTNodeType NodeType = BehaviorTree::BTNodeType::Selector;
  std::vector<BTNodeValue> childNodeList;
  std::string scriptName;
  // Null (no arguments array) unless the node stores one.
  std::optional<std::vector<float>> sacriptArgs;
  Engine::Rect position{400, 5, 100, 100};
  bool isRelease = false;

  friend bool operator==(const BTNodeValue&, const BTNodeValue&) = default;
};

// Throws std::runtime_error saying which field is wrong.
void from_json(const nlohmann::json& json, BTNodeValue& node);
void to_json(nlohmann::json& json, const BTNodeValue& node);

class BTNodeAsset : public Engine::DataAsset {
 public:
  static constexpr const char* kClassName = "BTNodeAsset";

  // Reads the record's "nodeValue" (a default root node when it has none).
  BTNodeAsset(std::string name, nlohmann::json data);

  BTNodeValue nodeValue;

  // The record a bundle source holds for `root`.
  static nlohmann::json Record(const BTNodeValue& root);
};
