// bench_script: the costs of the script host, each against a baseline measured in the same run.
//   1. Cold start to HotFix_Tarvik.Main.Start: the tarvik player on an up-to-date device against a
//      trivial Mono host that only loads the same assembly and calls Start.
//   2. The per-frame entry call HotFix_Tarvik.Main.Update(float): the shell's unmanaged thunk
//      against mono_runtime_invoke, in time and in managed allocation.
//   3. The bindings: a C++ call of a script delegate against the thunk of the same method, and a
//      script's call of an empty internal call against its call of an empty managed method.
//   4. A script `await` of the next frame per task per frame against a C++ coroutine's, and the
//      managed bytes the script's awaits allocate in steady state.
//   5. A typical bound call, a script setting a transform's position, against the same call from
//      C++, and the managed bytes it allocates.
// `bench_script --awaits` and `bench_script --bound` run the fourth and the fifth alone.
// The cold starts run first, while this process has not started Mono yet.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cold_start.h"
#include "binding_calls.h"
#include "bound_calls.h"
#include "entry_calls.h"
#include "script_awaits.h"
#include "script_runtime/script_runtime.h"

namespace {

constexpr int kColdStartRuns = 7;
constexpr int kCallRounds = 7;
constexpr int64_t kCallsPerRound = 1'000'000;
constexpr int64_t kAllocationCalls = 60'000;
constexpr double kStartRatioTarget = 1.3;
// Frames the start-up takes at 60 fps (the frame-stepped start-up test counts them exactly), and
// the start without frame pacing against the trivial host.
constexpr int kStartFramesTarget = 4;
constexpr double kUnpacedStartRatioTarget = 2.0;
constexpr double kCallRatioTarget = 0.3;
constexpr double kDelegateRatioTarget = 1.5;
// No figure was given for this one: an internal call crosses into native code and back through
// Mono's wrapper, which should stay within a few managed calls.
constexpr double kInternalCallRatioTarget = 3.0;
constexpr int kAwaitTasks = 1000;
constexpr int kAwaitFramesPerRound = 200;
constexpr double kAwaitRatioTarget = 3.0;
constexpr double kBoundCallRatioTarget = 3.0;
constexpr size_t kTimelineWidth = 64;
constexpr double kFrameMs = 1000.0 / 60;

const char* Verdict(bool met) { return met ? "PASS" : "FAIL"; }

struct StartSeries {
  std::vector<Bench::TimedStart> runs;

  // The run of median time (the upper one of an even count).
  [[nodiscard]] const Bench::TimedStart& Median() const {
    std::vector<const Bench::TimedStart*> sorted;
    for (const Bench::TimedStart& run : runs) sorted.push_back(&run);
    std::ranges::sort(sorted, {}, &Bench::TimedStart::ms);
    return *sorted[sorted.size() / 2];
  }
  [[nodiscard]] double Best() const { return std::ranges::min(runs, {}, &Bench::TimedStart::ms).ms; }
};

// At most `width` bytes, cut at a character boundary.
std::string Clip(const std::string& text, size_t width) {
  if (text.size() <= width) return text;
  size_t end = width;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end) + "...";
}

double FirstLineMs(const Bench::TimedStart& run) { return run.timeline.empty() ? 0 : run.timeline.front().first; }

// Each log line of `run` with the milliseconds after the spawn at which it arrived and since the
// line before; at 60 fps also that gap in frames.
void PrintTimeline(const char* title, const Bench::TimedStart& run, bool paced) {
  std::printf("  %s:\n", title);
  double previous = 0;
  for (const auto& [ms, text] : run.timeline) {
    if (text.rfind("<b>", 0) == 0) continue;  // the rest of the device description
    std::printf("    %7.1f ms  +%6.1f", ms, ms - previous);
    if (paced) std::printf(" = %4.1f frames", (ms - previous) / kFrameMs);
    std::printf("  %s\n", Clip(text, kTimelineWidth).c_str());
    previous = ms;
  }
}

void ColdStarts() {
  Bench::ColdStartBench bench(
      {TARVIK_BINARY, RESSERVER_BINARY, TRIVIAL_HOST_BINARY, SAMPLE_SERVER_DIR, SAMPLE_PACKAGE_DIR, HOTFIX_ASSEMBLY});
  StartSeries paced;
  StartSeries unpaced;
  StartSeries host;
  StartSeries tarvikHelp;
  StartSeries hostUsage;
  // Interleaved, so that a slow spell of the machine falls on all alike.
  for (int run = 0; run < kColdStartRuns; ++run) {
    paced.runs.push_back(bench.TimeTarvik({}));
    host.runs.push_back(bench.TimeTrivialHost());
    unpaced.runs.push_back(bench.TimeTarvik({"--fps", "0"}));
    tarvikHelp.runs.push_back({bench.TarvikHelpMs(), {}});
    hostUsage.runs.push_back({bench.TrivialHostUsageMs(), {}});
  }
  const double ratio = paced.Median().ms / host.Median().ms;
  const double unpacedRatio = unpaced.Median().ms / host.Median().ms;
  std::printf("Cold start to HotFix_Tarvik.Main.Start (spawn to its start line on a pipe, median and best of %d)\n",
              kColdStartRuns);
  std::printf(
      "  a fresh process each time; data folder current at resource version %d (only the version is\n"
      "  asked of the server on loopback, nothing downloaded); files in the page cache\n",
      bench.ResourceVersion());
  std::printf("  tarvik, release mode, 60 fps (as shipped)  %8.1f ms   best %8.1f ms\n", paced.Median().ms,
              paced.Best());
  std::printf("  trivial Mono host, same assembly           %8.1f ms   best %8.1f ms\n", host.Median().ms, host.Best());
  std::printf("  ratio tarvik / trivial host                %8.2f      target <= %.1f   %s\n", ratio, kStartRatioTarget,
              Verdict(ratio <= kStartRatioTarget));
  // The first line is written as Main is created, just before the first frame begins; a frame
  // whose work outlasts its length runs on, so this is the start's length in frames, not a count.
  const double frameLengths = 1 + (paced.Median().ms - FirstLineMs(paced.Median())) / kFrameMs;
  std::printf("  at 60 fps, from the first frame to the start line %5.1f frame lengths   target <= %d   %s\n",
              frameLengths, kStartFramesTarget, Verdict(frameLengths <= kStartFramesTarget));
  std::printf("  tarvik --fps 0 (no frame pacing)           %8.1f ms   best %8.1f ms\n", unpaced.Median().ms,
              unpaced.Best());
  std::printf("  ratio unpaced tarvik / trivial host        %8.2f      target <= %.1f   %s\n", unpacedRatio,
              kUnpacedStartRatioTarget, Verdict(unpacedRatio <= kUnpacedStartRatioTarget));
  std::printf(
      "  diagnostic: process start alone, spawn to exit (median): tarvik --help %.1f ms, the host's\n"
      "              usage message %.1f ms (loading the shared libraries each links)\n",
      tarvikHelp.Median().ms, hostUsage.Median().ms);
  PrintTimeline("where tarvik's time goes, its median run at 60 fps (log lines, ms after the spawn)", paced.Median(),
                true);
  PrintTimeline("the same without frame pacing, the median --fps 0 run", unpaced.Median(), false);
}

void PrintAllocation(const char* name, const Bench::CallAllocation& a, bool target) {
  std::printf("    %-7s %lld B over the %lld calls without a progress text; %lld B over the %lld with one", name,
              static_cast<long long>(a.bytesOnOtherCalls), static_cast<long long>(a.calls - a.progressCalls),
              static_cast<long long>(a.bytesOnProgressCalls), static_cast<long long>(a.progressCalls));
  if (target) std::printf("   target 0 B   %s", Verdict(a.bytesOnOtherCalls == 0));
  std::printf("\n");
}

void EntryCalls() {
  const Bench::EntryCallFigures f =
      Bench::MeasureEntryCalls(SAMPLE_PACKAGE_DIR, kCallRounds, kCallsPerRound, kAllocationCalls);
  const double ratio = f.shellThunkNs / f.invokeNs;
  std::printf(
      "\nPer-frame call HotFix_Tarvik.Main.Update(float) of the sample hot-fix, loaded and started by ILRMgr\n");
  std::printf("  Mono %s, thread suspend mode: %s\n", f.runtimeVersion.c_str(), f.suspendMode.c_str());
  std::printf("  ns per call, median of %d rounds of %lld calls, every way in every round:\n", f.rounds,
              static_cast<long long>(f.callsPerRound));
  std::printf("    unmanaged thunk: ILRMgr::CallHotFixMainUpdate, as each frame calls it  %6.1f ns\n", f.shellThunkNs);
  std::printf("    generic invoke: mono_runtime_invoke with an argument array            %6.1f ns\n", f.invokeNs);
  std::printf(
      "    ratio thunk / invoke                                                  %6.2f      target <= %.1f   %s\n",
      ratio, kCallRatioTarget, Verdict(ratio <= kCallRatioTarget));
  std::printf("  where the thunk call's time goes:\n");
  std::printf("    the runtime wrapper's UnmanagedThunk alone  %6.1f ns   (ILRMgr and the Mgr::ILR lookup: %+.1f)\n",
              f.wrapperThunkNs, f.shellThunkNs - f.wrapperThunkNs);
  std::printf("    Mono's bare thunk, called directly          %6.1f ns   (the wrapper's checks: %+.1f)\n",
              f.bareThunkNs, f.wrapperThunkNs - f.bareThunkNs);
  std::printf(
      "    bare thunk into CLog.SetIsShowLog(bool)     %6.1f ns   (Update's own body: %+.1f; this is the crossing)\n",
      f.bareCrossingNs, f.bareThunkNs - f.bareCrossingNs);
  std::printf(
      "    mono_runtime_invoke of CLog.SetIsShowLog    %6.1f ns   (ratio of the crossings alone: %.2f; best\n"
      "                                                            possible for Update with the bare thunk: %.2f)\n",
      f.invokeCrossingNs, f.bareCrossingNs / f.invokeCrossingNs, f.bareThunkNs / f.invokeNs);
  std::printf(
      "  managed allocation (System.GC.GetAllocatedBytesForCurrentThread read around each of %lld calls;\n"
      "  two reads in a row show %lld B; Update itself builds a progress text on every 600th frame):\n",
      static_cast<long long>(kAllocationCalls), static_cast<long long>(f.probeBytes));
  PrintAllocation("thunk", f.thunk, true);
  PrintAllocation("invoke", f.invoke, false);
}

void BindingCalls() {
  const Bench::BindingCallFigures f = Bench::MeasureBindingCalls(CALL_COSTS_ASSEMBLY, kCallRounds, kCallsPerRound);
  const double delegateRatio = f.delegateNs / f.thunkNs;
  const double internalRatio = f.internalCallNs / f.managedCallNs;
  std::printf("\nScript bindings, ns per call, median of %d rounds of %lld calls:\n", f.rounds,
              static_cast<long long>(f.callsPerRound));
  std::printf("    C++ -> script delegate held as std::function      %6.1f ns\n", f.delegateNs);
  std::printf("    the same method through its unmanaged thunk       %6.1f ns\n", f.thunkNs);
  std::printf("    ratio delegate / thunk                            %6.2f      target <= %.1f   %s\n", delegateRatio,
              kDelegateRatioTarget, Verdict(delegateRatio <= kDelegateRatioTarget));
  std::printf("    script -> shell: an empty internal call           %6.1f ns\n", f.internalCallNs);
  std::printf("    script -> script: an empty managed static call    %6.1f ns\n", f.managedCallNs);
  std::printf("    ratio internal call / managed call                %6.2f      target <= %.1f   %s\n", internalRatio,
              kInternalCallRatioTarget, Verdict(internalRatio <= kInternalCallRatioTarget));
}

void ScriptAwaits() {
  Veltra::Scripting::ScriptRuntime::Start({});
  const Bench::ScriptAwaitFigures f =
      Bench::MeasureScriptAwaits(AWAITS_ASSEMBLY, kAwaitTasks, kAwaitFramesPerRound, kCallRounds);
  const double ratio = f.scriptNs / f.cppNs;
  std::printf("\nAwait of the next frame, %d tasks each awaiting it in a loop, ns per task per frame,\n", f.tasks);
  std::printf("median of %d rounds of %d frames (task manager Update and Flush):\n", f.rounds, f.framesPerRound);
  std::printf("    script async CTask method (state machine stepped through its thunk)  %6.1f ns\n", f.scriptNs);
  std::printf("    C++ coroutine                                                       %6.1f ns\n", f.cppNs);
  std::printf("    ratio script / C++                                                  %6.2f      target <= %.1f   %s\n",
              ratio, kAwaitRatioTarget, Verdict(ratio <= kAwaitRatioTarget));
  const double perAwait = static_cast<double>(f.steadyBytes) / (static_cast<double>(f.steadyFrames) * f.tasks);
  std::printf("  managed allocation (GC.GetAllocatedBytesForCurrentThread; two reads in a row show %lld B):\n",
              static_cast<long long>(f.probeBytes));
  std::printf("    %lld B over %lld frames of %d awaits = %.3f B per await   target 0 B   %s\n",
              static_cast<long long>(f.steadyBytes), static_cast<long long>(f.steadyFrames), f.tasks, perAwait,
              Verdict(f.steadyBytes == 0));
  std::printf("    one call of the async method, before it runs: %lld B (its state machine's box)\n",
              static_cast<long long>(f.bytesOfOneCall));
}

void BoundCalls() {
  const Bench::BoundCallFigures f = Bench::MeasureBoundCalls(BOUND_CALLS_ASSEMBLY, SAMPLE_PACKAGE_DIR, kCallRounds, kCallsPerRound);
  const double ratio = f.scriptNs / f.cppRefNs;
  std::printf("\nA bound call: set a transform's position, ns per call, median of %d rounds of %lld calls:\n",
              f.rounds, static_cast<long long>(f.callsPerRound));
  std::printf("    script: transform.Position = v                           %6.1f ns\n", f.scriptNs);
  std::printf("    C++: ref->GetTransform().SetPosition(v), Ref<SceneObject> %6.1f ns\n", f.cppRefNs);
  std::printf("    ratio script / C++                                       %6.2f      target <= %.1f   %s\n", ratio,
              kBoundCallRatioTarget, Verdict(ratio <= kBoundCallRatioTarget));
  std::printf("    diagnostic: C++ through a raw pointer                    %6.1f ns\n", f.cppPointerNs);
  std::printf("    managed bytes over %lld script calls: %lld B   target 0 B   %s\n",
              static_cast<long long>(f.allocationCalls), static_cast<long long>(f.scriptBytes),
              Verdict(f.scriptBytes == 0));
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc > 1 && std::string(argv[1]) == "--awaits") {
      ScriptAwaits();
      return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "--bound") {
      Veltra::Scripting::ScriptRuntime::Start({});
      BoundCalls();
      return 0;
    }
    ColdStarts();
    EntryCalls();
    BindingCalls();
    ScriptAwaits();
    BoundCalls();
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_script: %s\n", error.what());
    return 1;
  }
}
