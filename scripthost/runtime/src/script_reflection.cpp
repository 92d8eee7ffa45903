#include "script_runtime/script_reflection.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/class.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

#include "mono_support.h"
#include "script_runtime/script_domain.h"

namespace Veltra::Scripting::Reflection {
namespace {

using ConstructorThunk = void (*)(MonoObject* self, MonoException** exception);
using FromItemsThunk = void (*)(MonoObject* self, MonoArray* items, MonoException** exception);
using ToArrayThunk = MonoArray* (*)(MonoObject* self, MonoException** exception);

// Shapes of the loaded domain, by class; a shape points at the shapes of its members' types, so
// they stay put (one allocation each) until the domain goes. Script threads map JSON too; a shape
// is complete once the outermost ShapeOfClass that made it returns, and the lock is held until then
// (recursively, as a shape's member types are read).
std::unordered_map<MonoClass*, std::unique_ptr<Shape>> shapes;
uint64_t shapesDomain = 0;
std::recursive_mutex shapesLock;

const Shape& ShapeOfClass(MonoClass* klass);

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

void ThrowIfThrew(MonoObject* exception) {
  if (exception) throw ScriptThrew(exception);
}

MonoObject* Invoke(MonoMethod* method, void* self, void** args) {
  MonoObject* exception = nullptr;
  MonoObject* result = mono_runtime_invoke(method, self, args, &exception);
  ThrowIfThrew(exception);
  return result;
}

// The first method of `klass` with that name whose parameters `accept`.
template <class Accept>
MonoMethod* FindMethodWhere(MonoClass* klass, const char* name, Accept&& accept) {
  void* iterator = nullptr;
  while (MonoMethod* method = mono_class_get_methods(klass, &iterator)) {
    if (std::strcmp(mono_method_get_name(method), name) == 0 &&
        accept(Scripting::detail::ParameterTypes(mono_method_signature(method)))) {
      return method;
    }
  }
  return nullptr;
}

MonoMethod* FindMethod(MonoClass* klass, const char* name, size_t paramCount) {
  return FindMethodWhere(klass, name, [&](const std::vector<MonoType*>& params) { return params.size() == paramCount; });
}

MonoClass* ResultClass(MonoMethod* method) {
  return mono_class_from_mono_type(mono_signature_get_return_type(mono_method_signature(method)));
}

bool IsCorlibGeneric(MonoClass* klass, const char* name) {
  return mono_class_get_image(klass) == mono_get_corlib() &&
         std::strcmp(mono_class_get_namespace(klass), "System.Collections.Generic") == 0 &&
         std::strcmp(mono_class_get_name(klass), name) == 0;
}

bool IsPublicInstance(MonoMethod* method) {
  uint32_t implFlags = 0;
  const uint32_t flags = mono_method_get_flags(method, &implFlags);
  return (flags & MONO_METHOD_ATTR_ACCESS_MASK) == MONO_METHOD_ATTR_PUBLIC && !(flags & MONO_METHOD_ATTR_STATIC);
}

Kind PrimitiveKind(int type) {
  switch (type) {
    case MONO_TYPE_BOOLEAN: return Kind::Boolean;
    case MONO_TYPE_CHAR: return Kind::Char;
    case MONO_TYPE_I1: return Kind::SByte;
    case MONO_TYPE_U1: return Kind::Byte;
    case MONO_TYPE_I2: return Kind::Int16;
    case MONO_TYPE_U2: return Kind::UInt16;
    case MONO_TYPE_I4: return Kind::Int32;
    case MONO_TYPE_U4: return Kind::UInt32;
    case MONO_TYPE_I8: return Kind::Int64;
    case MONO_TYPE_U8: return Kind::UInt64;
    case MONO_TYPE_R4: return Kind::Single;
    case MONO_TYPE_R8: return Kind::Double;
    case MONO_TYPE_STRING: return Kind::String;
    default: return Kind::Unsupported;
  }
}

void AddFields(Shape& shape, MonoClass* klass) {
  void* iterator = nullptr;
  while (MonoClassField* field = mono_class_get_fields(klass, &iterator)) {
    const uint32_t flags = mono_field_get_flags(field);
    if ((flags & MONO_FIELD_ATTR_FIELD_ACCESS_MASK) != MONO_FIELD_ATTR_PUBLIC) continue;
    if (flags & (MONO_FIELD_ATTR_STATIC | MONO_FIELD_ATTR_LITERAL)) continue;
    Member member;
    member.name = mono_field_get_name(field);
    member.field = field;
    member.writable = !(flags & MONO_FIELD_ATTR_INIT_ONLY);
    member.type = &ShapeOfClass(mono_class_from_mono_type(mono_field_get_type(field)));
    shape.members.push_back(std::move(member));
  }
}

void AddProperties(Shape& shape, MonoClass* klass) {
  void* iterator = nullptr;
  while (MonoProperty* property = mono_class_get_properties(klass, &iterator)) {
    MonoMethod* getter = mono_property_get_get_method(property);
    MonoMethod* setter = mono_property_get_set_method(property);
    if (getter && !IsPublicInstance(getter)) getter = nullptr;
    if (setter && !IsPublicInstance(setter)) setter = nullptr;
    // Indexers take parameters; static properties are not the object's.
    if (!getter || mono_signature_get_param_count(mono_method_signature(getter)) != 0) continue;
    Member member;
    member.name = mono_property_get_name(property);
    member.writable = setter != nullptr;
    member.type = &ShapeOfClass(mono_class_from_mono_type(mono_signature_get_return_type(mono_method_signature(getter))));
    const std::string backingField = "<" + member.name + ">k__BackingField";
    member.field = mono_class_get_field_from_name(klass, backingField.c_str());
    if (!member.field) {
      member.getter = getter;
      member.setter = setter;
    }
    shape.members.push_back(std::move(member));
  }
}

void ReadMembers(Shape& shape, MonoClass* klass) {
  MonoClass* parent = mono_class_get_parent(klass);
  if (parent && parent != mono_get_object_class() && parent != mono_get_enum_class() &&
      !(mono_class_get_image(parent) == mono_get_corlib() && std::strcmp(mono_class_get_name(parent), "ValueType") == 0)) {
    ReadMembers(shape, parent);
  }
  AddFields(shape, klass);
  AddProperties(shape, klass);
}

void IndexMembers(Shape& shape) {
  for (size_t i = 0; i < shape.members.size(); ++i) shape.internals.memberIndex.emplace(shape.members[i].name, i);
}

void ReadClass(Shape& shape) {
  MonoClass* klass = shape.klass;
  if (mono_class_get_flags(klass) & (MONO_TYPE_ATTR_INTERFACE | MONO_TYPE_ATTR_ABSTRACT)) {
    shape.whyUnsupported = "an interface or abstract class has no objects of its own to make";
    return;
  }
  MonoMethod* constructor = FindMethod(klass, ".ctor", 0);
  if (!constructor) {
    shape.whyUnsupported = "it has no parameterless constructor";
    return;
  }
  shape.kind = Kind::Class;
  shape.internals.constructor = mono_method_get_unmanaged_thunk(constructor);
  ReadMembers(shape, klass);
  IndexMembers(shape);
}

void ReadEnum(Shape& shape) {
  MonoClass* klass = shape.klass;
  shape.kind = Kind::Enum;
  shape.element = &ShapeOfClass(mono_class_from_mono_type(mono_class_enum_basetype(klass)));
  MonoVTable* vtable = mono_class_vtable(mono_domain_get(), klass);
  void* iterator = nullptr;
  while (MonoClassField* field = mono_class_get_fields(klass, &iterator)) {
    if (!(mono_field_get_flags(field) & MONO_FIELD_ATTR_LITERAL)) continue;
    Value value{};
    mono_field_static_get_value(vtable, field, &value);
    int64_t number = 0;
    switch (shape.element->kind) {
      case Kind::SByte: number = value.i8; break;
      case Kind::Byte: number = value.u8; break;
      case Kind::Int16: number = value.i16; break;
      case Kind::UInt16: number = value.u16; break;
      case Kind::Int32: number = value.i32; break;
      case Kind::UInt32: number = value.u32; break;
      default: number = value.i64; break;
    }
    shape.enumerators.emplace_back(mono_field_get_name(field), number);
  }
}

void ReadCollection(Shape& shape, Kind kind) {
  MonoClass* klass = shape.klass;
  Shape::Internals& internals = shape.internals;
  MonoMethod* constructor = FindMethod(klass, ".ctor", 0);
  if (kind == Kind::List) {
    MonoMethod* add = FindMethod(klass, "Add", 1);
    shape.element = &ShapeOfClass(mono_class_from_mono_type(Scripting::detail::ParameterTypes(mono_method_signature(add))[0]));
    // Both take and give only references, so they are called through thunks, without the
    // runtime's argument boxing.
    internals.fromItems = mono_method_get_unmanaged_thunk(FindMethodWhere(klass, ".ctor", [](const std::vector<MonoType*>& params) {
      return params.size() == 1 && mono_type_get_type(params[0]) == MONO_TYPE_GENERICINST;
    }));
    internals.toArray = mono_method_get_unmanaged_thunk(FindMethod(klass, "ToArray", 0));
  } else {
    internals.setItem = FindMethod(klass, "set_Item", 2);
    const std::vector<MonoType*> params = Scripting::detail::ParameterTypes(mono_method_signature(internals.setItem));
    if (mono_type_get_type(params[0]) != MONO_TYPE_STRING) {
      shape.whyUnsupported = "only dictionaries with string keys are supported";
      return;
    }
    shape.element = &ShapeOfClass(mono_class_from_mono_type(params[1]));
    internals.constructor = mono_method_get_unmanaged_thunk(constructor);
    internals.count = FindMethod(klass, "get_Count", 0);
    internals.keys = FindMethod(klass, "get_Keys", 0);
    internals.values = FindMethod(klass, "get_Values", 0);
    internals.copyKeys = FindMethod(ResultClass(internals.keys), "CopyTo", 2);
    internals.copyValues = FindMethod(ResultClass(internals.values), "CopyTo", 2);
  }
  MonoClass* element = shape.element->klass;
  internals.arrayClass = mono_array_class_get(element, 1);
  internals.elementSize = static_cast<uint32_t>(mono_class_array_element_size(element));
  shape.kind = kind;
}

void ReadShape(Shape& shape) {
  MonoClass* klass = shape.klass;
  const int type = mono_type_get_type(mono_class_get_type(klass));
  if (const Kind primitive = PrimitiveKind(type); primitive != Kind::Unsupported) {
    shape.kind = primitive;
  } else if (type == MONO_TYPE_SZARRAY) {
    shape.kind = Kind::Array;
    shape.element = &ShapeOfClass(mono_class_get_element_class(klass));
    shape.internals.elementSize = static_cast<uint32_t>(mono_class_array_element_size(shape.element->klass));
  } else if (mono_class_is_enum(klass)) {
    ReadEnum(shape);
  } else if (IsCorlibGeneric(klass, "List`1")) {
    ReadCollection(shape, Kind::List);
  } else if (IsCorlibGeneric(klass, "Dictionary`2")) {
    ReadCollection(shape, Kind::Dictionary);
  } else if (mono_class_get_image(klass) == mono_get_corlib() &&
             std::strcmp(mono_class_get_namespace(klass), "System") == 0) {
    // The core library's own types (object, decimal, DateTime, Nullable, ...) carry no public state
    // of their own to map.
    shape.whyUnsupported = "only script classes, structs, enums, primitives, strings, arrays, lists and "
                           "dictionaries are mapped";
  } else if (type == MONO_TYPE_VALUETYPE || (type == MONO_TYPE_GENERICINST && mono_class_is_valuetype(klass))) {
    shape.kind = Kind::Struct;
    ReadMembers(shape, klass);
    IndexMembers(shape);
  } else if (type == MONO_TYPE_CLASS || type == MONO_TYPE_GENERICINST) {
    ReadClass(shape);
  } else {
    shape.whyUnsupported = "only script classes, structs, enums, primitives, strings, arrays, lists and "
                           "dictionaries are mapped";
  }
}

const Shape& ShapeOfClass(MonoClass* klass) {
  const std::lock_guard lock(shapesLock);
  const uint64_t domain = Scripting::detail::LiveDomainSerial();
  if (shapesDomain != domain) {
    shapes.clear();
    shapesDomain = domain;
  }
  auto [entry, added] = shapes.try_emplace(klass);
  if (!added) return *entry->second;
  // Entered before its members are read, so that a class holding itself (a tree node) finds it.
  entry->second = std::make_unique<Shape>();
  Shape& shape = *entry->second;
  shape.klass = klass;
  shape.name = Scripting::detail::ClassName(klass);
  ReadShape(shape);
  return shape;
}

void RequireKind(const Shape& shape, Kind kind, const char* operation) {
  if (shape.kind != kind) throw ScriptError(std::string(operation) + " does not apply to " + shape.name);
}

// Where a value of `shape` lies in memory for the runtime's copies: the value itself, or the
// inside of a struct's box. Reference types are passed as the object instead.
const void* DataOf(const Shape& shape, const Value& value) {
  return shape.kind == Kind::Struct ? mono_object_unbox(value.object) : &value;
}

// A value copied from runtime memory (a field, an array slot) at `data`.
Value ValueAt(const Shape& shape, const void* data) {
  Value value{};
  if (shape.kind == Kind::Struct) {
    value.object = mono_value_box(mono_domain_get(), shape.klass, const_cast<void*>(data));
  } else if (IsReference(shape.kind)) {
    std::memcpy(&value.object, data, sizeof(MonoObject*));
  } else {
    std::memcpy(&value, data, mono_class_array_element_size(shape.klass));
  }
  return value;
}

// An accessor's `this`: the object, or a struct box's inside.
void* Self(MonoObject* object) {
  return mono_class_is_valuetype(mono_object_get_class(object)) ? mono_object_unbox(object) : object;
}

// The argument an invoked method takes for a value: the object itself, or the address of the data.
void* ArgumentOf(const Shape& shape, const Value& value) {
  return IsReference(shape.kind) ? value.object : const_cast<void*>(DataOf(shape, value));
}

}  // namespace

const Member* Shape::FindMember(std::string_view memberName) const {
  if (const auto found = internals.memberIndex.find(memberName); found != internals.memberIndex.end()) {
    return &members[found->second];
  }
  for (const Member& member : members) {
    if (EqualsIgnoringAsciiCase(member.name, memberName)) return &member;
  }
  return nullptr;
}

const Shape& ShapeOfType(MonoObject* systemType) {
  if (!systemType) throw ScriptError("no type given");
  MonoType* type = mono_reflection_type_get_type(reinterpret_cast<MonoReflectionType*>(systemType));
  return ShapeOfClass(mono_class_from_mono_type(type));
}

const Shape& ShapeOfObject(MonoObject* object) { return ShapeOfClass(mono_object_get_class(object)); }

ScriptThrew::ScriptThrew(MonoObject* exception)
    : ScriptError("script exception " + Scripting::detail::ClassName(mono_object_get_class(exception))), exception_(exception) {}

MonoException* ScriptThrew::Exception() const { return reinterpret_cast<MonoException*>(exception_.Target()); }

MonoObject* NewInstance(const Shape& shape) {
  if (shape.kind == Kind::Struct) {
    std::vector<char> zeroes(mono_class_value_size(shape.klass, nullptr));
    return mono_value_box(mono_domain_get(), shape.klass, zeroes.data());
  }
  RequireKind(shape, Kind::Class, "making an object");
  MonoObject* object = mono_object_new(mono_domain_get(), shape.klass);
  MonoException* exception = nullptr;
  reinterpret_cast<ConstructorThunk>(shape.internals.constructor)(object, &exception);
  ThrowIfThrew(reinterpret_cast<MonoObject*>(exception));
  return object;
}

MonoObject* Box(const Shape& shape, const Value& value) {
  if (IsReference(shape.kind) || shape.kind == Kind::Struct) return value.object;
  return mono_value_box(mono_domain_get(), shape.klass, const_cast<Value*>(&value));
}

Value FromObject(const Shape& shape, MonoObject* object) {
  if (IsReference(shape.kind) || shape.kind == Kind::Struct) return Value{.object = object};
  return ValueAt(shape, mono_object_unbox(object));
}

void Store(MonoObject* target, const Member& member, const Value& value) {
  if (member.field) {
    mono_field_set_value(target, member.field, ArgumentOf(*member.type, value));
    return;
  }
  if (!member.setter) throw ScriptError("member " + member.name + " cannot be set");
  void* args[] = {ArgumentOf(*member.type, value)};
  Invoke(member.setter, Self(target), args);
}

Value Load(MonoObject* source, const Member& member) {
  const Shape& type = *member.type;
  if (member.field) {
    if (type.kind == Kind::Struct) return Value{.object = mono_field_get_value_object(mono_domain_get(), member.field, source)};
    Value value{};
    mono_field_get_value(source, member.field, &value);
    return value;
  }
  MonoObject* result = Invoke(member.getter, Self(source), nullptr);
  if (!result && !IsReference(type.kind)) throw ScriptError("getter of " + member.name + " returned no value");
  return result ? FromObject(type, result) : Value{.object = nullptr};
}

MonoArray* NewArray(const Shape& element, size_t length) {
  return mono_array_new(mono_domain_get(), element.klass, length);
}

void StoreElement(MonoArray* array, const Shape& element, size_t index, const Value& value) {
  const int size = mono_class_array_element_size(element.klass);
  void* slot = mono_array_addr_with_size(array, size, index);
  if (IsReference(element.kind)) {
    mono_gc_wbarrier_set_arrayref(array, slot, value.object);
  } else if (element.kind == Kind::Struct) {
    mono_gc_wbarrier_value_copy(slot, mono_object_unbox(value.object), 1, element.klass);
  } else {
    std::memcpy(slot, &value, size);
  }
}

Value LoadElement(MonoArray* array, const Shape& element, size_t index) {
  const int size = mono_class_array_element_size(element.klass);
  return ValueAt(element, mono_array_addr_with_size(array, size, index));
}

MonoObject* NewList(const Shape& list, MonoArray* items) {
  RequireKind(list, Kind::List, "making a list");
  MonoObject* object = mono_object_new(mono_domain_get(), list.klass);
  MonoException* exception = nullptr;
  reinterpret_cast<FromItemsThunk>(list.internals.fromItems)(object, items, &exception);
  ThrowIfThrew(reinterpret_cast<MonoObject*>(exception));
  return object;
}

MonoArray* ListItems(MonoObject* list, const Shape& shape) {
  RequireKind(shape, Kind::List, "reading a list");
  MonoException* exception = nullptr;
  MonoArray* items = reinterpret_cast<ToArrayThunk>(shape.internals.toArray)(list, &exception);
  ThrowIfThrew(reinterpret_cast<MonoObject*>(exception));
  return items;
}

MonoObject* NewDictionary(const Shape& dictionary) {
  RequireKind(dictionary, Kind::Dictionary, "making a dictionary");
  MonoObject* object = mono_object_new(mono_domain_get(), dictionary.klass);
  MonoException* exception = nullptr;
  reinterpret_cast<ConstructorThunk>(dictionary.internals.constructor)(object, &exception);
  ThrowIfThrew(reinterpret_cast<MonoObject*>(exception));
  return object;
}

void StoreEntry(MonoObject* dictionary, const Shape& shape, MonoString* key, const Value& value) {
  RequireKind(shape, Kind::Dictionary, "setting a dictionary entry");
  void* args[] = {key, ArgumentOf(*shape.element, value)};
  Invoke(shape.internals.setItem, dictionary, args);
}

std::pair<MonoArray*, MonoArray*> Entries(MonoObject* dictionary, const Shape& shape) {
  RequireKind(shape, Kind::Dictionary, "reading a dictionary");
  const Shape::Internals& internals = shape.internals;
  const auto count = static_cast<uintptr_t>(*static_cast<int32_t*>(mono_object_unbox(Invoke(internals.count, dictionary, nullptr))));
  // Keys and Values list the entries in the same order.
  const auto copy = [&](MonoMethod* collectionOf, MonoMethod* copyTo, MonoClass* element) {
    MonoObject* collection = Invoke(collectionOf, dictionary, nullptr);
    MonoArray* array = mono_array_new(mono_domain_get(), element, count);
    int32_t start = 0;
    void* args[] = {array, &start};
    Invoke(copyTo, collection, args);
    return array;
  };
  MonoArray* keys = copy(internals.keys, internals.copyKeys, mono_get_string_class());
  MonoArray* values = copy(internals.values, internals.copyValues, shape.element->klass);
  return {keys, values};
}

RootStack::RootStack() { Grow(); }

RootStack::~RootStack() { mono_gchandle_free(handle_); }

void RootStack::Push(MonoObject* object) {
  if (size_ == capacity_) Grow();
  mono_array_setref(array_, size_, object);
  ++size_;
}

MonoObject* RootStack::At(size_t index) const noexcept { return mono_array_get(array_, MonoObject*, index); }

void RootStack::PopTo(size_t size) noexcept {
  for (size_t i = size; i < size_; ++i) mono_array_setref(array_, i, nullptr);
  size_ = std::min(size, size_);
}

void RootStack::Grow() {
  const size_t capacity = capacity_ ? capacity_ * 2 : 64;
  MonoArray* array = mono_array_new(mono_domain_get(), mono_get_object_class(), capacity);
  const uint32_t handle = mono_gchandle_new(reinterpret_cast<MonoObject*>(array), true);
  for (size_t i = 0; i < size_; ++i) mono_array_setref(array, i, At(i));
  if (handle_) mono_gchandle_free(handle_);
  array_ = array;
  handle_ = handle;
  capacity_ = capacity;
}

namespace detail {
void ForgetShapes() noexcept {
  const std::lock_guard lock(shapesLock);
  shapes.clear();
  shapesDomain = 0;
}
}  // namespace detail

}  // namespace Veltra::Scripting::Reflection
