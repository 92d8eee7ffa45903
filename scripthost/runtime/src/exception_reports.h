#pragma once
// First-chance exception reports: with the debug service on, every exception thrown in script code
// is seen leaving its innermost script method (through Mono's profiler) and handed to the hook once,
// whether a script catch stops it later or it reaches the shell. The profiler's callbacks run in the
// middle of Mono's unwinding, where no managed code may run, so they only queue the exception; the
// queue is reported when control is back in C++ after a script call.
namespace Veltra::Scripting::detail {

// Installs the profiler; call once, right after the runtime's start, before scripts are compiled.
void InstallExceptionReports();

}  // namespace Veltra::Scripting::detail
