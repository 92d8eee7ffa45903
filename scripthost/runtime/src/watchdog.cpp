#include "script_runtime/watchdog.h"

#include <pthread.h>
#include <semaphore.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/mono-debug.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/threads.h>

#include "engine/core/log.h"
#include "script_runtime/script_runtime.h"

namespace Veltra::Scripting {
namespace {

using Clock = std::chrono::steady_clock;

// How often the watch thread looks; a call's time is known to within this.
constexpr int PollMs = 20;
// Frames one sample holds; deeper stacks are cut, innermost frames kept.
constexpr int MaxFrames = 64;

struct Frame {
  MonoMethod* method;
  MonoDomain* domain;
  int nativeOffset;
};

// What the signal handler fills on the main thread: plain memory and a semaphore, the only things
// a handler may touch.
struct Sample {
  Frame frames[MaxFrames];
  int count = 0;
  sem_t done;
};

struct State {
  std::once_flag started;
  std::atomic<bool> stopRequested{false};
  std::atomic<int64_t> stopRequestedAt{0};  // Clock ticks; 0: not yet seen by the watch thread
  std::mutex optionsMutex;
  WatchdogOptions options;


  pthread_t mainThread{};
  uint32_t mainManagedThread = 0;  // GC handle of its System.Threading.Thread
  int sampleSignal = 0;
  Sample sample;
  std::function<void()> lastResort;       // under optionsMutex
};

// Never destroyed: the watch thread runs until the process ends, past static destruction.
State& Watch() {
  static State& state = *new State;
  return state;
}

int64_t Now() { return Clock::now().time_since_epoch().count(); }

double SecondsSince(int64_t ticks) { return std::chrono::duration<double>(Clock::duration(Now() - ticks)).count(); }

mono_bool TakeFrame(MonoMethod* method, MonoDomain* domain, void*, int offset, void*) {
  Sample& sample = Watch().sample;
  if (!method) return false;
  sample.frames[sample.count++] = {method, domain, offset};
  return sample.count == MaxFrames;  // true stops the walk
}

void OnSampleSignal(int, siginfo_t*, void* context) {
  const int savedErrno = errno;
  Sample& sample = Watch().sample;
  sample.count = 0;
  mono_stack_walk_async_safe(&TakeFrame, context, nullptr);
  sem_post(&sample.done);
  errno = savedErrno;
}

// A real-time signal nobody handles yet: Mono takes some for its own suspend and abort machinery.
int FreeSignal() {
  for (int signal = SIGRTMAX; signal > SIGRTMIN; --signal) {
    struct sigaction current{};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) return signal;
  }
  return 0;
}

// The main thread's managed stack as "  at ..." lines, innermost first; a note when it did not
// answer in time.
std::string SampleMainStack() {
  State& state = Watch();
  if (!state.sampleSignal) return "  (no signal was free to sample the stack)";
  pthread_kill(state.mainThread, state.sampleSignal);
  timespec deadline{};
  clock_gettime(CLOCK_REALTIME, &deadline);
  deadline.tv_nsec += 200'000'000;
  if (deadline.tv_nsec >= 1'000'000'000) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1'000'000'000;
  }
  while (sem_timedwait(&state.sample.done, &deadline) != 0) {
    if (errno != EINTR) return "  (the main thread did not answer the stack sample)";
  }
  std::string text;
  for (int i = 0; i < state.sample.count; ++i) {
    const Frame& frame = state.sample.frames[i];
    std::unique_ptr<char, decltype(&mono_free)> line(
        mono_debug_print_stack_frame(frame.method, static_cast<uint32_t>(frame.nativeOffset), frame.domain), &mono_free);
    if (line) text += std::string("  ") + line.get() + "\n";
  }
  return text.empty() ? "  (no managed frames)\n" : text;
}

std::string SecondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", seconds);
  return text;
}

// The call would not give way: the last resort runs on a thread of its own (it may get stuck in
// the same script) for a bounded time, then the process ends.
[[noreturn]] void EndProcess(const std::string& name) {
  State& state = Watch();
  Engine::Log::Error("script call " + name + " did not give way; the player quits without it");
  std::function<void()> lastResort;
  {
    const std::lock_guard lock(state.optionsMutex);
    lastResort = state.lastResort;
  }
  if (lastResort) {
    auto done = std::async(std::launch::async, [&] {
      mono_thread_attach(ScriptRuntime::RootDomain());
      lastResort();
    });
    done.wait_for(std::chrono::milliseconds(500));
  }
  std::_Exit(1);
}

// What the watch thread knows of the running call.
struct Seen {
  uint64_t serial = 0;   // the call last seen running
  int64_t since = 0;     // when it was first seen
  bool warned = false;
  int64_t stoppedAt = 0;  // when it was aborted; 0: not yet
};

// One look at the main thread.
void Inspect(Seen& seen) {
  State& state = Watch();
  WatchdogOptions options;
  {
    const std::lock_guard lock(state.optionsMutex);
    options = state.options;
  }
  if (state.stopRequested.load() && state.stopRequestedAt.load() == 0) state.stopRequestedAt = Now();
  const uint64_t serial = detail::watchedCall.serial.load(std::memory_order_acquire);
  if (serial % 2 == 0) return;  // no call runs
  if (serial != seen.serial) seen = {serial, Now()};
  const char* name = detail::watchedCall.name.load(std::memory_order_relaxed);
  const std::string what = name ? name : "?";
  const int64_t stopAt = state.stopRequestedAt.load();
  if (seen.stoppedAt != 0) {
    if (SecondsSince(seen.stoppedAt) >= options.giveUpSeconds) EndProcess(what);
  } else if (stopAt != 0 && SecondsSince(std::max(stopAt, seen.since)) >= options.stopGraceSeconds) {
    // Each call gets its grace, counted from the request or from its own start: the quit call
    // that follows a stopped one runs as long as any other.
    seen.stoppedAt = Now();
    Engine::Log::Error("script call " + what + " did not end when the player was asked to stop; stopping it where it is:\n" +
                       SampleMainStack());
    detail::watchedCall.aborted = true;
    // Mono aborts a thread it finds in managed code; caught in native code (still leaving the
    // sample's signal handler) the abort would wait for a check that a script loop never makes.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    mono_thread_stop(reinterpret_cast<MonoThread*>(mono_gchandle_get_target(state.mainManagedThread)));
  } else if (!seen.warned && SecondsSince(seen.since) >= options.slowCallSeconds) {
    seen.warned = true;
    Engine::Log::Warning("script call " + what + " has run for " + SecondsText(SecondsSince(seen.since)) +
                         " s; the script is at:\n" + SampleMainStack());
  }
}

void WatchLoop() {
  mono_thread_attach(ScriptRuntime::RootDomain());
  Seen seen;
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(PollMs));
    Inspect(seen);
  }
}

void StartOnce() {
  State& state = Watch();
  state.mainThread = pthread_self();
  state.mainManagedThread = mono_gchandle_new(reinterpret_cast<MonoObject*>(mono_thread_current()), false);
  sem_init(&state.sample.done, 0, 0);
  state.sampleSignal = FreeSignal();
  if (state.sampleSignal) {
    struct sigaction action{};
    action.sa_sigaction = &OnSampleSignal;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(state.sampleSignal, &action, nullptr);
  }
  std::thread(&WatchLoop).detach();
}

}  // namespace

// Later calls (the quit call among them) then run normally.
void detail::ResetAbort() {
  static MonoMethod* const resetAbort = [] {
    MonoClass* thread = mono_class_from_name(mono_get_corlib(), "System.Threading", "Thread");
    return mono_class_get_method_from_name(thread, "ResetAbort", 0);
  }();
  MonoObject* exception = nullptr;
  mono_runtime_invoke(resetAbort, nullptr, nullptr, &exception);
}

void Watchdog::Start(const WatchdogOptions& options) {
  State& state = Watch();
  {
    const std::lock_guard lock(state.optionsMutex);
    state.options = options;
  }
  std::call_once(state.started, &StartOnce);
}

void Watchdog::ForgetStopRequest() noexcept {
  Watch().stopRequested = false;
  Watch().stopRequestedAt = 0;
}

void Watchdog::SetLastResort(std::function<void()> lastResort) {
  const std::lock_guard lock(Watch().optionsMutex);
  Watch().lastResort = std::move(lastResort);
}

void Watchdog::RequestStop() noexcept { Watch().stopRequested.store(true); }

bool Watchdog::StopRequested() noexcept { return Watch().stopRequested.load(); }

namespace {

// Names of calls, each kept once for the life of the process (the watch thread may read one late).
const char* KeptName(std::string_view what) {
  static std::mutex mutex;
  static std::set<std::string, std::less<>> names;
  const std::lock_guard lock(mutex);
  auto found = names.find(what);
  if (found == names.end()) found = names.emplace(what).first;
  return found->c_str();
}

}  // namespace

Watchdog::Call::Call(std::string_view what) : Call(KeptName(what)) {}


}  // namespace Veltra::Scripting
