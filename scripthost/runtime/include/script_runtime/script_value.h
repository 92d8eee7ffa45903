#pragma once
// Values passed between C++ and script methods.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "script_runtime/managed.h"

namespace Veltra::Scripting {

// A managed object kept alive from C++ through a GC handle. The collector moves objects, so the
// address is read again on every Target() call; never keep it across script calls. When the domain
// that made the object is unloaded, Target() returns null.
class ScriptObject {
 public:
  ScriptObject() = default;
  // A null `object` gives an empty ScriptObject.
  explicit ScriptObject(MonoObject* object);
  ScriptObject(const ScriptObject& other);
  ScriptObject(ScriptObject&& other) noexcept;
  ScriptObject& operator=(ScriptObject other) noexcept;
  ~ScriptObject();

  [[nodiscard]] MonoObject* Target() const;
  // The same managed object (or both null).
  friend bool operator==(const ScriptObject& a, const ScriptObject& b) { return a.Target() == b.Target(); }

 private:
  uint32_t handle_ = 0;  // zero: none
};

// A managed object pinned in place through a GC handle, so its address can be kept and used
// without asking the collector each time: for objects called often (delegates the shell holds).
// The address is valid only while the object's domain lives; check that before using it.
class PinnedScriptObject {
 public:
  explicit PinnedScriptObject(MonoObject* object);
  PinnedScriptObject(const PinnedScriptObject&) = delete;
  PinnedScriptObject& operator=(const PinnedScriptObject&) = delete;
  ~PinnedScriptObject();

  [[nodiscard]] MonoObject* Get() const noexcept { return object_; }

 private:
  MonoObject* object_;
  uint32_t handle_;
};

enum class ScriptValueKind { Null, Bool, Int32, Int64, Float, Double, String, Object };

// A script argument or result: null, a primitive, a UTF-8 string or a managed object. Arguments
// must match the parameter types exactly (an Int32 does not widen to a long); strings and objects go
// to any reference parameter they are assignable to, null to any reference parameter.
class ScriptValue {
 public:
  using Storage = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, ScriptObject>;

  ScriptValue() = default;
  ScriptValue(bool value) : storage_(value) {}
  ScriptValue(int32_t value) : storage_(value) {}
  ScriptValue(int64_t value) : storage_(value) {}
  ScriptValue(float value) : storage_(value) {}
  ScriptValue(double value) : storage_(value) {}
  ScriptValue(std::string value) : storage_(std::move(value)) {}
  // Without this, a string literal would convert to bool.
  ScriptValue(const char* value) : storage_(std::string(value)) {}
  ScriptValue(ScriptObject value) : storage_(std::move(value)) {}

  [[nodiscard]] ScriptValueKind Kind() const { return static_cast<ScriptValueKind>(storage_.index()); }
  [[nodiscard]] bool IsNull() const { return Kind() == ScriptValueKind::Null; }
  [[nodiscard]] const Storage& Get() const { return storage_; }

  // The held value; a ScriptError naming both kinds when it holds another one.
  template <class T>
  [[nodiscard]] const T& As() const {
    if (const T* value = std::get_if<T>(&storage_)) return *value;
    ThrowWrongKind(ScriptValue(T{}).Kind());
  }

  friend bool operator==(const ScriptValue& a, const ScriptValue& b) { return a.storage_ == b.storage_; }

 private:
  [[noreturn]] void ThrowWrongKind(ScriptValueKind wanted) const;

  Storage storage_;
};

// "null", "bool", "int32", "int64", "float", "double", "string", "object".
std::string_view KindName(ScriptValueKind kind);

}  // namespace Veltra::Scripting
