/*
 * Sets up a player with a scene object and a script domain, then times setting that object's
 * position from script, through a Ref and through a raw pointer. The player has to exist before
 * the domain is initialised, and the object before script is told its name. The managed bytes are
 * read after the timed rounds by a separate script method.
 */
#include "bound_calls.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/player.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "script_runtime/script_domain.h"
#include "scriptapi/script_api.h"
#include "scripthost/ilr_helper.h"
#include "temp_folder.h"
#include "timing.h"

namespace Bench {
namespace {

using namespace Veltra;

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

BoundCallFigures MeasureBoundCalls(const std::filesystem::path& assembly, const std::filesystem::path& packageDir,
                                   int rounds, int64_t callsPerRound) {
  // Declared before the player and the domain, so the folder outlives both: locals are destroyed
  // in reverse order.
  TempFolder data("bench-bound-calls");
  Engine::PlayerOptions options;
  options.packageDir = packageDir;
  options.dataDir = data.Path();
  Engine::Player player(options);
  ScriptApi::Register();
  const std::vector<uint8_t> dll = ReadFile(assembly);
  std::unique_ptr<Scripting::ScriptDomain> domain = Scripting::ScriptDomain::Load(dll, {}, "HotFix_Tarvik");
  ILRHelper::InitScriptRuntime(*domain);

  Engine::SceneObject* target = Engine::SceneObject::Create("Target");
  const Engine::Ref<Engine::SceneObject> ref(target);
  const Scripting::ScriptValue name("Target");
  // Hands script the object's name, so that it works on the object the two C++ lambdas move; the
  // object must already exist.
  domain->InvokeStatic("BenchApi.BoundCalls", "Use", std::span(&name, 1));
  const Scripting::ScriptMethod scriptSets = domain->FindMethod(domain->FindClass("BenchApi.BoundCalls"), "SetPositionNs", 1);

  BoundCallFigures figures;
  Rounds timings;
  // Shared by both C++ lambdas and raised on each call, so successive positions differ. Two ways
  // at 7 rounds of 1,000,000 calls add 14,000,000, below 16,777,216, where adding 1 stops changing
  // a float.
  float x = 0;
  timings.AddTimed(figures.scriptNs, [&](int64_t calls) {
    const Scripting::ScriptValue count = static_cast<int32_t>(calls);
    return domain->Invoke(scriptSets, std::span(&count, 1)).As<double>();
  });
  timings.Add(figures.cppRefNs, [&] { ref->GetTransform().SetPosition({x += 1, 2, 3}); });
  timings.Add(figures.cppPointerNs, [&] { target->GetTransform().SetPosition({x += 1, 2, 3}); });
  timings.Run(rounds, callsPerRound);
  figures.rounds = rounds;
  figures.callsPerRound = callsPerRound;

  figures.allocationCalls = 100'000;
  const Scripting::ScriptValue count = static_cast<int32_t>(figures.allocationCalls);
  figures.scriptBytes = domain->InvokeStatic("BenchApi.BoundCalls", "SetPositionBytes", std::span(&count, 1)).As<int64_t>();
  return figures;
}

}  // namespace Bench
