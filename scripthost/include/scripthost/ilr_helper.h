#pragma once
// What every new script domain needs before the hot-fix assembly runs against the shell: the
// internal calls behind the script SDK (scripthost/sdk/), the log redirections, and the hook that
// logs script exceptions.
#include "script_runtime/script_domain.h"
#include "script_runtime/script_error.h"

namespace Veltra {

class ILRHelper {
 public:
  // Read by code that behaves differently when script support is active; set from the start.
  static inline bool IsRunning = true;

  // Binds the SDK's internal calls (Veltra.CLog, Veltra.AppSetting, Veltra.VersionCheckMgr) for
  // `domain` and every later one. Call it after the load and before any script method runs.
  static void InitScriptRuntime(Scripting::ScriptDomain& domain);

  // The exception hook. The host calls it when a script call the shell made ended with a managed
  // exception, before the exception goes on to the caller: one error line "[ILR Error]:" + the
  // message + "\t\t" + the script's stack (file:line when symbols are loaded) + "\n". Nothing
  // without a domain.
  static void MethodException(const Scripting::ScriptException& exception, const Scripting::ScriptDomain* domain);
};

}  // namespace Veltra
