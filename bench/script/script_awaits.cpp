/*
 * Runs equal numbers of next-frame waiters in two separate RoutineManagers, script tasks in one
 * and C++ coroutines in the other. After a common warm-up the two are timed alternately in every
 * round, so a slow spell of the machine tends to fall on both, and the medians are kept.
 * Allocation is then read over further frames of the script manager alone, through a counter
 * method in the loaded assembly.
 */
#include "script_awaits.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <vector>

#include "script_runtime/script_domain.h"
#include "scriptapi/script_api.h"
#include "scripthost/ilr_helper.h"
#include "scripthost/script_tasks.h"
#include "tasks/tasks.h"
#include "timing.h"

namespace Bench {
namespace {

using namespace Veltra;
using Tasks::CTask;
using Tasks::RoutineBase;
using Tasks::RoutineManager;

CTask<> WaitEveryFrame() {
  for (;;) {
    CTask<> frame = RoutineBase::WaitForNextFrame();
    co_await frame;
  }
}

// Both sides pay for the Flush as well as the Update, since the timed loop calls this whole step.
void Frame(RoutineManager& manager) {
  manager.Update();
  manager.Flush();
}

// For example, 5 ms over 50 frames of 1000 tasks is 5,000,000 ns / 50,000 = 100 ns. The cast makes
// the product a double, so it cannot overflow int.
double NsPerTaskFrame(RoutineManager& manager, int tasks, int frames) {
  const auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < frames; ++frame) Frame(manager);
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
         (static_cast<double>(frames) * tasks);
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

ScriptAwaitFigures MeasureScriptAwaits(const std::filesystem::path& assembly, int tasks, int framesPerRound, int rounds) {
  const std::vector<uint8_t> dll = ReadFile(assembly);
  std::unique_ptr<Scripting::ScriptDomain> domain = Scripting::ScriptDomain::Load(dll, {}, "HotFix_Tarvik");
  ScriptApi::Register();
  ILRHelper::InitScriptRuntime(*domain);
  const Scripting::ScriptClass awaits = domain->FindClass("BenchAwaits.Awaits");
  const auto allocated = domain->Thunk<int64_t()>(domain->FindMethod(awaits, "AllocatedBytes", 0));
  const Scripting::ScriptMethod everyFrame = domain->FindMethod(awaits, "EveryFrame", 0);

  ScriptAwaitFigures figures;
  figures.tasks = tasks;
  figures.framesPerRound = framesPerRound;
  figures.rounds = rounds;
  {
    // Both managers end with this block, while the domain is still loaded.
    RoutineManager scripts;
    RoutineManager coroutines;
    for (int i = 0; i < tasks; ++i) scripts.Run(ScriptTasks::TaskOf<void>(domain->Invoke(everyFrame)));
    for (int i = 0; i < tasks; ++i) coroutines.Run(WaitEveryFrame());
    // Warm-up: every path compiled, the next-frame lists at their working size.
    for (int frame = 0; frame < 10; ++frame) {
      Frame(scripts);
      Frame(coroutines);
    }
    std::vector<double> script;
    std::vector<double> cpp;
    for (int round = 0; round < rounds; ++round) {
      script.push_back(NsPerTaskFrame(scripts, tasks, framesPerRound));
      cpp.push_back(NsPerTaskFrame(coroutines, tasks, framesPerRound));
    }
    figures.scriptNs = Median(script);
    figures.cppNs = Median(cpp);

    // The counter's own cost also falls between the two reads around the loop below, so it is
    // subtracted once there.
    const int64_t probeStart = allocated();
    figures.probeBytes = allocated() - probeStart;
    figures.steadyFrames = 100;
    const int64_t before = allocated();
    for (int frame = 0; frame < figures.steadyFrames; ++frame) Frame(scripts);
    figures.steadyBytes = allocated() - before - figures.probeBytes;
    scripts.StopAll();
  }
  figures.bytesOfOneCall = domain->InvokeStatic("BenchAwaits.Awaits", "BytesOfOneCall").As<int64_t>();
  ScriptTasks::StopAllForUnload();
  return figures;
}

}  // namespace Bench
