// The C++ side of the script SDK (scripthost/sdk/*.cs): each function here is the body of one
// C# method declared as an internal call. None lets a C++ exception escape into script frames.
#include "sdk_calls.h"

#include <string>

#include <mono/metadata/object.h>

#include "engine/core/log.h"
#include "script_runtime/interop.h"
#include "script_runtime/script_runtime.h"
#include "shell/app_setting.h"
#include "shell/clog.h"
#include "shell/mgr.h"
#include "update/version_check_mgr.h"

namespace Veltra::ScriptSdk {
namespace {

namespace Interop = Scripting::Interop;

// The message text the shell's CLog makes of its values: each value's text, "null" for a null one,
// ", " between them.
std::string JoinValues(MonoArray* values) {
  std::string text;
  const uintptr_t count = values ? mono_array_length(values) : 0;
  for (uintptr_t i = 0; i < count; ++i) {
    if (i > 0) text += ", ";
    text += Interop::Describe(mono_array_get(values, MonoObject*, i));
  }
  return text;
}

void Log(MonoArray* msg) { CLog::Log(JoinValues(msg)); }
void Warning(MonoArray* msg) { CLog::Warning(JoinValues(msg)); }
void Error(MonoArray* msg) { CLog::Error(JoinValues(msg)); }
void Sys(MonoArray* msg) { CLog::Sys(JoinValues(msg)); }

// The message, a line feed and the script's call stack from its caller on, whatever the logging
// switch says: these lines are how script code reports where something went wrong.
std::string WithScriptStack(MonoString* msg) {
  const std::string text = msg ? Interop::ToUtf8(msg) : std::string("null");
  std::string stack = Interop::CurrentStackTrace();
  // The innermost frame is the logging call itself.
  if (stack.starts_with("  at Veltra.CLog.")) stack.erase(0, stack.find('\n') + 1);
  return text + "\n" + stack;
}
void DLogStackTrace(MonoString* msg) { Engine::Log::Info(WithScriptStack(msg)); }
void DErrorStackTrace(MonoString* msg) { Engine::Log::Error(WithScriptStack(msg)); }

MonoString* HTTPServerURL() { return Interop::ToManaged(AppSetting::HTTPServerURL()); }
MonoString* HTTPLoginURL() {
  return AppSetting::HTTPLoginURL.empty() ? nullptr : Interop::ToManaged(AppSetting::HTTPLoginURL);
}
MonoString* PlatformName() { return Interop::ToManaged(AppSetting::PlatformName()); }
bool IsRelease() { return AppSetting::IsRelease; }
int32_t ResVersion() { return Mgr::VersionCheck ? Mgr::VersionCheck->ResVersion : 0; }

void Register(const char* name, const void* function) { Scripting::ScriptRuntime::RegisterInternalCall(name, function); }

}  // namespace

void RegisterScriptRedirections() {
  Register("Veltra.CLog::LogStackTrace", reinterpret_cast<const void*>(&DLogStackTrace));
  Register("Veltra.CLog::ErrorStackTrace", reinterpret_cast<const void*>(&DErrorStackTrace));
}

void RegisterInternalCalls() {
  Register("Veltra.CLog::Log", reinterpret_cast<const void*>(&Log));
  Register("Veltra.CLog::Warning", reinterpret_cast<const void*>(&Warning));
  Register("Veltra.CLog::Error", reinterpret_cast<const void*>(&Error));
  Register("Veltra.CLog::Sys", reinterpret_cast<const void*>(&Sys));
  Register("Veltra.AppSetting::get_HTTPServerURL", reinterpret_cast<const void*>(&HTTPServerURL));
  Register("Veltra.AppSetting::get_HTTPLoginURL", reinterpret_cast<const void*>(&HTTPLoginURL));
  Register("Veltra.AppSetting::get_PlatformName", reinterpret_cast<const void*>(&PlatformName));
  Register("Veltra.AppSetting::get_IsRelease", reinterpret_cast<const void*>(&IsRelease));
  Register("Veltra.VersionCheckMgr::GetResVersion", reinterpret_cast<const void*>(&ResVersion));
}

}  // namespace Veltra::ScriptSdk
