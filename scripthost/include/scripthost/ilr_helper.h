#pragma once
// What every new script domain needs before the hot-fix assembly runs against the shell: the
// internal calls behind the script SDK (scripthost/sdk/), checked against the assembly's
// declarations, the log redirections, the hook that logs script exceptions, and the main thread's
// synchronization context.
#include <vector>

#include "script_runtime/script_domain.h"
#include "script_runtime/script_error.h"

namespace Veltra {

class ILRHelper {
 public:
  // Read by code that behaves differently when script support is active; set from the start.
  static inline bool IsRunning = true;

  // Binds the SDK's internal calls (scripthost/src/sdk_calls.cpp) for `domain` and every later one,
  // checks that `domain` declares no internal call without a fitting binding (a ScriptError naming
  // each fails the load), installs the exception hook and the main thread's synchronization
  // context. Call it after the load and before any script method runs.
  static void InitScriptRuntime(Scripting::ScriptDomain& domain);

  // Told of every domain InitScriptRuntime prepares (after the checks, before any script method
  // runs), and of its end with null, before the domain is unloaded: for subsystems above the
  // script host that keep the domain (the configuration tables' script records). Add before the
  // first load.
  using DomainListener = void (*)(Scripting::ScriptDomain* domain);
  static inline std::vector<DomainListener> domainListeners;

  // The exception hook. With the debug service (the debugger agent of debug mode) the runtime calls
  // it once for every exception thrown in script code, when it leaves its innermost script method,
  // caught later or not: one error line "[ILR Error]:" + the message + "\t\t" + the script's stack
  // (file:line when symbols are loaded) + "\n". Nothing without a domain or without the debug
  // service; an exception that reaches the shell is then reported once, by whoever catches it.
  static void MethodException(const Scripting::ScriptException& exception, const Scripting::ScriptDomain* domain);
};

}  // namespace Veltra
