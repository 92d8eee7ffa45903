#pragma once
// Script delegates held by the shell. A delegate a script hands over (an internal-call parameter of
// a delegate type, which C++ receives as MonoObject*) becomes a callable that keeps it alive
// through a GC handle and calls its Invoke through a thunk:
//
//   void AddListener(MonoObject* action) {                   // C#: extern void AddListener(Action<int> a)
//     listeners.push_back(Scripting::ToFunction<void(int32_t)>(action));
//   }
//
// The handle goes with the callable (the std::function's last copy). Calling it once its domain is
// unloaded throws ScriptError ("... whose script domain was unloaded"), never touching the dead
// domain; an exception of the script reaches the caller as ScriptException.
#include <functional>
#include <memory>

#include "script_runtime/script_domain.h"
#include "script_runtime/script_value.h"

namespace Veltra::Scripting {

namespace detail {
// The Invoke method of `delegate`'s class; ScriptError when it is null or no delegate.
MonoMethod* DelegateInvoke(MonoObject* delegate);
[[noreturn]] void ThrowDeadDelegate();
}  // namespace detail

template <class Signature>
class ScriptDelegate;

template <class R, class... Args>
class ScriptDelegate<R(Args...)> {
 public:
  // Throws ScriptError when `delegate` is no delegate of the current domain whose Invoke fits
  // R(Args...) as a thunk would pass them (see UnmanagedThunk).
  explicit ScriptDelegate(MonoObject* delegate)
      : target_(delegate), domain_(detail::LiveDomainSerial()) {
    const std::array<detail::ThunkType, sizeof...(Args) + 1> params = {detail::ThunkType::Pointer,
                                                                        detail::ThunkTypeOf<Args>()...};
    function_ = reinterpret_cast<Function>(
        detail::CheckedThunk(detail::DelegateInvoke(delegate), detail::ThunkTypeOf<R>(), params));
  }

  R operator()(Args... args) const {
    MonoObject* self = detail::IsLiveDomain(domain_) ? target_.Target() : nullptr;
    if (!self) detail::ThrowDeadDelegate();
    MonoException* exception = nullptr;
    if constexpr (std::is_void_v<R>) {
      function_(self, args..., &exception);
      AfterCall(exception);
    } else {
      R result = function_(self, args..., &exception);
      AfterCall(exception);
      return result;
    }
  }

 private:
  using Function = R (*)(MonoObject*, Args..., MonoException**);

  static void AfterCall(MonoException* exception) {
    if (detail::exceptionReportsPending) detail::ReportPendingExceptions();
    if (exception) detail::ThrowScriptException(reinterpret_cast<MonoObject*>(exception));
  }

  ScriptObject target_;
  Function function_ = nullptr;
  uint64_t domain_;
};

// A std::function of the script delegate `delegate` (null gives an empty function). One GC handle
// is shared by every copy of the function and freed with the last.
template <class Signature>
std::function<Signature> ToFunction(MonoObject* delegate) {
  if (!delegate) return {};
  auto held = std::make_shared<const ScriptDelegate<Signature>>(delegate);
  return [held](auto... args) { return (*held)(args...); };
}

}  // namespace Veltra::Scripting
