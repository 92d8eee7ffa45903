#pragma once
// The script runtime: one embedded Mono runtime per process, started once and kept until exit.
//
// Everything in this module runs on the thread that called Start (the runtime attaches it). Another
// thread that touches managed objects must call mono_thread_attach first.
#include <span>
#include <string>

#include "script_runtime/internal_call.h"
#include "script_runtime/managed.h"
#include "script_runtime/script_error.h"

namespace Veltra::Scripting {

struct RuntimeOptions {
  // The soft-debugger agent listens on 127.0.0.1:debuggerPort and lets the game run on until an IDE
  // attaches (suspend=n). If the port is taken, Mono starts without a listening agent: Start logs a
  // warning then.
  bool debuggerAgent = false;
  int debuggerPort = 56000;

  // Whether starting with `other` would give the same runtime (the port matters only with the agent).
  [[nodiscard]] bool SameEffect(const RuntimeOptions& other) const;
};

class ScriptRuntime {
 public:
  // Starts the runtime on the first call. The options are fixed from then on: Mono cannot switch the
  // agent on or move it after its start, nor be started a second time. A later call with options of
  // another effect logs a warning and keeps the running runtime as it is. Throws ScriptError when
  // the options are invalid or Mono fails to start.
  static void Start(const RuntimeOptions& options = {});
  [[nodiscard]] static bool IsStarted();
  // The options the runtime started with; the defaults before the start.
  [[nodiscard]] static const RuntimeOptions& Options();
  // The root domain; null before the start.
  [[nodiscard]] static MonoDomain* RootDomain();

  // Binds the C# declarations of `calls` (see internal_call.h) for every assembly and every later
  // domain. Mono binds an internal call when the first script method calling it is compiled, and
  // remembers a failed binding: register before loading the domain whose code calls it, or at the
  // latest before its first call. Calls before Start are kept and registered at the start.
  // Registering a name again replaces its binding. Throws ScriptError for a name that is not of the
  // form "Namespace.Type::Method".
  static void RegisterInternalCalls(std::span<const InternalCall> calls);
  static void RegisterInternalCall(const InternalCall& call) { RegisterInternalCalls(std::span(&call, 1)); }
  // The hook that hears of every exception thrown in script code, once, when it leaves its innermost
  // script method: caught by the script later or not. Only with the debugger agent (the debug
  // service): without it nothing watches for exceptions and the hook is never called. It runs on
  // the main thread when the script call in which the exception happened returns to C++, before
  // that call's own exception reaches its caller.
  using ExceptionHook = void (*)(const ScriptException& exception);
  static void SetExceptionHook(ExceptionHook hook);

  // The registered binding of `fullName`, or null.
  [[nodiscard]] static const InternalCall* FindInternalCall(std::string_view fullName);
};

}  // namespace Veltra::Scripting
