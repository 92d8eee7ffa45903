#include "script_runtime/script_runtime.h"

#include <arpa/inet.h>
#include <pthread.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <utility>

#include <mono/jit/jit.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/mono-config.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/mono-debug.h>
#include <mono/metadata/threads.h>

#include "engine/core/log.h"
#include "exception_reports.h"
#include "script_runtime/interop.h"
#include "script_runtime/script_error.h"

namespace Veltra::Scripting {
namespace {

struct RuntimeState {
  RuntimeOptions options;
  MonoDomain* root = nullptr;
  pthread_t mainThread{};  // the thread that started the runtime
  // Every binding, by name; each entry's name views its key. Mono learns of them at the start.
  std::map<std::string, InternalCall, std::less<>> internalCalls;
};

RuntimeState& State() {
  static RuntimeState state;
  return state;
}

std::string Describe(const RuntimeOptions& options) {
  return options.debuggerAgent ? "the debugger agent on port " + std::to_string(options.debuggerPort)
                               : "no debugger agent";
}

bool LoopbackPortTaken(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  const int reuse = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool taken = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0;
  close(fd);
  return taken;
}

// Must precede mono_jit_init: the agent cannot be switched on later.
void EnableDebuggerAgent(int port) {
  if (LoopbackPortTaken(port)) {
    Engine::Log::Warning("script runtime: debugger port " + std::to_string(port) +
                         " is taken; the debugger agent will not be reachable");
  }
  std::string agent = "--debugger-agent=transport=dt_socket,address=127.0.0.1:" + std::to_string(port) +
                      ",server=y,suspend=n";
  std::string softBreakpoints = "--soft-breakpoints";
  char* arguments[] = {agent.data(), softBreakpoints.data()};
  mono_jit_parse_options(2, arguments);
}

// An exception nothing caught on a thread of the script's own (a Thread it started, a thread-pool
// work item, an async void method there). Mono ends the process when this hook returns, so the
// thread ends here instead, after the report; the rest of the process goes on. On the main thread
// every script call passes an exception slot, so it never gets here; if it does, Mono's end follows.
void OnUnhandledException(MonoObject* exception, void*) {
  MonoThread* thread = mono_thread_current();
  Engine::Log::Error("unhandled exception on script thread " + std::to_string(mono_thread_get_managed_id(thread)) +
                     ": " + Interop::Describe(exception));
  if (!pthread_equal(pthread_self(), State().mainThread)) mono_thread_exit();
}

}  // namespace

bool RuntimeOptions::SameEffect(const RuntimeOptions& other) const {
  return debuggerAgent == other.debuggerAgent && (!debuggerAgent || debuggerPort == other.debuggerPort);
}

void ScriptRuntime::Start(const RuntimeOptions& options) {
  RuntimeState& state = State();
  if (state.root) {
    if (!options.SameEffect(state.options)) {
      Engine::Log::Warning("script runtime: already running with " + Describe(state.options) + "; the request for " +
                           Describe(options) + " is ignored until the process restarts");
    }
    return;
  }
  if (options.debuggerAgent && (options.debuggerPort < 1 || options.debuggerPort > 65535)) {
    throw ScriptError("script runtime: debugger port " + std::to_string(options.debuggerPort) + " is out of range");
  }
  // The default "hybrid" suspend makes native-to-script calls several times slower and aborts the
  // process in mono_object_to_string and domain unloading; Mono reads this only at its start.
  setenv("MONO_THREADS_SUSPEND", "preemptive", 1);
  mono_set_dirs(TARVIK_MONO_ASSEMBLY_DIR, TARVIK_MONO_CONFIG_DIR);
  mono_config_parse(nullptr);
  if (options.debuggerAgent) EnableDebuggerAgent(options.debuggerPort);
  // Without it stack traces have no file:line even when symbols are loaded.
  mono_debug_init(MONO_DEBUG_FORMAT_MONO);
  state.root = mono_jit_init_version("tarvik", "v4.0.30319");
  if (!state.root) throw ScriptError("script runtime: Mono failed to start");
  state.options = options;
  state.mainThread = pthread_self();
  if (options.debuggerAgent) detail::InstallExceptionReports();
  mono_install_unhandled_exception_hook(&OnUnhandledException, nullptr);
  for (const auto& [name, call] : state.internalCalls) mono_dangerous_add_raw_internal_call(name.c_str(), call.function);
}

bool ScriptRuntime::IsStarted() { return State().root != nullptr; }

const RuntimeOptions& ScriptRuntime::Options() { return State().options; }

MonoDomain* ScriptRuntime::RootDomain() { return State().root; }

void ScriptRuntime::RegisterInternalCalls(std::span<const InternalCall> calls) {
  RuntimeState& state = State();
  for (const InternalCall& call : calls) {
    if (call.name.find("::") == std::string_view::npos) {
      throw ScriptError("internal call name '" + std::string(call.name) + "' is not of the form Namespace.Type::Method");
    }
    const auto entry = state.internalCalls.insert_or_assign(std::string(call.name), call).first;
    entry->second.name = entry->first;
    if (state.root) mono_dangerous_add_raw_internal_call(entry->first.c_str(), call.function);
  }
}

const InternalCall* ScriptRuntime::FindInternalCall(std::string_view fullName) {
  const RuntimeState& state = State();
  const auto found = state.internalCalls.find(fullName);
  return found == state.internalCalls.end() ? nullptr : &found->second;
}

}  // namespace Veltra::Scripting
