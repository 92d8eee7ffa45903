#pragma once
// Internal calls: C++ functions that script code calls through C# methods declared
//
//   [MethodImpl(MethodImplOptions.InternalCall)] public static extern int Add(int a, int b);
//
// A binding pairs the C# declaration's full name with the C++ function and the managed signature
// that function stands for, deduced from its C++ type:
//
//   int32_t Add(int32_t a, int32_t b);
//   const Scripting::InternalCall calls[] = {Scripting::Bind<&Add>("HotFix.Calc::Add")};
//   Scripting::ScriptRuntime::RegisterInternalCalls(calls);
//
// When an assembly is loaded, every internal call it declares is checked against the registered
// bindings (ScriptDomain::CheckInternalCalls): a declaration without a binding, or one whose C#
// parameters are not the C++ function's, fails the load with the member's name.
//
// C++ parameter and result types, and the C# types they match:
//   void, bool, int32_t, uint32_t, int64_t, uint64_t, float, double, char16_t: the same primitive
//   MonoString*: string;  MonoArray*: any array;  MonoObject*: any other reference type
//   void*: System.IntPtr (a native pointer the script only hands back)
//   T* for a type with a ScriptType<T> specialisation: ref/out/in T (value types passed by reference)
//   ScriptType<T> itself for an enum or struct passed by value (its C# full name)
// A C++ exception must not unwind through script frames, so every bound function runs inside a
// guard: an exception that leaves it becomes a System.InvalidOperationException of the script
// with the exception's text (and the call returns the result type's default). To raise another
// managed exception, call Interop::RaiseException and return.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "script_runtime/interop.h"
#include "script_runtime/managed.h"

namespace Veltra::Scripting {

// How a C++ parameter appears in C#. `name` is a full type name ("System.Int32", "Veltra.Vector3"),
// or one of the wildcards AnyArray and AnyReference.
struct ManagedParam {
  std::string_view name;
  bool byRef = false;
};

inline constexpr std::string_view AnyArray = "<any array>";
inline constexpr std::string_view AnyReference = "<any reference type>";

// The C# type of a C++ type in internal-call signatures; specialise it for a struct or enum whose
// layout matches its C# declaration.
template <class T>
struct ScriptType;

#define TARVIK_SCRIPT_TYPE(cpp, managed)                                \
  template <>                                                           \
  struct ScriptType<cpp> {                                              \
    static constexpr ManagedParam Param{managed};                       \
  }
TARVIK_SCRIPT_TYPE(void, "System.Void");
TARVIK_SCRIPT_TYPE(bool, "System.Boolean");
TARVIK_SCRIPT_TYPE(int32_t, "System.Int32");
TARVIK_SCRIPT_TYPE(uint32_t, "System.UInt32");
TARVIK_SCRIPT_TYPE(int64_t, "System.Int64");
TARVIK_SCRIPT_TYPE(uint64_t, "System.UInt64");
TARVIK_SCRIPT_TYPE(float, "System.Single");
TARVIK_SCRIPT_TYPE(double, "System.Double");
TARVIK_SCRIPT_TYPE(char16_t, "System.Char");
TARVIK_SCRIPT_TYPE(MonoString*, "System.String");
TARVIK_SCRIPT_TYPE(MonoArray*, AnyArray);
TARVIK_SCRIPT_TYPE(MonoObject*, AnyReference);
TARVIK_SCRIPT_TYPE(void*, "System.IntPtr");
#undef TARVIK_SCRIPT_TYPE

// A pointer to a value type is a byref parameter of it.
template <class T>
struct ScriptType<T*> {
  static constexpr ManagedParam Param{ScriptType<T>::Param.name, true};
};
template <class T>
struct ScriptType<const T*> {
  static constexpr ManagedParam Param{ScriptType<T>::Param.name, true};
};

struct InternalCall {
  std::string_view name;  // "Namespace.Type::Method", nested types "Namespace.Outer/Inner::Method"
  const void* function = nullptr;
  ManagedParam result;
  std::span<const ManagedParam> params;
};

namespace detail {
template <class R, class... Args>
struct SignatureOf {
  static constexpr ManagedParam result = ScriptType<R>::Param;
  static constexpr std::array<ManagedParam, sizeof...(Args)> params{ScriptType<Args>::Param...};
};

template <class R, class... Args>
InternalCall MakeInternalCall(std::string_view name, R (*function)(Args...)) {
  using Signature = SignatureOf<R, Args...>;
  return {name, reinterpret_cast<const void*>(function), Signature::result, Signature::params};
}

// `Function` with the guard every binding runs in.
template <auto Function, class Pointer = decltype(Function)>
struct Guarded;
template <auto Function, class R, class... Args>
struct Guarded<Function, R (*)(Args...)> {
  static R Call(Args... args) noexcept {
    try {
      return Function(args...);
    } catch (const std::exception& error) {
      Interop::RaiseException("System.InvalidOperationException", error.what());
    } catch (...) {
      Interop::RaiseException("System.InvalidOperationException", "the shell failed with an unknown error");
    }
    if constexpr (!std::is_void_v<R>) return R{};
  }
};
}  // namespace detail

// The binding of the C# declaration `name` to `Function`.
template <auto Function>
InternalCall Bind(std::string_view name) {
  return detail::MakeInternalCall(name, &detail::Guarded<Function>::Call);
}

}  // namespace Veltra::Scripting
