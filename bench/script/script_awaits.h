#pragma once
// The cost of a script `await` of the next frame: script tasks that await the next frame in a
// loop against C++ coroutines that do the same, per task per frame, and the managed bytes the
// script's awaits allocate in steady state.
#include <cstdint>
#include <filesystem>

namespace Bench {

struct ScriptAwaitFigures {
  int tasks = 0;
  int framesPerRound = 0;
  int rounds = 0;
  // Medians over the rounds, ns per task per frame.
  double scriptNs = 0;
  double cppNs = 0;
  int64_t steadyFrames = 0;
  int64_t steadyBytes = 0;    // managed bytes over steadyFrames frames of every task
  int64_t bytesOfOneCall = 0; // one call of the async method: its state machine's box
  int64_t probeBytes = 0;     // two reads of the counter in a row
};

// `assembly` is the Awaits hot-fix assembly (the SDK compiled in). Needs the script runtime
// started and no domain loaded.
ScriptAwaitFigures MeasureScriptAwaits(const std::filesystem::path& assembly, int tasks, int framesPerRound, int rounds);

}  // namespace Bench
