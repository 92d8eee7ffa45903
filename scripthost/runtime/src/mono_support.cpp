#include "mono_support.h"

#include <memory>

#include <mono/metadata/debug-helpers.h>

#include "script_runtime/interop.h"

namespace Veltra::Scripting::detail {
namespace {

std::string TakeMonoString(char* text) {
  std::unique_ptr<char, decltype(&mono_free)> owner(text, &mono_free);
  return text ? std::string(text) : std::string();
}

}  // namespace

std::string TypeName(MonoType* type) { return TakeMonoString(mono_type_get_name(type)); }

std::string ClassName(MonoClass* klass) { return TypeName(mono_class_get_type(klass)); }

std::string MethodName(MonoMethod* method) { return TakeMonoString(mono_method_full_name(method, true)); }

std::vector<MonoType*> ParameterTypes(MonoMethodSignature* signature) {
  std::vector<MonoType*> types;
  void* iterator = nullptr;
  while (MonoType* type = mono_signature_get_params(signature, &iterator)) types.push_back(type);
  return types;
}

std::string ThrewNote(std::string_view what, MonoObject* exception) {
  std::string note = "(";
  note += what;
  note += " threw ";
  note += ClassName(mono_object_get_class(exception));
  return note += ")";
}

std::string CallVirtualForText(MonoObject* object, MonoMethod* method, MonoObject** exception) {
  MonoMethod* override = mono_object_get_virtual_method(object, method);
  // A value type's own method takes the unboxed value as `this`; given the box, it reads the box's
  // header as the value. Methods inherited from ValueType or Enum take the box.
  void* self = mono_class_is_valuetype(mono_method_get_class(override)) ? mono_object_unbox(object) : object;
  MonoObject* text = mono_runtime_invoke(override, self, nullptr, exception);
  return *exception ? std::string() : Interop::ToUtf8(reinterpret_cast<MonoString*>(text));
}

}  // namespace Veltra::Scripting::detail
