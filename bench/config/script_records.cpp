/*
 * Hands one table text to two static methods of a script class and keeps the lowest time each of
 * them reports. The methods do their own timing and return a double, so the cost of calling into
 * the domain from here is not added. The runtime is started and the script API registered before
 * the assembly is loaded.
 */
#include "script_records.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "script_runtime/script_domain.h"
#include "script_runtime/script_runtime.h"
#include "scriptapi/script_api.h"
#include "scripthost/ilr_helper.h"

namespace Bench {

using namespace Veltra;

ScriptRecordFigures MeasureScriptRecords(const std::filesystem::path& assembly, const std::string& table, int rounds) {
  Scripting::ScriptRuntime::Start({});
  ScriptApi::Register();
  std::ifstream in(assembly, std::ios::binary);
  const std::vector<uint8_t> dll{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::unique_ptr<Scripting::ScriptDomain> domain = Scripting::ScriptDomain::Load(dll, {}, "HotFix_Tarvik");
  ILRHelper::InitScriptRuntime(*domain);

  const Scripting::ScriptValue text(table);
  const auto time = [&](const char* method) {
    return domain->InvokeStatic("BenchConfig.ScriptRecords", method, std::span(&text, 1)).As<double>();
  };
  // The huge start values give way to the first measured round.
  ScriptRecordFigures figures{1e18, 1e18, false};
  // A first round of each compiles the code and fills the caches.
  time("ThroughTheShell");
  time("InTheScript");
  for (int round = 0; round < rounds; ++round) {
    figures.shellMs = std::min(figures.shellMs, time("ThroughTheShell"));
    figures.scriptMs = std::min(figures.scriptMs, time("InTheScript"));
  }
  figures.sameRows = domain->InvokeStatic("BenchConfig.ScriptRecords", "SameRows").As<bool>();
  // Listeners are called with null while the domain still exists, because `domain` is destroyed
  // only when the function returns.
  for (ILRHelper::DomainListener listener : ILRHelper::domainListeners) listener(nullptr);
  return figures;
}

}  // namespace Bench
