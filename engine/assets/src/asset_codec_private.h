#pragma once
// Turns payloads into asset objects. The one place allowed to construct assets.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.h"

namespace Engine::Internal {

struct AssetCodec {
  // A new asset of `type` named `name`. `source` says where the payload came from, for messages
  // (now and, for templates, when copies are made). Throws std::runtime_error with the reason
  // when the payload does not decode as that type.
  static std::unique_ptr<Asset> Decode(AssetType type, std::string name, std::vector<uint8_t> payload, std::string source);
};

}  // namespace Engine::Internal
