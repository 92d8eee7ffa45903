#include "script_runtime/script_records.h"

#include <cstring>
#include <memory>
#include <unordered_map>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/reflection.h>

#include "invoke.h"
#include "mono_support.h"
#include "script_runtime/interop.h"
#include "script_runtime/script_domain.h"
#include "script_runtime/script_error.h"

namespace Veltra::Scripting {
namespace {

constexpr std::string_view kListOfIntArrays = "System.Collections.Generic.List<System.Int32[]>";
constexpr std::string_view kListOfListsOfIntArrays =
    "System.Collections.Generic.List<System.Collections.Generic.List<System.Int32[]>>";
// Ticks (100 ns) from 0001-01-01, where System.DateTime counts from, to 1970-01-01.
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kEpochTicks = 62'135'596'800 * kTicksPerSecond;

bool IsPublicInstance(MonoClassField* field) {
  const uint32_t flags = mono_field_get_flags(field);
  return (flags & MONO_FIELD_ATTR_STATIC) == 0 &&
         (flags & MONO_FIELD_ATTR_FIELD_ACCESS_MASK) == MONO_FIELD_ATTR_PUBLIC;
}

ScriptRecordField Describe(MonoClassField* raw) {
  MonoType* type = mono_field_get_type(raw);
  MonoClass* klass = mono_class_from_mono_type(type);
  ScriptRecordField field;
  field.name = mono_field_get_name(raw);
  field.simpleTypeName = mono_class_get_name(klass);
  const std::string nameSpace = mono_class_get_namespace(klass);
  field.fullTypeName = nameSpace.empty() ? field.simpleTypeName : nameSpace + "." + field.simpleTypeName;
  field.isArray = mono_type_get_type(type) == MONO_TYPE_SZARRAY || mono_type_get_type(type) == MONO_TYPE_ARRAY;
  const std::string typeName = detail::TypeName(type);
  field.isListOfIntArrays = typeName == kListOfIntArrays;
  field.isListOfListsOfIntArrays = typeName == kListOfListsOfIntArrays;
  field.raw = raw;
  field.type = klass;
  return field;
}

// A new object of `klass` made by its constructor of `args.size()` parameters.
MonoObject* Construct(MonoClass* klass, std::span<void*> args) {
  MonoMethod* constructor = mono_class_get_method_from_name(klass, ".ctor", static_cast<int>(args.size()));
  if (!constructor) {
    throw ScriptError(detail::ClassName(klass) + " has no constructor of " + std::to_string(args.size()) +
                      " parameters");
  }
  MonoObject* object = mono_object_new(mono_domain_get(), klass);
  MonoObject* exception = nullptr;
  mono_runtime_invoke(constructor, object, args.data(), &exception);
  if (exception) detail::ThrowScriptException(exception);
  return object;
}

MonoObject* Construct(MonoClass* klass) { return Construct(klass, {}); }

MonoArray* IntArray(const std::vector<int32_t>& values) {
  MonoArray* array = mono_array_new(mono_domain_get(), mono_get_int32_class(), values.size());
  if (!values.empty()) std::memcpy(mono_array_addr(array, int32_t, 0), values.data(), values.size() * sizeof(int32_t));
  return array;
}

// Adds `item` to the list object `list` through its Add method.
void AddTo(MonoObject* list, MonoMethod* add, MonoObject* item) {
  void* args[] = {item};
  MonoObject* exception = nullptr;
  mono_runtime_invoke(add, list, args, &exception);
  if (exception) detail::ThrowScriptException(exception);
}

MonoMethod* AddMethod(MonoClass* listClass) {
  MonoMethod* add = mono_class_get_method_from_name(listClass, "Add", 1);
  if (!add) throw ScriptError(detail::ClassName(listClass) + " has no Add method");
  return add;
}

MonoObject* ListOfIntArrays(MonoClass* listClass, std::span<const std::vector<int32_t>> arrays) {
  MonoObject* list = Construct(listClass);
  MonoMethod* add = AddMethod(listClass);
  for (const std::vector<int32_t>& values : arrays) AddTo(list, add, reinterpret_cast<MonoObject*>(IntArray(values)));
  return list;
}

}  // namespace

ScriptRecordClass::ScriptRecordClass(MonoClass* klass) : class_(klass), fullName_(detail::ClassName(klass)) {
  // The class's own fields first, then each base class's, as the platform's reflection lists them.
  for (MonoClass* level = klass; level && level != mono_get_object_class(); level = mono_class_get_parent(level)) {
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(level, &iterator)) {
      if (IsPublicInstance(field)) fields_.push_back(Describe(field));
    }
  }
}

const ScriptRecordClass& ScriptRecordClass::Of(MonoObject* systemType) {
  if (!systemType) throw ScriptError("no record type was given");
  MonoType* type = mono_reflection_type_get_type(reinterpret_cast<MonoReflectionType*>(systemType));
  MonoClass* klass = mono_class_from_mono_type(type);
  if (mono_class_is_valuetype(klass)) throw ScriptError(detail::ClassName(klass) + " is not a class; records are classes");
  static uint64_t domain = 0;
  static std::unordered_map<MonoClass*, std::unique_ptr<ScriptRecordClass>> classes;
  if (domain != detail::LiveDomainSerial()) {
    classes.clear();
    domain = detail::LiveDomainSerial();
  }
  std::unique_ptr<ScriptRecordClass>& entry = classes[klass];
  if (!entry) entry = std::make_unique<ScriptRecordClass>(klass);
  return *entry;
}

MonoObject* ScriptRecordClass::New() const { return Construct(class_); }

namespace RecordFieldStores {

template <class T>
void Set(MonoObject* record, const ScriptRecordField& field, T value) {
  mono_field_set_value(record, field.raw, &value);
}
template void Set<bool>(MonoObject*, const ScriptRecordField&, bool);
template void Set<uint8_t>(MonoObject*, const ScriptRecordField&, uint8_t);
template void Set<int16_t>(MonoObject*, const ScriptRecordField&, int16_t);
template void Set<int32_t>(MonoObject*, const ScriptRecordField&, int32_t);
template void Set<int64_t>(MonoObject*, const ScriptRecordField&, int64_t);
template void Set<float>(MonoObject*, const ScriptRecordField&, float);
template void Set<double>(MonoObject*, const ScriptRecordField&, double);

void SetString(MonoObject* record, const ScriptRecordField& field, std::string_view text) {
  mono_field_set_value(record, field.raw, Interop::ToManaged(text));
}

void SetDateTime(MonoObject* record, const ScriptRecordField& field, int64_t secondsSinceEpoch) {
  // A DateTime of unspecified kind is its tick count.
  Set<int64_t>(record, field, kEpochTicks + secondsSinceEpoch * kTicksPerSecond);
}

template <class T>
void SetArray(MonoObject* record, const ScriptRecordField& field, std::span<const T> values) {
  MonoClass* element = mono_class_get_element_class(field.type);
  if (mono_class_array_element_size(element) != static_cast<int32_t>(sizeof(T))) {
    throw ScriptError("field " + field.name + " of type " + field.fullTypeName + " takes no such array");
  }
  MonoArray* array = mono_array_new(mono_domain_get(), element, values.size());
  if (!values.empty()) std::memcpy(mono_array_addr_with_size(array, sizeof(T), 0), values.data(), values.size() * sizeof(T));
  mono_field_set_value(record, field.raw, array);
}
template void SetArray<uint8_t>(MonoObject*, const ScriptRecordField&, std::span<const uint8_t>);
template void SetArray<int16_t>(MonoObject*, const ScriptRecordField&, std::span<const int16_t>);
template void SetArray<int32_t>(MonoObject*, const ScriptRecordField&, std::span<const int32_t>);
template void SetArray<int64_t>(MonoObject*, const ScriptRecordField&, std::span<const int64_t>);
template void SetArray<float>(MonoObject*, const ScriptRecordField&, std::span<const float>);
template void SetArray<double>(MonoObject*, const ScriptRecordField&, std::span<const double>);

void SetStringArray(MonoObject* record, const ScriptRecordField& field, std::span<const std::string> values) {
  mono_field_set_value(record, field.raw, Interop::ToManagedStrings(values));
}

void SetListOfIntArrays(MonoObject* record, const ScriptRecordField& field,
                        std::span<const std::vector<int32_t>> arrays) {
  mono_field_set_value(record, field.raw, ListOfIntArrays(field.type, arrays));
}

void SetListOfListsOfIntArrays(MonoObject* record, const ScriptRecordField& field,
                               std::span<const std::vector<std::vector<int32_t>>> lists) {
  MonoObject* outer = Construct(field.type);
  MonoMethod* add = AddMethod(field.type);
  MonoClass* inner = mono_class_from_mono_type(detail::ParameterTypes(mono_method_signature(add)).front());
  for (const std::vector<std::vector<int32_t>>& list : lists) AddTo(outer, add, ListOfIntArrays(inner, list));
  mono_field_set_value(record, field.raw, outer);
}

void SetNewWithText(MonoObject* record, const ScriptRecordField& field, std::string_view text) {
  void* args[] = {Interop::ToManaged(text)};
  mono_field_set_value(record, field.raw, Construct(field.type, args));
}

}  // namespace RecordFieldStores

}  // namespace Veltra::Scripting
