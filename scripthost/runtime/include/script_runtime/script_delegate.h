#pragma once
// Script delegates held by the shell. A delegate a script hands over (an internal-call parameter of
// a delegate type, which C++ receives as MonoObject*) becomes a callable that keeps it alive
// through a GC handle and calls its Invoke through a thunk:
//
//   void AddListener(MonoObject* action) {                   // C#: extern void AddListener(Action<int> a)
//     listeners.push_back(Scripting::ToFunction<void(int32_t)>(action));
//   }
//
// Delegates of primitives and references are called through a thunk. Mono's thunks pass value types
// boxed, so a delegate with a struct parameter or result (Engine::Vector2, ...; any type with a
// ScriptType specialisation, see internal_call.h) is called through mono_runtime_invoke with
// pointers to the values instead: arguments without allocation (a struct result comes back boxed),
// a little slower.
//
// The delegate is pinned (a delegate is small, and the shell holds few), and its handle goes with
// the callable (the std::function's last copy). Calling it once its domain is
// unloaded throws ScriptError ("... whose script domain was unloaded"), never touching the dead
// domain; an exception of the script reaches the caller as ScriptException.
#include <functional>
#include <memory>

#include "script_runtime/internal_call.h"
#include "script_runtime/script_domain.h"
#include "script_runtime/script_value.h"

namespace Veltra::Scripting {

namespace detail {
// The Invoke method of `delegate`'s class; ScriptError when it is null or no delegate.
MonoMethod* DelegateInvoke(MonoObject* delegate);
[[noreturn]] void ThrowDeadDelegate();
// Checks that `invoke` takes `params` and returns `result` (ScriptError naming both otherwise).
void CheckSignature(MonoMethod* invoke, const ManagedParam& result, std::span<const ManagedParam> params);
// mono_runtime_invoke of `invoke` on `self` with `args` (pointers to the values); a result of a
// value type is copied to `result` (`resultSize` bytes), a managed exception thrown as ScriptException.
void InvokeWithPointers(MonoMethod* invoke, MonoObject* self, void** args, void* result, size_t resultSize);

template <class T>
constexpr bool PassesThroughThunk = std::is_void_v<T> || std::is_arithmetic_v<T> || std::is_pointer_v<T>;
}  // namespace detail

template <class Signature>
class ScriptDelegate;

template <class R, class... Args>
class ScriptDelegate<R(Args...)> {
  static constexpr bool ByThunk = detail::PassesThroughThunk<R> && (detail::PassesThroughThunk<Args> && ...);

 public:
  // Throws ScriptError when `delegate` is no delegate of the current domain whose Invoke takes
  // Args and returns R (as a thunk passes them, or as internal-call signatures name them).
  explicit ScriptDelegate(MonoObject* delegate) : target_(delegate), domain_(detail::LiveDomainSerial()) {
    MonoMethod* invoke = detail::DelegateInvoke(delegate);
    if constexpr (ByThunk) {
      const std::array<detail::ThunkType, sizeof...(Args) + 1> params = {detail::ThunkType::Pointer,
                                                                          detail::ThunkTypeOf<Args>()...};
      function_ = reinterpret_cast<Function>(detail::CheckedThunk(invoke, detail::ThunkTypeOf<R>(), params));
    } else {
      using Signature = detail::SignatureOf<R, Args...>;
      detail::CheckSignature(invoke, Signature::result, Signature::params);
      invoke_ = invoke;
    }
  }

  // The script delegate itself, to hand back to scripts; null once its domain is unloaded.
  [[nodiscard]] MonoObject* Delegate() const noexcept { return detail::IsLiveDomain(domain_) ? target_.Get() : nullptr; }

  R operator()(Args... args) const {
    if (!detail::IsLiveDomain(domain_)) detail::ThrowDeadDelegate();
    MonoObject* self = target_.Get();
    if constexpr (ByThunk) {
      MonoException* exception = nullptr;
      if constexpr (std::is_void_v<R>) {
        function_(self, args..., &exception);
        AfterCall(exception);
      } else {
        R result = function_(self, args..., &exception);
        AfterCall(exception);
        return result;
      }
    } else {
      void* pointers[sizeof...(Args) + 1] = {static_cast<void*>(&args)...};
      if constexpr (std::is_void_v<R>) {
        detail::InvokeWithPointers(invoke_, self, pointers, nullptr, 0);
      } else {
        R result{};
        detail::InvokeWithPointers(invoke_, self, pointers, &result, sizeof(R));
        return result;
      }
    }
  }

 private:
  using Function = R (*)(MonoObject*, Args..., MonoException**);

  static void AfterCall(MonoException* exception) {
    if (detail::exceptionReportsPending) detail::ReportPendingExceptions();
    if (exception) detail::ThrowScriptException(reinterpret_cast<MonoObject*>(exception));
  }

  PinnedScriptObject target_;  // pinned: one call must not cost a handle lookup
  Function function_ = nullptr;
  MonoMethod* invoke_ = nullptr;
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
