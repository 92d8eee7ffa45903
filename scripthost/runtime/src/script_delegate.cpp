#include "script_runtime/script_delegate.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstring>

#include "mono_support.h"

namespace Veltra::Scripting::detail {

MonoMethod* DelegateInvoke(MonoObject* delegate) {
  if (!delegate) throw ScriptError("a null script delegate cannot be held");
  MonoClass* klass = mono_object_get_class(delegate);
  if (!mono_class_is_delegate(klass)) throw ScriptError(ClassName(klass) + " is no delegate");
  return mono_get_delegate_invoke(klass);
}

void CheckSignature(MonoMethod* invoke, const ManagedParam& result, std::span<const ManagedParam> params) {
  const std::string why = SignatureMismatch(invoke, true, result, params);
  if (!why.empty()) throw ScriptError(MethodName(invoke) + ": " + why);
}

void InvokeWithPointers(MonoMethod* invoke, MonoObject* self, void** args, void* result, size_t resultSize) {
  MonoObject* exception = nullptr;
  MonoObject* returned = mono_runtime_invoke(invoke, self, args, &exception);
  if (exceptionReportsPending) ReportPendingExceptions();
  if (exception) ThrowScriptException(exception);
  if (result && returned) std::memcpy(result, mono_object_unbox(returned), resultSize);
}

void ThrowDeadDelegate() { throw ScriptError("call of a script delegate whose script domain was unloaded"); }

}  // namespace Veltra::Scripting::detail
