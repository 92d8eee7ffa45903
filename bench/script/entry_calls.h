#pragma once
// The per-frame entry call, measured in this process: HotFix_Tarvik.Main.Update(float) of the
// sample hot-fix, loaded by ILRMgr as the shell loads it (development mode, from the sample's code
// folder) and started, called the shell's way (ILRMgr::CallHotFixMainUpdate, an unmanaged thunk)
// and through Mono's generic mono_runtime_invoke with an argument array. Further ways of calling
// take the shell's call apart: the runtime wrapper's thunk without ILRMgr, Mono's bare thunk, and
// the crossing alone (both ways into a method whose body is one store).
#include <cstdint>
#include <filesystem>
#include <string>

namespace Bench {

// Managed bytes allocated by one way of calling, read from the thread's allocation counter before
// and after every single call. The sample's Update builds a progress text on every 600th frame,
// so those calls allocate for the script's own sake and are counted apart; what the other calls
// allocate is the call's own cost.
struct CallAllocation {
  int64_t calls = 0;
  int64_t progressCalls = 0;
  int64_t bytesOnProgressCalls = 0;
  int64_t bytesOnOtherCalls = 0;
};

struct EntryCallFigures {
  std::string runtimeVersion;
  std::string suspendMode;
  int rounds = 0;
  int64_t callsPerRound = 0;
  // Medians over the rounds.
  double shellThunkNs = 0;    // ILRMgr::CallHotFixMainUpdate
  double invokeNs = 0;        // mono_runtime_invoke of Update
  double wrapperThunkNs = 0;  // the ScriptDomain's UnmanagedThunk of Update
  double bareThunkNs = 0;     // mono_method_get_unmanaged_thunk of Update, called directly
  double bareCrossingNs = 0;  // the same into HotFix_Tarvik.CLog.SetIsShowLog(bool)
  double invokeCrossingNs = 0;
  CallAllocation thunk;
  CallAllocation invoke;
  int64_t probeBytes = 0;  // what reading the counter twice in a row shows, over as many reads
};

// `samplePackage` is the sample's package folder; its ../Product/ILR/ holds the hot-fix assembly.
// Throws std::runtime_error, with the shell's log, when the load or a call fails.
EntryCallFigures MeasureEntryCalls(const std::filesystem::path& samplePackage, int rounds, int64_t callsPerRound,
                                   int64_t allocationCalls);

}  // namespace Bench
