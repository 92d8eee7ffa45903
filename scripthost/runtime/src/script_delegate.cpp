#include "script_runtime/script_delegate.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "mono_support.h"

namespace Veltra::Scripting::detail {

MonoMethod* DelegateInvoke(MonoObject* delegate) {
  if (!delegate) throw ScriptError("a null script delegate cannot be held");
  MonoClass* klass = mono_object_get_class(delegate);
  if (!mono_class_is_delegate(klass)) throw ScriptError(ClassName(klass) + " is no delegate");
  return mono_get_delegate_invoke(klass);
}

void ThrowDeadDelegate() { throw ScriptError("call of a script delegate whose script domain was unloaded"); }

}  // namespace Veltra::Scripting::detail
