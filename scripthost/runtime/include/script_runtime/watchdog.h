#pragma once
// The watchdog keeps a bad script from taking the player down silently. Its thread watches the
// script calls the main thread makes (each inside a Watchdog::Call):
//   - a call running longer than `slowCallSeconds` gets one warning with the script's stack as it
//     is at that moment ("script call HotFix_Tarvik.Main.Update has run for 5.0 s; the script is
//     at:" and the frames);
//   - once the process is asked to stop (RequestStop, from a signal handler), a call still running
//     `stopGraceSeconds` later (or that long after its own start, for a later call) is aborted: the error line "script call ... did not end when the
//     player was asked to stop; stopping it where it is:" with the stack, then a
//     ThreadAbortException ends the call, which returns to its C++ caller as a ScriptException, and
//     the player can quit as usual (quit calls, settings saved);
//   - a call that has not ended `giveUpSeconds` after the abort ends the process with status 1,
//     after the error line "script call ... did not give way; the player quits without it" and the
//     last resort (SetLastResort: the quit call and the settings save), given at most 0.5 s on a
//     thread of its own. Mono 6.8 aborts a call made through mono_runtime_invoke, but not one
//     made through an unmanaged thunk (the frame update): that one always ends here.
// The stacks are sampled on the main thread itself, in a signal handler that walks its managed
// frames, so the watchdog never waits for the script to cooperate.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>

namespace Veltra::Scripting {

namespace detail {
// The watched call as the watch thread sees it. A script task's every step is a call, so entering
// and leaving one is inline and touches nothing else.
struct WatchedCall {
  // A serial telling calls apart (odd: a call runs) and its name. The main thread reads no clock
  // for it (a clock read can cost more than a script call); the watch thread times a call from when
  // it first saw it, to within a poll. Only the main thread writes it: a plain load and a release
  // store do.
  std::atomic<uint64_t> serial{0};
  std::atomic<const char*> name{nullptr};
  std::atomic<bool> aborted{false};  // set by the watch thread, cleared by the main thread
  int depth = 0;                     // main thread only
};
// Constant-initialised and trivially destroyed: the watch thread may read it until the process ends.
inline WatchedCall watchedCall;
// Clears the abort the watchdog requested, once its call is over.
void ResetAbort();
}  // namespace detail

struct WatchdogOptions {
  double slowCallSeconds = 5;
  double stopGraceSeconds = 0.5;
  double giveUpSeconds = 0.5;
};

class Watchdog {
 public:
  // Starts the watch thread for script calls of the calling thread, which must be the runtime's
  // main thread (the one that started it). Calling it again only takes the new options.
  static void Start(const WatchdogOptions& options = {});
  // What to do off the main thread when a stuck call keeps the player from quitting normally; it
  // runs on a thread of its own, attached to the runtime.
  static void SetLastResort(std::function<void()> lastResort);
  // Async-signal-safe: the process is asked to stop (SIGINT, SIGTERM).
  static void RequestStop() noexcept;
  [[nodiscard]] static bool StopRequested() noexcept;
  // For a process that runs one player after another (tests): the next one starts unasked.
  static void ForgetStopRequest() noexcept;

  // One watched script call on the main thread; `what` names it in the watchdog's lines. The watch
  // thread may read the name after the call, so a `const char*` must be static ("HotFix_Tarvik.
  // Main.Update"); any other name is kept for the rest of the process (there are few: one per
  // script method the shell calls by name). Calls nest: only the outermost is watched.
  class Call {
   public:
    explicit Call(const char* staticName) noexcept : outermost_(detail::watchedCall.depth++ == 0) {
      if (!outermost_) return;
      detail::WatchedCall& call = detail::watchedCall;
      call.name.store(staticName, std::memory_order_relaxed);
      call.serial.store(call.serial.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    }
    explicit Call(std::string_view what);
    ~Call() {
      detail::WatchedCall& call = detail::watchedCall;
      --call.depth;
      if (!outermost_) return;
      call.serial.store(call.serial.load(std::memory_order_relaxed) + 1, std::memory_order_release);
      if (call.aborted.load(std::memory_order_relaxed) && call.aborted.exchange(false)) [[unlikely]]
        detail::ResetAbort();
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

   private:
    bool outermost_;
  };
};

}  // namespace Veltra::Scripting
