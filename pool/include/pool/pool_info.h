#pragma once
// How a pool is described in editor-set data. The shell itself reads none of these.
#include <cstdint>
#include <string>

#include "engine/assets/asset_types.h"
#include "engine/core/ref.h"

namespace Veltra {

struct PoolInfo {
  std::string poolName;
  Engine::Ref<Engine::ObjectTemplate> prefab;
  int32_t poolSize = 0;
  bool fixedSize = false;
};

}  // namespace Veltra
