/*
 * Puts a C++ call of a script delegate, a thunk call of the same method and two kinds of call made
 * inside script through the same rounds. The internal call is registered first, then the assembly
 * is loaded and the methods are resolved ahead of the timing, so lookups stay out of the figures.
 * The C++ calls are lambdas given to Rounds one call at a time, while a script method receives a
 * count and returns its own timing as a double.
 */
#include "binding_calls.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "script_runtime/script_delegate.h"
#include "script_runtime/script_domain.h"
#include "script_runtime/script_runtime.h"
#include "timing.h"

namespace Bench {
namespace {

using namespace Veltra::Scripting;

void EmptyInternalCall() {}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

BindingCallFigures MeasureBindingCalls(const std::filesystem::path& assembly, int rounds, int64_t callsPerRound) {
  ScriptRuntime::RegisterInternalCall(Bind<&EmptyInternalCall>("BenchScript.CallCosts::EmptyInternalCall"));
  const std::vector<uint8_t> dll = ReadFile(assembly);
  // Declared before the thunk, the handle and the delegate, so it is destroyed after them.
  std::unique_ptr<ScriptDomain> domain = ScriptDomain::Load(dll, {}, "BenchScript");
  domain->CheckInternalCalls();
  const ScriptClass costs = domain->FindClass("BenchScript.CallCosts");
  const auto thunk = domain->Thunk<void(float)>(domain->FindMethod(costs, "Update", 1));
  const ScriptObject handle = domain->InvokeStatic("BenchScript.CallCosts", "UpdateDelegate").As<ScriptObject>();
  const std::function<void(float)> delegate = ToFunction<void(float)>(handle.Target());
  const ScriptMethod internalCalls = domain->FindMethod(costs, "InternalCallNs", 1);
  const ScriptMethod managedCalls = domain->FindMethod(costs, "ManagedCallNs", 1);

  BindingCallFigures figures;
  Rounds timings;
  timings.Add(figures.delegateNs, [&delegate] { delegate(1.0f / 60); });
  timings.Add(figures.thunkNs, [&thunk] { thunk(1.0f / 60); });
  const auto timedInScript = [&](ScriptMethod method) {
    // The method is captured by value because the parameter is gone once this outer lambda
    // returns; the domain is a local that outlives Run.
    return [&domain, method](int64_t calls) {
      // The script methods take an int, so a round must not exceed 2,147,483,647 calls.
      const ScriptValue count = static_cast<int32_t>(calls);
      return domain->Invoke(method, std::span(&count, 1)).As<double>();
    };
  };
  timings.AddTimed(figures.internalCallNs, timedInScript(internalCalls));
  timings.AddTimed(figures.managedCallNs, timedInScript(managedCalls));
  timings.Run(rounds, callsPerRound);
  figures.rounds = rounds;
  figures.callsPerRound = callsPerRound;
  return figures;
}

}  // namespace Bench
