#pragma once
// One area of the script API (scene objects, UI, assets, ...): the internal calls its C# classes
// (scriptapi/sdk) declare, and the engine classes it gives script classes. script_api.cpp lists
// every area once.
#include <span>

#include "script_runtime/internal_call.h"

namespace Veltra::ScriptApi {

struct ApiArea {
  std::span<const Scripting::InternalCall> calls;
  // Registers the area's engine classes with Scripting::EngineObjects (bases first).
  void (*registerClasses)() = nullptr;
};

ApiArea SceneArea();
ApiArea AssetArea();
ApiArea WidgetArea();
ApiArea ConfigArea();
ApiArea ManagerArea();
ApiArea InputArea();
ApiArea UiArea();
ApiArea ServiceArea();
ApiArea WebArea();
ApiArea TweenArea();
ApiArea GameplayArea();
ApiArea PoolArea();
ApiArea AnimatorArea();
ApiArea HostArea();

}  // namespace Veltra::ScriptApi
