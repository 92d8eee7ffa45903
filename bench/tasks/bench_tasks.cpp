// Costs of the task system, each next to the baseline it should approach, measured in one run:
//   bench_tasks                      Google Benchmark timings, then ratios to the baseline
//   bench_tasks --instructions CASE  one fixed workload, for bench/tasks/instructions.sh (callgrind)
// Cases: next-frame resume of 1, 1 000 and 100 000 waiting tasks; a body awaiting a child task that
// finishes at once (create, start, finish, continue, release); a root task doing WaitForAll of 8;
// baseline: N stored callbacks called once per frame.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "tasks/tasks.h"

using namespace Veltra::Tasks;

namespace {

// [SECTION] Workloads.

CTask<> WaitEveryFrame() {
  for (;;) co_await RoutineBase::WaitForNextFrame();
}
CTask<> Finished() { co_return; }
// Awaits a child that finishes at once, many times per frame; the finished children go back to
// their pool when the body suspends on the frame.
constexpr int kAwaitsPerFrame = 100;
CTask<> AwaitFinishedChildren() {
  for (;;) {
    for (int i = 0; i < kAwaitsPerFrame; ++i) co_await Finished();
    co_await RoutineBase::WaitForNextFrame();
  }
}
CTask<> WaitForAllOfEight() {
  std::array<CTask<>, 8> parts;
  for (CTask<>& part : parts) part = Finished();
  CTask<> all = RoutineBase::WaitForAll(std::span<const CTask<>>(parts));
  co_await all;
}

struct Waiters {
  RoutineManager manager;
  explicit Waiters(int count) {
    for (int i = 0; i < count; ++i) manager.Run(WaitEveryFrame());
    for (int i = 0; i < 3; ++i) Frame();  // warm-up
  }
  void Frame() {
    manager.Update();
    manager.Flush();
  }
};

struct Callbacks {
  std::vector<int> counters;
  std::vector<std::function<void()>> callbacks;
  explicit Callbacks(int count) : counters(count) {
    for (int& counter : counters) callbacks.emplace_back([&counter] { ++counter; });
  }
  void Frame() {
    for (auto& callback : callbacks) callback();
  }
};

// Root tasks that finish at once: the manager sweeps them every frame, as the player would.
struct OneShots {
  RoutineManager manager;
  template <class Body>
  void Run(Body body) {
    manager.Run(body());
    manager.Update();
  }
};

// [SECTION] Google Benchmark cases.

void BM_NextFrameResume(benchmark::State& state) {
  Waiters waiters(static_cast<int>(state.range(0)));
  for (auto _ : state) waiters.Frame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["ns_per_task"] =
      benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NextFrameResume)->Arg(1)->Arg(1000)->Arg(100000);

void BM_CallbackFloor(benchmark::State& state) {
  Callbacks callbacks(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    callbacks.Frame();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["ns_per_task"] =
      benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CallbackFloor)->Arg(1)->Arg(1000)->Arg(100000);

void BM_AwaitFinishedChild(benchmark::State& state) {
  RoutineManager manager;
  manager.Run(AwaitFinishedChildren());
  for (auto _ : state) {
    manager.Update();
    manager.Flush();
  }
  state.SetItemsProcessed(state.iterations() * kAwaitsPerFrame);
  state.counters["ns_per_await"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kAwaitsPerFrame),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AwaitFinishedChild);

void BM_WaitForAllOfEight(benchmark::State& state) {
  OneShots shots;
  for (auto _ : state) shots.Run(WaitForAllOfEight);
}
BENCHMARK(BM_WaitForAllOfEight);

// Prints each next-frame case's cost per task as a multiple of the callback floor of the same N.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      for (const char* counter : {"ns_per_task", "ns_per_await"}) {
        auto found = run.counters.find(counter);
        if (found != run.counters.end()) m_nsPerTask[run.benchmark_name()] = found->second.value * 1e9;  // in seconds
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nNext-frame resume versus the callback floor (same run):\n");
    for (const char* n : {"1", "1000", "100000"}) {
      const double tasks = m_nsPerTask["BM_NextFrameResume/" + std::string(n)];
      const double floor = m_nsPerTask["BM_CallbackFloor/" + std::string(n)];
      if (floor > 0) std::printf("  N=%-7s %7.2f ns/task  floor %6.2f ns  ratio %5.2fx\n", n, tasks, floor, tasks / floor);
    }
    std::printf("Awaiting a child that finishes at once: %.2f ns per await\n", m_nsPerTask["BM_AwaitFinishedChild"]);
  }

 private:
  std::map<std::string, double> m_nsPerTask;
};

// [SECTION] Fixed workloads for instruction counts. Only the Measured* functions are counted.

constexpr int kMeasuredFrames = 10;
constexpr int kMeasuredShots = 10000;

[[gnu::noinline]] void MeasuredFrames(Waiters& waiters) {
  for (int i = 0; i < kMeasuredFrames; ++i) waiters.Frame();
}
[[gnu::noinline]] void MeasuredCallbacks(Callbacks& callbacks) {
  for (int i = 0; i < kMeasuredFrames; ++i) callbacks.Frame();
}
template <class Body>
[[gnu::noinline]] void MeasuredShots(OneShots& shots, Body body) {
  for (int i = 0; i < kMeasuredShots; ++i) shots.Run(body);
}

[[gnu::noinline]] void MeasuredAwaits(RoutineManager& manager) {
  for (int i = 0; i < kMeasuredFrames; ++i) {
    manager.Update();
    manager.Flush();
  }
}

int RunInstructionWorkload(const char* name) {
  const std::string which = name;
  if (which.rfind("next-frame-", 0) == 0 || which.rfind("callbacks-", 0) == 0) {
    const int count = std::stoi(which.substr(which.rfind('-') + 1));
    if (which[0] == 'n') {
      Waiters waiters(count);
      MeasuredFrames(waiters);
    } else {
      Callbacks callbacks(count);
      MeasuredCallbacks(callbacks);
    }
    std::printf("units %d\n", count * kMeasuredFrames);
    return 0;
  }
  if (which == "await-finished-child") {
    RoutineManager manager;
    manager.Run(AwaitFinishedChildren());
    for (int i = 0; i < 3; ++i) {  // warm-up
      manager.Update();
      manager.Flush();
    }
    MeasuredAwaits(manager);
    std::printf("units %d\n", kMeasuredFrames * kAwaitsPerFrame);
    return 0;
  }
  if (which != "wait-for-all-8") return std::fprintf(stderr, "unknown workload %s\n", name), 2;
  OneShots shots;
  for (int i = 0; i < 100; ++i) shots.Run(WaitForAllOfEight);  // warm-up
  MeasuredShots(shots, WaitForAllOfEight);
  std::printf("units %d\n", kMeasuredShots);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--instructions") == 0) return RunInstructionWorkload(argv[2]);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
