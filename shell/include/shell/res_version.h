#pragma once
// The resource version the game runs on: the version of the manifest the version check accepted,
// 0 until then. Scripts read it as Mgr.VersionCheck.ResVersion. It belongs to the version check
// manager, which will take it over; until that manager exists the value is kept here.
#include <cstdint>

namespace Veltra {

struct ResVersionState {
  static inline int32_t ResVersion = 0;
};

}  // namespace Veltra
