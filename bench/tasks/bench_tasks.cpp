// Costs of the task system, each next to its target and to a baseline measured in the same run:
//   bench_tasks                      Google Benchmark timings with ratios, then the scaling section
//   bench_tasks --scaling [--cap N]  the scaling section alone (sizes above N items skipped)
//   bench_tasks --instructions CASE  one fixed workload, for bench/tasks/instructions.sh (callgrind)
// Cases: next-frame resume of 1, 1 000 and 100 000 waiting tasks against N stored callbacks called
// once per frame (the floor); a body awaiting a child task that finishes at once (create, start,
// finish, continue, release); a root task doing WaitForAll of 8 finished children. Scaling:
// starting 10k to 160k roots, WaitForAll attaching 100k and 1M fresh members, resuming k members
// of one WaitForAll in order, one frame of 1 000 000 waiting tasks (1 000 roots x 1 000 children).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tasks/tasks.h"

using namespace Veltra::Tasks;

namespace {

// [SECTION] Workloads.

CTask<> WaitEveryFrame() {
  for (;;) {
    CTask<> frame = RoutineBase::WaitForNextFrame();
    co_await frame;
  }
}
CTask<> Finished() { co_return; }
// Awaits a child that finishes at once, many times per frame; the finished children go back to
// their pool when the body suspends on the frame.
constexpr int kAwaitsPerFrame = 100;
CTask<> AwaitFinishedChildren() {
  for (;;) {
    for (int i = 0; i < kAwaitsPerFrame; ++i) {
      CTask<> child = Finished();
      co_await child;
    }
    CTask<> frame = RoutineBase::WaitForNextFrame();
    co_await frame;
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

// [SECTION] Google Benchmark cases. Each runs several times, the repetitions of all cases
// interleaved in random order (so that a burst of load on a shared machine falls on every case
// alike), and the fastest repetition counts.

constexpr int kRepetitions = 7;

double Fastest(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

void Repeated(benchmark::internal::Benchmark* bench) {
  bench->Repetitions(kRepetitions)->ComputeStatistics("min", Fastest)->MinTime(0.1);
}

void SetPerItem(benchmark::State& state, const char* name, int64_t itemsPerIteration) {
  state.SetItemsProcessed(state.iterations() * itemsPerIteration);
  state.counters[name] = benchmark::Counter(static_cast<double>(state.iterations() * itemsPerIteration),
                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_NextFrameResume(benchmark::State& state) {
  Waiters waiters(static_cast<int>(state.range(0)));
  for (auto _ : state) waiters.Frame();
  SetPerItem(state, "ns_per_task", state.range(0));
}
BENCHMARK(BM_NextFrameResume)->Arg(1)->Arg(1000)->Arg(100000)->Apply(Repeated);

void BM_CallbackFloor(benchmark::State& state) {
  Callbacks callbacks(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    callbacks.Frame();
    benchmark::ClobberMemory();
  }
  SetPerItem(state, "ns_per_task", state.range(0));
}
BENCHMARK(BM_CallbackFloor)->Arg(1)->Arg(1000)->Arg(100000)->Apply(Repeated);

void BM_AwaitFinishedChild(benchmark::State& state) {
  RoutineManager manager;
  manager.Run(AwaitFinishedChildren());
  for (auto _ : state) {
    manager.Update();
    manager.Flush();
  }
  SetPerItem(state, "ns_per_await", kAwaitsPerFrame);
}
BENCHMARK(BM_AwaitFinishedChild)->Apply(Repeated);

void BM_WaitForAllOfEight(benchmark::State& state) {
  OneShots shots;
  for (auto _ : state) shots.Run(WaitForAllOfEight);
  SetPerItem(state, "ns_per_root", 1);
}
BENCHMARK(BM_WaitForAllOfEight)->Apply(Repeated);

// Prints each case's cost per item (its fastest repetition) beside its target, as a multiple of
// the callback floor of the same N measured in this run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "min") continue;
      for (const char* counter : {"ns_per_task", "ns_per_await", "ns_per_root"}) {
        auto found = run.counters.find(counter);
        if (found == run.counters.end()) continue;
        const std::string& args = run.run_name.args;
        m_ns[run.run_name.function_name + (args.empty() ? "" : "/" + args)] = found->second.value * 1e9;  // in s
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nNext-frame resume versus the callback floor (same run, fastest of %d interleaved repetitions):\n",
                kRepetitions);
    const std::map<std::string, double> targets = {{"1", 5}, {"1000", 5}, {"100000", 6}};
    for (const auto& [n, target] : targets) {
      const double tasks = m_ns["BM_NextFrameResume/" + n];
      const double floor = m_ns["BM_CallbackFloor/" + n];
      if (floor > 0)
        std::printf("  N=%-7s %7.2f ns/task  floor %6.2f ns  ratio %5.2fx  (target: at most %.0fx%s)\n", n.c_str(),
                    tasks, floor, tasks / floor, target, n == "1" ? ", not a goal" : "");
    }
    std::printf("Awaiting a child that finishes at once: %.2f ns per await, %.1fx the floor at N=1000\n",
                m_ns["BM_AwaitFinishedChild"], m_ns["BM_AwaitFinishedChild"] / m_ns["BM_CallbackFloor/1000"]);
    std::printf("WaitForAll of 8 finished children: %.2f ns per root, %.1fx the floor at N=1000\n",
                m_ns["BM_WaitForAllOfEight"], m_ns["BM_WaitForAllOfEight"] / m_ns["BM_CallbackFloor/1000"]);
  }

 private:
  std::map<std::string, double> m_ns;
};

// [SECTION] Scaling: per-item cost at growing sizes. Each figure is the best of a few rounds.

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration elapsed) { return std::chrono::duration<double>(elapsed).count(); }

template <class Measure>
double BestOf(int rounds, Measure measure) {
  double best = 1e30;
  for (int i = 0; i < rounds; ++i) best = std::min(best, measure());
  return best;
}

double StartRoots(int count) {
  RoutineManager manager;
  const auto start = Clock::now();
  for (int i = 0; i < count; ++i) manager.Run(WaitEveryFrame());
  return Seconds(Clock::now() - start);
}

CTask<> AttachMembers(int count, double* seconds) {
  std::vector<CTask<>> members;
  members.reserve(count);
  for (int i = 0; i < count; ++i) members.push_back(WaitEveryFrame());
  const auto start = Clock::now();
  CTask<> all = RoutineBase::WaitForAll(std::span<const CTask<>>(members));
  *seconds = Seconds(Clock::now() - start);
  co_await all;
}

double AttachToWaitForAll(int count) {
  RoutineManager manager;
  double seconds = 0;
  manager.Run(AttachMembers(count, &seconds));
  return seconds;
}

CTask<> AwaitResumers(const std::vector<IResumer<>*>* resumers, bool* done) {
  std::vector<CTask<>> members;
  members.reserve(resumers->size());
  for (IResumer<>* resumer : *resumers) members.push_back(RoutineBase::WaitForResumer(resumer));
  CTask<> all = RoutineBase::WaitForAll(std::span<const CTask<>>(members));
  co_await all;
  *done = true;
}

double ResumeMembersInOrder(int count) {
  RoutineManager manager;
  std::vector<IResumer<>*> resumers;
  for (int i = 0; i < count; ++i) resumers.push_back(RoutineBase::GetResumer());
  bool done = false;
  manager.Run(AwaitResumers(&resumers, &done));
  const auto start = Clock::now();
  for (IResumer<>* resumer : resumers) resumer->Resume();
  const double seconds = Seconds(Clock::now() - start);
  if (!done) std::fprintf(stderr, "the WaitForAll of %d resumed members did not finish\n", count);
  for (IResumer<>* resumer : resumers) RoutineBase::ReleaseResumer(resumer);
  return seconds;
}

CTask<> ParentOfWaiters(int children) {
  std::vector<CTask<>> members;
  members.reserve(children);
  for (int i = 0; i < children; ++i) members.push_back(WaitEveryFrame());
  CTask<> all = RoutineBase::WaitForAll(std::span<const CTask<>>(members));
  co_await all;
}

double FrameOfWaitingTasks(int roots, int children) {
  RoutineManager manager;
  for (int i = 0; i < roots; ++i) manager.Run(ParentOfWaiters(children));
  for (int i = 0; i < 2; ++i) {  // warm-up
    manager.Flush();
    manager.Update();
  }
  return BestOf(9, [&] {
    manager.Flush();
    const auto start = Clock::now();
    manager.Update();
    return Seconds(Clock::now() - start);
  });
}

double CallbackFrame(int count) {
  Callbacks callbacks(count);
  callbacks.Frame();
  return BestOf(9, [&] {
    const auto start = Clock::now();
    callbacks.Frame();
    benchmark::ClobberMemory();
    return Seconds(Clock::now() - start);
  });
}

struct Scaling {
  const char* what;
  const char* unit;
  std::vector<int> sizes;
  std::function<double(int)> measure;
  int rounds;
  const char* target;
};

void RunScaling(long cap) {
  const Scaling cases[] = {
      {"starting roots", "root", {10'000, 40'000, 160'000}, StartRoots, 7, "linear: 160k at most 16x the 10k time"},
      {"WaitForAll attaching fresh members", "member", {100'000, 1'000'000}, AttachToWaitForAll, 2,
       "linear; 1M members under 1 s"},
      {"resuming members of one WaitForAll in order", "member", {16'000, 64'000}, ResumeMembersInOrder, 5, "linear"},
  };
  std::printf("\nScaling (best of a few rounds; ratio: per-item cost against the smallest size in this run)\n");
  for (const Scaling& scaling : cases) {
    std::printf("%s (target: %s)\n", scaling.what, scaling.target);
    double smallest = 0;
    for (int size : scaling.sizes) {
      if (size > cap) {
        std::printf("  %9d  skipped (above --cap)\n", size);
        continue;
      }
      const double seconds = BestOf(scaling.rounds, [&] { return scaling.measure(size); });
      const double perItem = seconds / size * 1e9;
      if (smallest == 0) smallest = perItem;
      std::printf("  %9d  %10.2f ms  %8.1f ns/%s  ratio %5.2fx\n", size, seconds * 1e3, perItem, scaling.unit,
                  perItem / smallest);
    }
  }
  constexpr int kRoots = 1000, kChildren = 1000;
  if (static_cast<long>(kRoots) * kChildren > cap) return;
  const double frame = FrameOfWaitingTasks(kRoots, kChildren);
  const double floor = CallbackFrame(kRoots * kChildren);
  std::printf("one frame with 1 000 000 waiting tasks (1 000 roots x 1 000 children; target: at most 20 ms)\n");
  std::printf("  %10.2f ms  %6.1f ns/task  floor (1M callbacks) %6.2f ms  ratio %5.2fx\n", frame * 1e3,
              frame / (kRoots * kChildren) * 1e9, floor * 1e3, frame / floor);
}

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
  if (argc >= 2 && std::strcmp(argv[1], "--scaling") == 0) {
    const long cap = argc == 4 && std::strcmp(argv[2], "--cap") == 0 ? std::stol(argv[3]) : 1L << 40;
    RunScaling(cap);
    return 0;
  }
  // Defaults that the command line may override: interleaved repetitions, aggregates shown.
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  char aggregatesOnly[] = "--benchmark_display_aggregates_only=true";
  args.insert(args.begin() + 1, {interleave, aggregatesOnly});
  int argCount = static_cast<int>(args.size());
  benchmark::Initialize(&argCount, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  RunScaling(1L << 40);
  return 0;
}
