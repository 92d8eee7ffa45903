#include "scripthost/ilr_helper.h"

#include "sdk_calls.h"
#include "shell/clog.h"

namespace Veltra {

void ILRHelper::InitScriptRuntime(Scripting::ScriptDomain& domain) {
  // Internal calls are bound per process, not per domain; the domain is checked against them.
  ScriptSdk::RegisterInternalCalls();
  domain.CheckInternalCalls();
}

void ILRHelper::MethodException(const Scripting::ScriptException& exception, const Scripting::ScriptDomain* domain) {
  if (domain == nullptr) return;
  CLog::Error("[ILR Error]:" + exception.Message() + "\t\t" + exception.StackTrace() + "\n");
}

}  // namespace Veltra
