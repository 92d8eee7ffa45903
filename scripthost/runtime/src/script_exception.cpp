#include <mono/metadata/appdomain.h>

#include "mono_support.h"
#include "script_runtime/interop.h"
#include "script_runtime/script_domain.h"

namespace Veltra::Scripting::detail {
namespace {

std::string ExceptionProperty(MonoObject* exception, const char* getter) {
  MonoMethod* method = mono_class_get_method_from_name(mono_get_exception_class(), getter, 0);
  MonoObject* thrown = nullptr;
  std::string text = CallVirtualForText(exception, method, &thrown);
  return thrown ? ThrewNote(getter, thrown) : text;
}

}  // namespace

ScriptException MakeScriptException(MonoObject* exception) {
  return ScriptException(ClassName(mono_object_get_class(exception)), ExceptionProperty(exception, "get_Message"),
                        ExceptionProperty(exception, "get_StackTrace"), Interop::Describe(exception));
}

void ThrowScriptException(MonoObject* exception) { throw MakeScriptException(exception); }

}  // namespace Veltra::Scripting::detail
