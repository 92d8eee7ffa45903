#pragma once
// Script types as data: which public members a class has and of which types, and the operations
// that build and read values of them (objects, member stores and loads, arrays, lists,
// dictionaries with string keys). Mappers from text formats onto script classes walk these shapes
// instead of asking the runtime's reflection for every value.
//
// A type's shape is read once, on first use, and kept until its domain unloads. Everything here runs
// inside an internal call or another script call of the loaded domain, on the main thread or a
// script thread attached to the domain (shapes are shared between them, under a lock). Values
// of reference types are raw object addresses: keep them in locals of the running call (the
// collector sees the native stack) and never in heap memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "script_runtime/managed.h"
#include "script_runtime/script_error.h"
#include "script_runtime/script_value.h"

namespace Veltra::Scripting::Reflection {

enum class Kind : uint8_t {
  Boolean,
  Char,
  SByte,
  Byte,
  Int16,
  UInt16,
  Int32,
  UInt32,
  Int64,
  UInt64,
  Single,
  Double,
  String,
  Enum,        // `element` is the underlying integer type; values are that integer
  Class,       // a class with a parameterless constructor: its public fields and properties
  Struct,      // the same for a value type; values are boxes
  Array,       // T[]: `element` is T
  List,        // System.Collections.Generic.List<T>: `element` is T
  Dictionary,  // System.Collections.Generic.Dictionary<string, T>: `element` is T
  Unsupported  // anything else (interfaces, abstract classes, System.Object, pointers, ...)
};

// Whether values of `kind` are object references (null allowed).
constexpr bool IsReference(Kind kind) {
  return kind == Kind::String || kind == Kind::Class || kind == Kind::Array || kind == Kind::List ||
         kind == Kind::Dictionary;
}

// One value as the operations pass it: primitives and an enum's integer in place, reference types
// as the object, structs as a box.
union Value {
  bool boolean;
  char16_t character;
  int8_t i8;
  uint8_t u8;
  int16_t i16;
  uint16_t u16;
  int32_t i32;
  uint32_t u32;
  int64_t i64;
  uint64_t u64;
  float f32;
  double f64;
  MonoObject* object;
};

struct Shape;

// A public instance field, or a public property without parameters, of a Class or Struct.
struct Member {
  std::string name;
  const Shape* type = nullptr;
  // The field itself, or an auto-property's compiler-made field, which reads and writes the same
  // value without a call.
  MonoClassField* field = nullptr;
  // The accessors of any other property; null when it has none that is public.
  MonoMethod* getter = nullptr;
  MonoMethod* setter = nullptr;
  bool readable = true;
  bool writable = true;
};

struct Shape {
  Kind kind = Kind::Unsupported;
  MonoClass* klass = nullptr;
  std::string name;  // "HotFix.Item", "System.Collections.Generic.List<HotFix.Item>"
  std::string whyUnsupported;
  const Shape* element = nullptr;
  // Class and Struct: base classes' members first, each class's fields before its properties.
  std::vector<Member> members;
  // Enum: each named constant with its value.
  std::vector<std::pair<std::string, int64_t>> enumerators;

  // The member of that name; failing an exact match, the one whose name differs only in ASCII case.
  [[nodiscard]] const Member* FindMember(std::string_view memberName) const;

  // Used by the operations below.
  struct Internals {
    void* constructor = nullptr;         // Class, Dictionary: the parameterless constructor's thunk
    void* fromItems = nullptr;           // List: the thunk of the constructor taking IEnumerable<T>
    void* toArray = nullptr;             // List: the thunk of ToArray
    MonoMethod* setItem = nullptr;       // Dictionary: the indexer's setter
    MonoMethod* count = nullptr;         // Dictionary: get_Count
    MonoMethod* keys = nullptr;          // Dictionary: get_Keys
    MonoMethod* values = nullptr;        // Dictionary: get_Values
    MonoMethod* copyKeys = nullptr;      // Dictionary: CopyTo of its key and value collections
    MonoMethod* copyValues = nullptr;
    MonoClass* arrayClass = nullptr;     // List, Dictionary: T[]
    uint32_t elementSize = 0;            // Array, List, Dictionary: bytes of one T in an array
    std::unordered_map<std::string_view, size_t> memberIndex;
  } internals;
};

// The shape of the type a System.Type object stands for; of the class of `object`.
const Shape& ShapeOfType(MonoObject* systemType);
const Shape& ShapeOfObject(MonoObject* object);

// A managed exception thrown by script code the operations ran (a constructor, a property accessor).
// Raise it on in the script once the C++ frames are left.
class ScriptThrew : public ScriptError {
 public:
  explicit ScriptThrew(MonoObject* exception);
  [[nodiscard]] MonoException* Exception() const;

 private:
  ScriptObject exception_;
};

// The operations throw ScriptError for a shape they do not apply to and ScriptThrew for a script
// exception.

// A new object of a Class shape (its parameterless constructor run), or a zeroed box of a Struct.
MonoObject* NewInstance(const Shape& shape);
// A boxed value of a value-type shape, or `value.object` itself for a reference type.
MonoObject* Box(const Shape& shape, const Value& value);
// The value inside `object` as a value of `shape` (unboxed for primitives and enums).
Value FromObject(const Shape& shape, MonoObject* object);

void Store(MonoObject* target, const Member& member, const Value& value);
Value Load(MonoObject* source, const Member& member);

MonoArray* NewArray(const Shape& element, size_t length);
void StoreElement(MonoArray* array, const Shape& element, size_t index, const Value& value);
Value LoadElement(MonoArray* array, const Shape& element, size_t index);

// A List shape's list holding the items of an array of its element type; its items as a new array.
MonoObject* NewList(const Shape& list, MonoArray* items);
MonoArray* ListItems(MonoObject* list, const Shape& shape);

// A new empty Dictionary; an entry set (replacing one of the same key); the keys and the values in
// the dictionary's own order.
MonoObject* NewDictionary(const Shape& dictionary);
void StoreEntry(MonoObject* dictionary, const Shape& shape, MonoString* key, const Value& value);
std::pair<MonoArray*, MonoArray*> Entries(MonoObject* dictionary, const Shape& shape);

// Objects made while the native stack does not hold them (values waiting in a parser's state until
// their container is complete), kept reachable and in place for the collector: a pinned object
// array that grows as needed. One per parse, on the thread that parses.
class RootStack {
 public:
  RootStack();
  ~RootStack();
  RootStack(const RootStack&) = delete;
  RootStack& operator=(const RootStack&) = delete;

  [[nodiscard]] size_t Size() const noexcept { return size_; }
  void Push(MonoObject* object);
  [[nodiscard]] MonoObject* At(size_t index) const noexcept;
  // Drops the objects from `size` on.
  void PopTo(size_t size) noexcept;

 private:
  void Grow();

  MonoArray* array_ = nullptr;
  uint32_t handle_ = 0;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

namespace detail {
// Forgets every shape; the domain they came from is being unloaded.
void ForgetShapes() noexcept;
}  // namespace detail

}  // namespace Veltra::Scripting::Reflection
