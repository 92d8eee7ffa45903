#include "script_runtime/script_interfaces.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "exception_reports.h"
#include "mono_support.h"
#include "script_runtime/interop.h"

namespace Veltra::Scripting {
namespace {

MonoClass* CorlibClass(const char* fullName) {
  const std::string name(fullName);
  const size_t dot = name.rfind('.');
  return mono_class_from_name(mono_get_corlib(), name.substr(0, dot).c_str(), name.substr(dot + 1).c_str());
}

}  // namespace

ScriptInterfaceObject::ScriptInterfaceObject(MonoObject* object, const char* interfaceFullName)
    : object_(object), interface_(CorlibClass(interfaceFullName)), domain_(detail::LiveDomainSerial()) {
  if (!object || !mono_object_isinst(object, interface_)) {
    throw ScriptError(std::string(object ? detail::ClassName(mono_object_get_class(object)) : "null") +
                      " does not implement " + interfaceFullName);
  }
}

void* ScriptInterfaceObject::ImplementationThunk(const char* name, int paramCount) const {
  MonoMethod* declared = mono_class_get_method_from_name(interface_, name, paramCount);
  MonoMethod* implementation = mono_object_get_virtual_method(object_.Get(), declared);
  return mono_method_get_unmanaged_thunk(implementation);
}

void ScriptInterfaceObject::ThrowUnloaded() {
  throw ScriptError("call of a script object whose script domain was unloaded");
}

std::string ScriptInterfaceObject::ToString() const {
  Self();  // throws once the domain is gone
  return Interop::Describe(object_.Get());
}

ScriptDisposable::ScriptDisposable(MonoObject* object)
    : ScriptInterfaceObject(object, "System.IDisposable"),
      dispose_(reinterpret_cast<DisposeFunction>(ImplementationThunk("Dispose", 0))) {}

void ScriptDisposable::Dispose() {
  MonoException* exception = nullptr;
  dispose_(Self(), &exception);
  AfterCall(exception);
}

ScriptStateMachine::ScriptStateMachine(MonoObject* stateMachine)
    : ScriptInterfaceObject(stateMachine, "System.Runtime.CompilerServices.IAsyncStateMachine"),
      moveNext_(reinterpret_cast<MoveNextFunction>(ImplementationThunk("MoveNext", 0))) {}

void ScriptStateMachine::SetStateMachine(MonoObject* stateMachine) {
  if (!setStateMachine_) setStateMachine_ = reinterpret_cast<SetStateMachineFunction>(ImplementationThunk("SetStateMachine", 1));
  MonoException* exception = nullptr;
  setStateMachine_(Self(), stateMachine, &exception);
  AfterCall(exception);
}

}  // namespace Veltra::Scripting
