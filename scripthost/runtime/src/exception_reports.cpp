#include "exception_reports.h"

#include <mutex>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/profiler.h>

#include "script_runtime/script_domain.h"
#include "script_runtime/script_runtime.h"

namespace Veltra::Scripting {
namespace {

struct Reports {
  std::mutex mutex;
  uint32_t thrown = 0;  // GC handle of the exception last thrown, 0: none
  bool thrownQueued = false;
  std::vector<uint32_t> queued;  // GC handles, in the order the exceptions left script code
  ScriptRuntime::ExceptionHook hook = nullptr;
};

// Never destroyed: script threads may throw while the process exits.
Reports& State() {
  static Reports& reports = *new Reports;
  return reports;
}

// Script methods only: the core library's own exceptions are its business until they reach script code.
MonoProfilerCallInstrumentationFlags Filter(MonoProfiler*, MonoMethod* method) {
  const bool script = mono_class_get_image(mono_method_get_class(method)) != mono_get_corlib();
  return script ? MONO_PROFILER_CALL_INSTRUMENTATION_EXCEPTION_LEAVE : MONO_PROFILER_CALL_INSTRUMENTATION_NONE;
}

void Thrown(MonoProfiler*, MonoObject* exception) {
  Reports& reports = State();
  const std::lock_guard lock(reports.mutex);
  // A rethrow of the same exception is not a new one.
  if (reports.thrown && mono_gchandle_get_target(reports.thrown) == exception) return;
  if (reports.thrown) mono_gchandle_free(reports.thrown);
  reports.thrown = mono_gchandle_new(exception, false);
  reports.thrownQueued = false;
}

// Mono 6.8 passes no exception here; it is the one Thrown saw last on its way out.
void LeftScriptMethod(MonoProfiler*, MonoMethod*, MonoObject*) {
  Reports& reports = State();
  const std::lock_guard lock(reports.mutex);
  if (!reports.thrown || reports.thrownQueued) return;
  reports.thrownQueued = true;
  reports.queued.push_back(mono_gchandle_new(mono_gchandle_get_target(reports.thrown), false));
  detail::exceptionReportsPending = true;
}

}  // namespace

namespace detail {

void InstallExceptionReports() {
  MonoProfilerHandle profiler = mono_profiler_create(nullptr);
  mono_profiler_set_call_instrumentation_filter_callback(profiler, &Filter);
  mono_profiler_set_exception_throw_callback(profiler, &Thrown);
  mono_profiler_set_method_exception_leave_callback(profiler, &LeftScriptMethod);
}

void ReportPendingExceptions() {
  Reports& reports = State();
  std::vector<uint32_t> queued;
  {
    const std::lock_guard lock(reports.mutex);
    queued.swap(reports.queued);
    exceptionReportsPending = false;
  }
  for (const uint32_t handle : queued) {
    MonoObject* exception = mono_gchandle_get_target(handle);
    if (exception && reports.hook) reports.hook(MakeScriptException(exception));
    mono_gchandle_free(handle);
  }
}

}  // namespace detail

void ScriptRuntime::SetExceptionHook(ExceptionHook hook) { State().hook = hook; }

}  // namespace Veltra::Scripting
