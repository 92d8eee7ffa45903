#pragma once
// Costs of the script bindings, each beside its baseline in the same run: a C++ call of a script
// delegate held as std::function against the unmanaged thunk of the same static method (the way
// the frame update is called), and a script call of an empty internal call against a script call
// of an empty managed static method.
#include <cstdint>
#include <filesystem>

namespace Bench {

struct BindingCallFigures {
  int rounds = 0;
  int64_t callsPerRound = 0;
  // Medians over the rounds, ns per call.
  double delegateNs = 0;
  double thunkNs = 0;
  double internalCallNs = 0;
  double managedCallNs = 0;
};

// `assembly` is bench/script's CallCosts assembly. Needs the script runtime started and no domain
// loaded; throws std::runtime_error when a call fails.
BindingCallFigures MeasureBindingCalls(const std::filesystem::path& assembly, int rounds, int64_t callsPerRound);

}  // namespace Bench
