#pragma once
// One loaded hot-fix assembly in its own app domain: type and method lookups, calls, per-frame
// thunks. Destroying the domain unloads the assembly with every static and object it made.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "script_runtime/managed.h"
#include "script_runtime/script_error.h"
#include "script_runtime/script_value.h"

namespace Veltra::Scripting {

// A class or method of one domain. The raw Mono handle is for code that calls Mono directly and is
// valid only while that domain lives; the domain methods below refuse handles of another load.
struct ScriptClass {
  MonoClass* raw = nullptr;
  uint64_t domain = 0;  // the load serial of the domain it came from
};

struct ScriptMethod {
  MonoMethod* raw = nullptr;
  uint64_t domain = 0;
};

namespace detail {
// C++ types a thunk can pass: the managed primitives of the same size, and pointers for reference
// types, `this` and byref parameters.
enum class ThunkType { Void, Bool, Int32, UInt32, Int64, UInt64, Float, Double, Pointer };

template <class T>
constexpr ThunkType ThunkTypeOf() {
  if constexpr (std::is_void_v<T>) return ThunkType::Void;
  else if constexpr (std::is_same_v<T, bool>) return ThunkType::Bool;
  else if constexpr (std::is_same_v<T, int32_t>) return ThunkType::Int32;
  else if constexpr (std::is_same_v<T, uint32_t>) return ThunkType::UInt32;
  else if constexpr (std::is_same_v<T, int64_t>) return ThunkType::Int64;
  else if constexpr (std::is_same_v<T, uint64_t>) return ThunkType::UInt64;
  else if constexpr (std::is_same_v<T, float>) return ThunkType::Float;
  else if constexpr (std::is_same_v<T, double>) return ThunkType::Double;
  else if constexpr (std::is_pointer_v<T>) return ThunkType::Pointer;
  else static_assert(sizeof(T) == 0, "a thunk passes only bool, 32/64-bit integers, float, double and pointers");
}

// The load serial of the loaded domain; 0: none. Written by ScriptDomain only; inline because
// every call into a script (a script task's every step) checks it.
inline uint64_t liveSerial = 0;
inline bool IsLiveDomain(uint64_t serial) noexcept { return serial != 0 && serial == liveSerial; }
inline uint64_t LiveDomainSerial() noexcept { return liveSerial; }
// The loaded domain's assembly image; null: none.
MonoImage* LiveImage() noexcept;
// Mono's unmanaged thunk of `method`, after checking that the C++ types fit its signature (ScriptError).
void* CheckedThunk(MonoMethod* method, ThunkType result, std::span<const ThunkType> params);
[[noreturn]] void ThrowStaleThunk();
ScriptException MakeScriptException(MonoObject* exception);
[[noreturn]] void ThrowScriptException(MonoObject* exception);

// Set when exceptions thrown in script code wait for the exception hook (script_runtime.h); every
// return from a script call to C++ looks at it.
inline bool exceptionReportsPending = false;
void ReportPendingExceptions();
}  // namespace detail

template <class Signature>
class UnmanagedThunk;

// A direct native call into one script method, for calls made every frame: no boxing, no argument
// array. An instance method takes `this` first (the object, or the unboxed address of a struct).
// Calling it after its domain is unloaded throws ScriptError; a managed exception becomes
// ScriptException. It runs in the current domain, which Load and Invoke set to theirs.
template <class R, class... Args>
class UnmanagedThunk<R(Args...)> {
 public:
  UnmanagedThunk() = default;

  R operator()(Args... args) const {
    if (!detail::IsLiveDomain(domain_)) detail::ThrowStaleThunk();
    MonoException* exception = nullptr;
    if constexpr (std::is_void_v<R>) {
      function_(args..., &exception);
      AfterCall(exception);
    } else {
      R result = function_(args..., &exception);
      AfterCall(exception);
      return result;
    }
  }

  explicit operator bool() const noexcept { return function_ != nullptr; }

 private:
  friend class ScriptDomain;
  using Function = R (*)(Args..., MonoException**);

  UnmanagedThunk(void* function, uint64_t domain) : function_(reinterpret_cast<Function>(function)), domain_(domain) {}

  static void AfterCall(MonoException* exception) {
    if (detail::exceptionReportsPending) detail::ReportPendingExceptions();
    if (exception) detail::ThrowScriptException(reinterpret_cast<MonoObject*>(exception));
  }

  Function function_ = nullptr;
  uint64_t domain_ = 0;
};

class ScriptDomain {
 public:
  // Creates a fresh app domain, makes it current and loads the assembly `dll` into it, with its .mdb
  // `symbols` (empty: none; then stack traces have no file:line, and symbols that do not match the
  // assembly are ignored the same way, with a note from Mono on stderr). Both are copied. `name`
  // names the assembly in messages ("HotFix_Tarvik").
  //
  // One domain at a time: destroy the previous one first (a ScriptError otherwise). Throws
  // ScriptError when the runtime is not started or the bytes are not a loadable assembly.
  static std::unique_ptr<ScriptDomain> Load(std::span<const uint8_t> dll, std::span<const uint8_t> symbols,
                                            std::string name);
  ~ScriptDomain();
  ScriptDomain(const ScriptDomain&) = delete;
  ScriptDomain& operator=(const ScriptDomain&) = delete;

  [[nodiscard]] const std::string& Name() const { return name_; }
  [[nodiscard]] MonoDomain* RawDomain() const { return domain_; }
  [[nodiscard]] MonoImage* Image() const { return image_; }

  // A type of the loaded assembly by full name: "HotFix_Tarvik.Main", nested "HotFix_Tarvik.Outer/Inner",
  // "Main" in the global namespace.
  [[nodiscard]] ScriptClass FindClass(std::string_view fullName) const;
  // The method declared on `klass` itself with that name and parameter count (the first one, if
  // overloads share the count).
  [[nodiscard]] ScriptMethod FindMethod(ScriptClass klass, std::string_view name, int paramCount) const;

  // Calls a static method. Throws ScriptError for a handle of another load, an instance method, or
  // arguments that do not match the parameters, and ScriptException for a managed exception.
  ScriptValue Invoke(ScriptMethod method, std::span<const ScriptValue> args = {});
  // FindClass, FindMethod with args.size() parameters, then Invoke.
  ScriptValue InvokeStatic(std::string_view typeFullName, std::string_view methodName,
                           std::span<const ScriptValue> args = {});

  // The internal calls the assembly declares, "Namespace.Type::Method", in metadata order.
  [[nodiscard]] std::vector<std::string> DeclaredInternalCalls() const;
  // Checks every declared internal call against the registered bindings: throws ScriptError naming
  // each one that has no binding, or whose binding's C++ signature does not match its declaration.
  // Run it after registering and before the first script call, so that a missing binding fails the
  // load by name instead of a MissingMethodException deep in a script.
  void CheckInternalCalls() const;

  // A thunk of `method`; throws ScriptError unless Signature matches it exactly (types of the same
  // size: bool/System.Boolean, int32_t/System.Int32, float/System.Single, ..., a pointer for
  // reference types, byref parameters and `this`).
  template <class Signature>
  [[nodiscard]] UnmanagedThunk<Signature> Thunk(ScriptMethod method) const {
    return MakeThunk<Signature>(method, static_cast<Signature*>(nullptr));
  }

 private:
  ScriptDomain(std::string name, uint64_t serial, MonoDomain* domain);
  void OpenAssembly(std::span<const uint8_t> dll, std::span<const uint8_t> symbols, const std::string& context);

  template <class Signature, class R, class... Args>
  UnmanagedThunk<Signature> MakeThunk(ScriptMethod method, R (*)(Args...)) const {
    const std::array<detail::ThunkType, sizeof...(Args)> params = {detail::ThunkTypeOf<Args>()...};
    void* function = ThunkAddress(method, detail::ThunkTypeOf<R>(), params);
    return UnmanagedThunk<Signature>(function, serial_);
  }

  void* ThunkAddress(ScriptMethod method, detail::ThunkType result, std::span<const detail::ThunkType> params) const;
  void CheckOwned(uint64_t handleDomain, std::string_view what) const;

  std::string name_;
  uint64_t serial_;
  MonoDomain* domain_;
  MonoImage* image_ = nullptr;
};

}  // namespace Veltra::Scripting
