// The C++ side of the script SDK (scripthost/sdk/*.cs): each function here is the body of one
// C# method declared as an internal call, bound in the table at the end. None lets a C++ exception
// escape into script frames.
#include "sdk_calls.h"

#include <atomic>
#include <string>

#include "engine/core/log.h"
#include "json_mapper.h"
#include "script_runtime/interop.h"
#include "script_runtime/script_runtime.h"
#include "script_task_calls.h"
#include "shell/clog.h"

namespace Veltra::ScriptSdk {
namespace {

namespace Interop = Scripting::Interop;

// The message text the shell's CLog makes of its values: each value's text, "null" for a null one,
// ", " between them.
std::string JoinValues(MonoArray* values) {
  std::string text;
  const size_t count = Interop::ArrayLength(values);
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) text += ", ";
    text += Interop::Describe(Interop::ArrayObject(values, i));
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

// Set from any thread that posts to the main thread's synchronization context.
std::atomic<bool> mainThreadPosts{false};
void NotifyPosted() { mainThreadPosts.store(true, std::memory_order_release); }

}  // namespace

// One line per C# declaration of the SDK; the load checks the two against each other.
const Scripting::InternalCall Bindings[] = {
    Scripting::Bind<&Log>("Veltra.CLog::Log"),
    Scripting::Bind<&Warning>("Veltra.CLog::Warning"),
    Scripting::Bind<&Error>("Veltra.CLog::Error"),
    Scripting::Bind<&Sys>("Veltra.CLog::Sys"),
    Scripting::Bind<&DLogStackTrace>("Veltra.CLog::LogStackTrace"),
    Scripting::Bind<&DErrorStackTrace>("Veltra.CLog::ErrorStackTrace"),
    Scripting::Bind<&NotifyPosted>("Veltra.ScriptThreads::NotifyPosted"),
    Scripting::Bind<&JsonMapping::Read>("Veltra.JsonMapper::Read"),
    Scripting::Bind<&JsonMapping::Write>("Veltra.JsonMapper::Write"),
    // Script async methods and waits (sdk/Tasks.cs, script_tasks.cpp).
    Scripting::Bind<&ScriptTasks::Calls::Create>("Veltra.Tasks.Internal.TaskCalls::Create"),
    Scripting::Bind<&ScriptTasks::Calls::SetBody>("Veltra.Tasks.Internal.TaskCalls::SetBody"),
    Scripting::Bind<&ScriptTasks::Calls::Start>("Veltra.Tasks.Internal.TaskCalls::Start"),
    Scripting::Bind<&ScriptTasks::Calls::IsCompleted>("Veltra.Tasks.Internal.TaskCalls::IsCompleted"),
    Scripting::Bind<&ScriptTasks::Calls::IsDead>("Veltra.Tasks.Internal.TaskCalls::IsDead"),
    Scripting::Bind<&ScriptTasks::Calls::Stop>("Veltra.Tasks.Internal.TaskCalls::Stop"),
    Scripting::Bind<&ScriptTasks::Calls::AwaitTask>("Veltra.Tasks.Internal.TaskCalls::AwaitTask"),
    Scripting::Bind<&ScriptTasks::Calls::Resume>("Veltra.Tasks.Internal.TaskCalls::Resume"),
    Scripting::Bind<&ScriptTasks::Calls::SetResult>("Veltra.Tasks.Internal.TaskCalls::SetResult"),
    Scripting::Bind<&ScriptTasks::Calls::SetResultBool>("Veltra.Tasks.Internal.TaskCalls::SetResultBool"),
    Scripting::Bind<&ScriptTasks::Calls::SetResultObject>("Veltra.Tasks.Internal.TaskCalls::SetResultObject"),
    Scripting::Bind<&ScriptTasks::Calls::GetResultBool>("Veltra.Tasks.Internal.TaskCalls::GetResultBool"),
    Scripting::Bind<&ScriptTasks::Calls::GetResultObject>("Veltra.Tasks.Internal.TaskCalls::GetResultObject"),
    Scripting::Bind<&ScriptTasks::Calls::SetException>("Veltra.Tasks.Internal.TaskCalls::SetException"),
    Scripting::Bind<&ScriptTasks::Calls::WaitForSeconds>("Veltra.Tasks.Internal.TaskCalls::WaitForSeconds"),
    Scripting::Bind<&ScriptTasks::Calls::WaitForRealSeconds>("Veltra.Tasks.Internal.TaskCalls::WaitForRealSeconds"),
    Scripting::Bind<&ScriptTasks::Calls::WaitUntil>("Veltra.Tasks.Internal.TaskCalls::WaitUntil"),
    Scripting::Bind<&ScriptTasks::Calls::ApplicationManager>("Veltra.Tasks.Internal.TaskCalls::ApplicationManager"),
    Scripting::Bind<&ScriptTasks::Calls::Run>("Veltra.Tasks.Internal.TaskCalls::Run"),
    Scripting::Bind<&ScriptTasks::Calls::HandleIsDead>("Veltra.Tasks.Internal.TaskCalls::HandleIsDead"),
    Scripting::Bind<&ScriptTasks::Calls::HandleStop>("Veltra.Tasks.Internal.TaskCalls::HandleStop"),
};

std::span<const Scripting::InternalCall> InternalCalls() { return Bindings; }

bool TakeMainThreadPosts() noexcept {
  return mainThreadPosts.load(std::memory_order_relaxed) && mainThreadPosts.exchange(false, std::memory_order_acquire);
}

void RegisterInternalCalls() { Scripting::ScriptRuntime::RegisterInternalCalls(Bindings); }

}  // namespace Veltra::ScriptSdk
