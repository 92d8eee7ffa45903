#include "scriptapi/script_api.h"

#include "api_area.h"
#include "script_runtime/script_runtime.h"

namespace Veltra::ScriptApi {
namespace {

// One line per area; the scene area first, since the others' classes derive from its.
std::vector<ApiArea> Areas() {
  return {
      SceneArea(),
      AssetArea(),
      WidgetArea(),
      InputArea(),
      ConfigArea(),
      ManagerArea(),
      UiArea(),
      ServiceArea(),
      WebArea(),
      TweenArea(),
      GameplayArea(),
      PoolArea(),
      AnimatorArea(),
      HostArea(),
  };
}

}  // namespace

void Register() {
  for (const ApiArea& area : Areas()) {
    Scripting::ScriptRuntime::RegisterInternalCalls(area.calls);
    if (area.registerClasses) area.registerClasses();
  }
}

std::vector<Scripting::InternalCall> InternalCalls() {
  std::vector<Scripting::InternalCall> calls;
  for (const ApiArea& area : Areas()) calls.insert(calls.end(), area.calls.begin(), area.calls.end());
  return calls;
}

}  // namespace Veltra::ScriptApi
