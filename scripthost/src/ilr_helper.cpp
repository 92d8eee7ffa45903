#include "scripthost/ilr_helper.h"

#include "script_runtime/script_runtime.h"
#include "scripthost/ilr_mgr.h"
#include "scripthost/script_tasks.h"
#include "sdk_calls.h"
#include "shell/clog.h"

namespace Veltra {
namespace {

void ReportScriptException(const Scripting::ScriptException& exception) {
  ILRHelper::MethodException(exception, Mgr::ILR ? Mgr::ILR->appdomain() : nullptr);
}

}  // namespace

void ILRHelper::InitScriptRuntime(Scripting::ScriptDomain& domain) {
  // Internal calls are bound per process, not per domain; the domain is checked against them.
  ScriptSdk::RegisterInternalCalls();
  domain.CheckInternalCalls();
  Scripting::ScriptRuntime::SetExceptionHook(&ReportScriptException);
  // The main thread's synchronization context (sdk/ScriptThreads.cs), before any script code runs.
  domain.InvokeStatic("Veltra.ScriptThreads", "Install");
  for (DomainListener listener : domainListeners) listener(&domain);
}

void ILRHelper::MethodException(const Scripting::ScriptException& exception, const Scripting::ScriptDomain* domain) {
  // Without the debug service nobody asked for first-chance reports; the exception is reported by
  // whoever catches it, script or shell.
  if (domain == nullptr || !Scripting::ScriptRuntime::Options().debuggerAgent) return;
  CLog::Error("[ILR Error]:" + exception.Message() + "\t\t" + exception.StackTrace() + "\n");
}

}  // namespace Veltra
