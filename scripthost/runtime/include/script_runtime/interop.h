#pragma once
// Helpers for internal-call implementations: C++ functions that script code calls. None of them
// throws, since a C++ exception must not unwind through script frames.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <string_view>

#include "script_runtime/managed.h"

namespace Veltra::Scripting::Interop {

// UTF-16 script text as UTF-8; a null string gives "". Unpaired surrogates become U+FFFD.
std::string ToUtf8(MonoString* text) noexcept;
// A new script string in the current domain; invalid UTF-8 sequences become U+FFFD.
MonoString* ToManaged(std::string_view utf8) noexcept;

// The same conversions between UTF-8 and UTF-16 text, for single characters of script strings.
std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

// Stores `value` into a script location of string type (an `out string` parameter), telling the
// collector about the new reference.
void StoreString(MonoString** slot, MonoString* value) noexcept;

// The length of a script array; 0 for null.
size_t ArrayLength(MonoArray* array) noexcept;
// Element `index` of a script array of a reference type (object[], string[], ...).
MonoObject* ArrayObject(MonoArray* array, size_t index) noexcept;
// A new byte[] holding a copy of `bytes`.
MonoArray* ToManagedBytes(std::span<const uint8_t> bytes) noexcept;
// A copy of the contents of a script byte[] (the collector may move the array); "" for null.
std::string ToBytes(MonoArray* bytes) noexcept;
// A new string[] of the UTF-8 `texts`, in order.
MonoArray* ToManagedStrings(std::span<const std::string> texts) noexcept;

// The object's own ToString text ("null" for null), boxed values as the value's own text ("42",
// "True", an enum's member name); a note naming the exception if ToString throws.
std::string Describe(MonoObject* object) noexcept;

// The full type name of the object's class ("System.Int32", "Ns.Outer/Inner", generic types as
// "Ns.Box<System.Boolean>"); "" for null.
std::string ClassNameOf(MonoObject* object) noexcept;
// The value inside a boxed value type (its fields, in the struct's layout).
const void* Unboxed(MonoObject* box) noexcept;

// The script call stack at this point, innermost frame first, as System.Environment.StackTrace
// gives it (file:line where the domain has symbols).
std::string CurrentStackTrace() noexcept;

// Makes the running internal call throw `exception` in the script once it returns. Return right
// after calling it; C++ destructors of the internal call run as usual.
void RaiseException(MonoException* exception) noexcept;
// The same with a new exception of a core library type ("System.InvalidOperationException"). An
// unknown type name raises System.Exception with the name in the message.
void RaiseException(std::string_view typeFullName, std::string_view message) noexcept;
// A new exception of a core library type, as RaiseException makes it, for script code to receive.
MonoException* NewException(std::string_view typeFullName, std::string_view message) noexcept;

// Runs `call` and returns what it returns. A C++ exception it throws becomes a
// System.InvalidOperationException of the script with the exception's text, and `fallback` is
// returned: the shape of an internal call whose work may throw.
template <class R, class Call>
R Guarded(R fallback, Call&& call) noexcept {
  try {
    return call();
  } catch (const std::exception& error) {
    RaiseException("System.InvalidOperationException", error.what());
  } catch (...) {
    RaiseException("System.InvalidOperationException", "the shell failed with an unknown error");
  }
  return fallback;
}
template <class Call>
void Guarded(Call&& call) noexcept {
  Guarded(0, [&] {
    call();
    return 0;
  });
}

}  // namespace Veltra::Scripting::Interop
