#pragma once
// Script delegates set as the events of engine components (JoystickComponent.onMove, ...).
//
//   void SetOnMove(uint64_t id, MonoObject* handler) {
//     if (auto* stick = EngineObjects::Resolve<JoystickComponent>(id)) SetEvent(stick->onMove, handler, "JoystickComponent.onMove");
//   }
//   MonoObject* GetOnMove(uint64_t id) { ...; return EventDelegate(stick->onMove); }
//
// Components raise their events inside the engine's frame callbacks, where nobody could take a
// script exception: the handler reports it through the shell's error log and returns, so one
// faulty handler neither stops the frame nor the other components. An event raised every frame
// (onMove) by a handler that always throws is reported as RepeatedErrorLog reports, not once a frame.
// The handler also keeps the delegate itself, so that the event's getter gives the script back what
// it set (and `+=` works). Main thread only, inside calls of the loaded domain.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/time.h"
#include "script_runtime/script_delegate.h"
#include "script_runtime/script_error.h"
#include "script_runtime/script_value.h"
#include "shell/repeated_error_log.h"

namespace Veltra::ScriptApi {

template <class... Args>
class ScriptEventHandler {
 public:
  // Throws Scripting::ScriptError when `delegate` does not take Args.
  ScriptEventHandler(MonoObject* delegate, std::string eventName)
      : m_state(std::make_shared<State>(Scripting::ToFunction<void(Args...)>(delegate), Scripting::ScriptObject(delegate),
                                        std::move(eventName))) {}

  void operator()(Args... args) const {
    // Held for the call: the handler may set this very event, which destroys this copy of it.
    const std::shared_ptr<State> state = m_state;
    try {
      state->call(args...);
    } catch (const Scripting::ScriptError& error) {
      state->errors.Report(error.what(), Engine::Time::RealtimeSinceStartup());
    }
  }

  [[nodiscard]] MonoObject* Delegate() const { return m_state->delegate.Target(); }

 private:
  struct State {
    State(std::function<void(Args...)> call, Scripting::ScriptObject delegate, std::string eventName)
        : call(std::move(call)), delegate(std::move(delegate)), errors(std::move(eventName)) {}
    std::function<void(Args...)> call;
    Scripting::ScriptObject delegate;
    RepeatedErrorLog errors;
  };
  // Shared by the copies std::function makes, so a run of errors is counted once.
  std::shared_ptr<State> m_state;
};

// Sets `event` to call the script delegate `delegate`; null clears it.
template <class... Args>
void SetEvent(std::function<void(Args...)>& event, MonoObject* delegate, std::string eventName) {
  if (delegate == nullptr) {
    event = nullptr;
    return;
  }
  event = ScriptEventHandler<Args...>(delegate, std::move(eventName));
}

// The script delegate `event` calls; null when it is empty or set by the shell itself.
template <class... Args>
[[nodiscard]] MonoObject* EventDelegate(const std::function<void(Args...)>& event) {
  const auto* handler = event.template target<ScriptEventHandler<Args...>>();
  return handler ? handler->Delegate() : nullptr;
}

}  // namespace Veltra::ScriptApi
