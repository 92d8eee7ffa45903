#pragma once
// Script objects that implement shell interfaces, held by the shell: an IDisposable, or an
// IAsyncStateMachine (the compiler makes the state machine of an async method a struct, so the
// shell holds its box). Each interface method is looked up once, on the object's own class, and
// called through a thunk. A thunk of a struct's method takes the box as `this` and runs the method
// on the value inside it, in place (unlike mono_runtime_invoke, which wants the unboxed value).
// The object is pinned, so that a call (a script task's every step) needs no handle lookup. Calls
// after the object's domain is unloaded throw ScriptError; a script exception reaches the caller as
// ScriptException.
#include <string>

#include "script_runtime/script_domain.h"
#include "script_runtime/script_value.h"

namespace Veltra::Scripting {

class ScriptInterfaceObject {
 public:
  // The script object's own text: its ToString when its class overrides it, else the full name of
  // its class.
  [[nodiscard]] std::string ToString() const;

 protected:
  // Throws ScriptError when `object` (null included) does not implement `interfaceFullName`.
  ScriptInterfaceObject(MonoObject* object, const char* interfaceFullName);
  // The thunk of the object's implementation of the interface method `name` with `paramCount`
  // parameters, `this` first.
  void* ImplementationThunk(const char* name, int paramCount) const;
  // `this` for a call: the object (a struct's box). Throws once the domain is gone. Inline, with
  // AfterCall: a script task's every step passes here.
  void* Self() const {
    MonoObject* object = detail::IsLiveDomain(domain_) ? object_.Get() : nullptr;
    if (!object) [[unlikely]]
      ThrowUnloaded();
    return object;
  }
  static void AfterCall(MonoException* exception) {
    if (detail::exceptionReportsPending) [[unlikely]]
      detail::ReportPendingExceptions();
    if (exception) [[unlikely]]
      detail::ThrowScriptException(reinterpret_cast<MonoObject*>(exception));
  }

 private:
  [[noreturn]] static void ThrowUnloaded();

  PinnedScriptObject object_;
  MonoClass* interface_;
  uint64_t domain_;
};

class ScriptDisposable : public ScriptInterfaceObject {
 public:
  explicit ScriptDisposable(MonoObject* object);
  void Dispose();

 private:
  using DisposeFunction = void (*)(void*, MonoException**);
  DisposeFunction dispose_;
};

class ScriptStateMachine : public ScriptInterfaceObject {
 public:
  explicit ScriptStateMachine(MonoObject* stateMachine);
  void MoveNext() {
    MonoException* exception = nullptr;
    moveNext_(Self(), &exception);
    AfterCall(exception);
  }
  void SetStateMachine(MonoObject* stateMachine);

 private:
  using MoveNextFunction = void (*)(void*, MonoException**);
  using SetStateMachineFunction = void (*)(void*, MonoObject*, MonoException**);
  MoveNextFunction moveNext_;
  SetStateMachineFunction setStateMachine_ = nullptr;  // looked up on its first call
};

}  // namespace Veltra::Scripting
