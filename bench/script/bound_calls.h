#pragma once
// The cost of a typical bound call: a script setting a transform's position through the script
// API, against the same call from C++ through the engine's weak handle (the way C++ systems hold
// scene objects), and the managed bytes the script's calls allocate.
#include <cstdint>
#include <filesystem>

namespace Bench {

struct BoundCallFigures {
  int rounds = 0;
  int64_t callsPerRound = 0;
  // Medians over the rounds, ns per call.
  double scriptNs = 0;
  double cppRefNs = 0;
  double cppPointerNs = 0;  // diagnostic: a raw pointer, no handle lookup
  int64_t allocationCalls = 0;
  int64_t scriptBytes = 0;
};

// `assembly` is the BoundCalls hot-fix assembly (the SDK compiled in), `packageDir` a player
// package (the sample's). Needs the script runtime
// started and no domain or player alive.
BoundCallFigures MeasureBoundCalls(const std::filesystem::path& assembly, const std::filesystem::path& packageDir,
                                   int rounds, int64_t callsPerRound);

}  // namespace Bench
