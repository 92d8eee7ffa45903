#pragma once
// Event fields of engine and shell components (std::function members) that scripts set with a
// delegate. The handler calls the delegate with the event's arguments as script values (an engine
// object as its script object), and writes an exception of the script to the error log, naming the
// event ("TerrainComponent.onArriveWaypoint threw: ..."; one that repeats every step is counted
// once a second after the first few), instead of passing it into the engine's frame. Reading the
// event back gives the delegate that was set, so that `event += f` works in scripts.
//
//   void SetOnMove(uint64_t id, MonoObject* handler) {       // C#: Action<Vector3, float>
//     if (auto* mover = EngineObjects::Resolve<MouseMoveComponent>(id))
//       SetHandler(mover->onMove, handler, "MouseMoveComponent.onMove");
//   }
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "script_runtime/engine_objects.h"
#include "script_runtime/interop.h"
#include "script_runtime/script_delegate.h"
#include "script_runtime/script_value.h"
#include "scripthost/script_math_types.h"
#include "shell/repeated_error_log.h"

namespace Veltra::ScriptApi {

namespace detail {
// How an event's argument reaches the delegate: engine objects and held script objects as
// objects, values as they are. An area specialises it for its own event records (the UI's
// pointer events go as records of plain values).
template <class T>
struct ScriptArgument {
  using Type = std::decay_t<T>;
  static Type Of(T value) { return value; }
};
template <class T>
  requires std::is_base_of_v<Engine::Object, std::remove_cvref_t<T>>
struct ScriptArgument<T&> {
  using Type = MonoObject*;
  static MonoObject* Of(T& object) { return Scripting::EngineObjects::ToScript(const_cast<std::remove_cv_t<T>*>(&object)); }
};
template <>
struct ScriptArgument<Scripting::ScriptObject> {
  using Type = MonoObject*;
  static MonoObject* Of(const Scripting::ScriptObject& object) { return object.Target(); }
};
}  // namespace detail

template <class Signature>
class ScriptHandler;

template <class... Args>
class ScriptHandler<void(Args...)> {
 public:
  using Delegate = Scripting::ScriptDelegate<void(typename detail::ScriptArgument<Args>::Type...)>;

  // Throws Scripting::ScriptError for a delegate of another signature.
  ScriptHandler(MonoObject* delegate, std::string event) : m_state(std::make_shared<State>(delegate, std::move(event))) {}

  void operator()(Args... args) const {
    // Held for the call: the delegate may replace this very event, destroying this handler.
    const std::shared_ptr<State> state = m_state;
    try {
      state->call(detail::ScriptArgument<Args>::Of(args)...);
    } catch (const Scripting::ScriptError& error) {
      state->errors.Report(error.what(), Engine::Time::RealtimeSinceStartup());
    }
  }

  // Null once the delegate's domain is unloaded.
  [[nodiscard]] MonoObject* Target() const { return m_state->call.Delegate(); }

 private:
  struct State {
    State(MonoObject* delegate, std::string event) : call(delegate), errors(std::move(event)) {}
    Delegate call;
    // Events of every physics step (onMove, onTriggerStay) would otherwise flood the log.
    RepeatedErrorLog errors;
  };
  std::shared_ptr<State> m_state;
};

// Sets `event` to call the script delegate `delegate` (null clears it). Raises the script
// exception for a delegate the handler cannot call.
template <class Signature>
void SetHandler(std::function<Signature>& event, MonoObject* delegate, const char* name) noexcept {
  Scripting::Interop::Guarded([&] {
    if (delegate) {
      event = ScriptHandler<Signature>(delegate, name);
    } else {
      event = nullptr;
    }
  });
}

// The delegate a script set on `event`; null when none is set or the shell set it.
template <class Signature>
MonoObject* HandlerDelegate(const std::function<Signature>& event) noexcept {
  const auto* handler = event.template target<ScriptHandler<Signature>>();
  return handler ? handler->Target() : nullptr;
}

}  // namespace Veltra::ScriptApi
