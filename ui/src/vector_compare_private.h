#pragma once
#include "engine/core/math.h"

namespace Veltra::Internal {

// Vectors closer than 1e-5 count as equal, so values that went through float arithmetic (a scale
// tweened down to zero, a point computed twice) still compare equal.
inline bool Approximately(Engine::Vector3 a, Engine::Vector3 b) {
  const Engine::Vector3 d = a - b;
  return Engine::Vector3::Dot(d, d) < 1e-10f;
}

}  // namespace Veltra::Internal
