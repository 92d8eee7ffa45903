#pragma once
// Timing of ways of calling: ns per call in a tight loop, taken in rounds where every way runs in
// every round (so a slow spell of the machine falls on all alike), each way's median kept.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace Bench {

template <class Call>
double NsPerCall(const Call& call, int64_t calls) {
  const auto start = std::chrono::steady_clock::now();
  for (int64_t i = 0; i < calls; ++i) call();
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
         static_cast<double>(calls);
}

inline double Median(std::vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

class Rounds {
 public:
  template <class Call>
  void Add(double& median, Call call) {
    ways_.push_back({&median, [call](int64_t calls) { return NsPerCall(call, calls); }, {}});
  }
  // A way that times itself: `time(calls)` returns ns per call.
  void AddTimed(double& median, std::function<double(int64_t)> time) { ways_.push_back({&median, std::move(time), {}}); }

  void Run(int rounds, int64_t callsPerRound) {
    // The first calls compile the methods and Mono's wrappers.
    for (Way& way : ways_) way.time(callsPerRound / 10);
    for (int round = 0; round < rounds; ++round) {
      for (Way& way : ways_) way.samples.push_back(way.time(callsPerRound));
    }
    for (Way& way : ways_) *way.median = Median(way.samples);
  }

 private:
  struct Way {
    double* median;
    std::function<double(int64_t)> time;
    std::vector<double> samples;
  };
  std::vector<Way> ways_;
};

}  // namespace Bench
