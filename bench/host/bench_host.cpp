// A call from the shell into the host activity over JNI against a direct C++ call doing the same
// work, in one run (a figure only, no target):
//   bench_host [--rounds N]
// The JNI side is SDKMgr::IsRewardLoaded on the desktop's Java host: the cached player class, its
// current-activity field, then VideoIsReady("广告加载完成"), which records the call and answers.
// The baseline is a C++ function that records the same call into a list and answers. The VM's
// start on first use is timed once beside them.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host/java.h"
#include "sdk/sdk_mgr.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCallsPerRound = 20000;
// Keeps the answers, so that no side's calls can be optimised away.
volatile bool g_sink;

// The direct call: the host activity's VideoIsReady written in C++.
struct DirectActivity {
  std::vector<std::string> calls;
  bool loaded = false;
  [[gnu::noinline]] bool VideoIsReady(std::string_view note) {
    calls.push_back("VideoIsReady\x1f" + std::string(note));
    return loaded;
  }
};

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

template <class Calls>
double BestNanosecondsPerCall(int rounds, Calls&& callsOfOneRound) {
  double best = 1e30;
  for (int round = 0; round < rounds; ++round) {
    const Clock::time_point start = Clock::now();
    callsOfOneRound();
    best = std::min(best, Seconds(Clock::now() - start) * 1e9 / kCallsPerRound);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 5;
  if (argc == 3 && std::strcmp(argv[1], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[2]));
  Engine::JavaHost::UseJava({.classPath = {TARVIK_HOST_JARS}, .activityClass = "tarvik.host.HostActivity"});

  const Clock::time_point vmStart = Clock::now();
  bool answer = SDKMgr::IsRewardLoaded();
  const double vmStartSeconds = Seconds(Clock::now() - vmStart);
  const Engine::JavaObject activity =
      Engine::JavaClass(Engine::JavaHost::PlayerClassName).GetStaticObject("currentActivity");

  // Each round ends by taking the activity's records, as the direct side clears its list.
  const double jni = BestNanosecondsPerCall(rounds, [&] {
    for (int i = 0; i < kCallsPerRound; ++i) answer ^= SDKMgr::IsRewardLoaded();
    (void)activity.Call<std::vector<std::string>>("TakeCalls");
  });
  const double jniCached = BestNanosecondsPerCall(rounds, [&] {
    for (int i = 0; i < kCallsPerRound; ++i) answer ^= activity.Call<bool>("VideoIsReady", "广告加载完成");
    (void)activity.Call<std::vector<std::string>>("TakeCalls");
  });
  DirectActivity direct;
  const double cpp = BestNanosecondsPerCall(rounds, [&] {
    for (int i = 0; i < kCallsPerRound; ++i) answer ^= direct.VideoIsReady("广告加载完成");
    direct.calls.clear();
  });

  std::printf("host call, best of %d rounds of %d calls (figure only, no target)\n", rounds, kCallsPerRound);
  std::printf("  SDKMgr::IsRewardLoaded over JNI      %9.0f ns/call   %6.1fx the direct call\n", jni, jni / cpp);
  std::printf("  VideoIsReady on the held activity    %9.0f ns/call   %6.1fx the direct call\n", jniCached,
              jniCached / cpp);
  std::printf("  direct C++ call (baseline)           %9.0f ns/call\n", cpp);
  std::printf("  Java VM start on first use           %9.1f ms\n", vmStartSeconds * 1e3);
  g_sink = answer;
  return 0;
}
