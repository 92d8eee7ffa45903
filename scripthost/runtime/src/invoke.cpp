#include "invoke.h"

#include <vector>

#include <mono/metadata/mono-gc.h>

#include "mono_support.h"
#include "script_runtime/interop.h"
#include "script_runtime/script_domain.h"
#include "script_runtime/script_error.h"

namespace Veltra::Scripting::detail {
namespace {

// The argument array of one mono_runtime_invoke: a pointer per parameter, to the value for value
// types, the object itself for reference types. Objects stay pinned until the call returns, since
// the array lives where the collector does not look.
class Arguments {
 public:
  Arguments(MonoMethod* method, std::span<const ScriptValue> values) : method_(method), values_(values) {
    const std::vector<MonoType*> types = ParameterTypes(mono_method_signature(method));
    if (types.size() != values.size()) {
      throw ScriptError(MethodName(method) + " takes " + std::to_string(types.size()) + " arguments, not " +
                        std::to_string(values.size()));
    }
    slots_.resize(values.size());
    pointers_.resize(values.size());
    for (size_t i = 0; i < values.size(); ++i) Add(i, types[i]);
  }
  ~Arguments() {
    for (uint32_t pin : pins_) mono_gchandle_free(pin);
  }
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;

  void** Pointers() { return pointers_.data(); }

 private:
  union Slot {
    MonoBoolean boolean;
    int32_t int32;
    int64_t int64;
    float single;
    double real;
  };

  void Add(size_t index, MonoType* type) {
    if (mono_type_is_byref(type)) Refuse(index, type, "ref and out parameters are not supported");
    const ScriptValue& value = values_[index];
    Slot& slot = slots_[index];
    switch (value.Kind()) {
      case ScriptValueKind::Null: return PassNull(index, type);
      case ScriptValueKind::Bool: slot.boolean = value.As<bool>(); return PassValue(index, type, MONO_TYPE_BOOLEAN);
      case ScriptValueKind::Int32: slot.int32 = value.As<int32_t>(); return PassValue(index, type, MONO_TYPE_I4);
      case ScriptValueKind::Int64: slot.int64 = value.As<int64_t>(); return PassValue(index, type, MONO_TYPE_I8);
      case ScriptValueKind::Float: slot.single = value.As<float>(); return PassValue(index, type, MONO_TYPE_R4);
      case ScriptValueKind::Double: slot.real = value.As<double>(); return PassValue(index, type, MONO_TYPE_R8);
      case ScriptValueKind::String:
        return PassObject(index, type, reinterpret_cast<MonoObject*>(Interop::ToManaged(value.As<std::string>())));
      case ScriptValueKind::Object: {
        MonoObject* object = value.As<ScriptObject>().Target();
        return object ? PassObject(index, type, object) : PassNull(index, type);
      }
    }
  }

  // The slot already holds the value, of the managed type `held`.
  void PassValue(size_t index, MonoType* type, int held) {
    if (mono_type_get_type(type) != held) {
      Refuse(index, type, std::string(KindName(values_[index].Kind())) + " does not fit");
    }
    pointers_[index] = &slots_[index];
  }

  void PassNull(size_t index, MonoType* type) {
    if (!mono_type_is_reference(type)) Refuse(index, type, "null does not fit");
    pointers_[index] = nullptr;
  }

  // A string or object to a reference parameter it is assignable to, or a boxed value to a
  // parameter of exactly its type.
  void PassObject(size_t index, MonoType* type, MonoObject* object) {
    MonoClass* parameterClass = mono_class_from_mono_type(type);
    MonoClass* objectClass = mono_object_get_class(object);
    const bool reference = mono_type_is_reference(type);
    if (reference ? !mono_object_isinst(object, parameterClass) : objectClass != parameterClass) {
      Refuse(index, type, ClassName(objectClass) + " does not fit");
    }
    pins_.push_back(mono_gchandle_new(object, true));
    pointers_[index] = reference ? object : mono_object_unbox(object);
  }

  [[noreturn]] void Refuse(size_t index, MonoType* type, const std::string& reason) const {
    throw ScriptError("argument " + std::to_string(index + 1) + " of " + MethodName(method_) + ": " + reason + " " +
                      TypeName(type));
  }

  MonoMethod* method_;
  std::span<const ScriptValue> values_;
  std::vector<Slot> slots_;
  std::vector<void*> pointers_;
  std::vector<uint32_t> pins_;
};

// Value types come back boxed; the primitives a ScriptValue holds are unboxed, any other value
// stays an object (the box), which can be passed back to a parameter of its type.
ScriptValue FromResult(MonoObject* result, MonoType* type) {
  const int managedType = mono_type_get_type(type);
  if (managedType == MONO_TYPE_VOID || !result) return {};
  void* unboxed = mono_type_is_reference(type) ? nullptr : mono_object_unbox(result);
  switch (managedType) {
    case MONO_TYPE_BOOLEAN: return *static_cast<MonoBoolean*>(unboxed) != 0;
    case MONO_TYPE_I4: return *static_cast<int32_t*>(unboxed);
    case MONO_TYPE_I8: return *static_cast<int64_t*>(unboxed);
    case MONO_TYPE_R4: return *static_cast<float*>(unboxed);
    case MONO_TYPE_R8: return *static_cast<double*>(unboxed);
    case MONO_TYPE_STRING: return Interop::ToUtf8(reinterpret_cast<MonoString*>(result));
    default: return ScriptObject(result);
  }
}

}  // namespace

ScriptValue InvokeStatic(MonoMethod* method, std::span<const ScriptValue> args) {
  MonoMethodSignature* signature = mono_method_signature(method);
  if (mono_signature_is_instance(signature)) throw ScriptError(MethodName(method) + " is not static");
  Arguments arguments(method, args);
  MonoObject* exception = nullptr;
  MonoObject* result = mono_runtime_invoke(method, nullptr, arguments.Pointers(), &exception);
  if (exceptionReportsPending) ReportPendingExceptions();
  if (exception) ThrowScriptException(exception);
  return FromResult(result, mono_signature_get_return_type(signature));
}

}  // namespace Veltra::Scripting::detail
