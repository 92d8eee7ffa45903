/*
 * Converts strings, arrays and exceptions between C++ and the Mono runtime for code that script
 * methods call. Text goes through the Utf helpers, since managed strings are UTF-16 and the C++
 * side is UTF-8; new managed objects are made in the current domain. Errors for scripts are built
 * by NewException from core library classes and left pending by RaiseException. Text describing
 * objects or the stack comes from running managed methods, whose own exceptions are turned into
 * text.
 */
#include "script_runtime/interop.h"

#include <cstring>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/exception.h>

#include "mono_support.h"
#include "utf.h"

namespace Veltra::Scripting::Interop {
namespace {

// The 0 is the parameter count, so this finds the overload without parameters.
MonoMethod* CorlibMethod(const char* nameSpace, const char* type, const char* method) {
  MonoClass* klass = mono_class_from_name(mono_get_corlib(), nameSpace, type);
  return mono_class_get_method_from_name(klass, method, 0);
}

// A core library exception class by full name, or null when there is none of that name.
MonoClass* CorlibExceptionClass(const std::string& fullName) {
  // Splits at the last dot: "System.IO.IOException" gives "System.IO" and "IOException". A name
  // without a dot is looked up in the empty namespace.
  const size_t dot = fullName.rfind('.');
  const std::string nameSpace = dot == std::string::npos ? std::string() : fullName.substr(0, dot);
  const std::string name = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
  MonoClass* klass = mono_class_from_name(mono_get_corlib(), nameSpace.c_str(), name.c_str());
  // A class that exists but is no exception, such as System.String, also gives null.
  // System.Exception itself passes.
  return klass && mono_class_is_subclass_of(klass, mono_get_exception_class(), false) ? klass : nullptr;
}

}  // namespace

std::string ToUtf8(MonoString* text) noexcept {
  if (!text) return {};
  // The length counts UTF-16 units and is passed explicitly, so embedded zero characters do not
  // end the text.
  const auto* chars = reinterpret_cast<const char16_t*>(mono_string_chars(text));
  return Utf::ToUtf8(std::u16string_view(chars, mono_string_length(text)));
}

MonoString* ToManaged(std::string_view utf8) noexcept {
  const std::u16string utf16 = Utf::ToUtf16(utf8);
  return mono_string_new_utf16(mono_domain_get(), reinterpret_cast<const mono_unichar2*>(utf16.data()),
                               static_cast<int32_t>(utf16.size()));
}

std::u16string ToUtf16(std::string_view utf8) { return Utf::ToUtf16(utf8); }
std::string ToUtf8(std::u16string_view utf16) { return Utf::ToUtf8(utf16); }

// The store goes through the collector's write barrier; a plain assignment could leave the
// collector unaware of the new reference.
void StoreString(MonoString** slot, MonoString* value) noexcept {
  mono_gc_wbarrier_generic_store(slot, reinterpret_cast<MonoObject*>(value));
}

size_t ArrayLength(MonoArray* array) noexcept { return array ? mono_array_length(array) : 0; }

// Nothing is checked here: the array must not be null and the index must be below ArrayLength.
MonoObject* ArrayObject(MonoArray* array, size_t index) noexcept { return mono_array_get(array, MonoObject*, index); }

MonoArray* ToManagedBytes(std::span<const uint8_t> bytes) noexcept {
  MonoArray* array = mono_array_new(mono_domain_get(), mono_get_byte_class(), bytes.size());
  // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (!bytes.empty()) std::memcpy(mono_array_addr(array, uint8_t, 0), bytes.data(), bytes.size());
  return array;
}

std::string ToBytes(MonoArray* bytes) noexcept {
  const size_t length = ArrayLength(bytes);
  return length == 0 ? std::string() : std::string(mono_array_addr(bytes, char, 0), length);
}

MonoArray* ToManagedStrings(std::span<const std::string> texts) noexcept {
  MonoArray* array = mono_array_new(mono_domain_get(), mono_get_string_class(), texts.size());
  for (size_t i = 0; i < texts.size(); ++i) mono_array_setref(array, i, ToManaged(texts[i]));
  return array;
}

std::string Describe(MonoObject* object) noexcept {
  if (!object) return "null";
  static MonoMethod* const toString = CorlibMethod("System", "Object", "ToString");
  MonoObject* exception = nullptr;
  // The call is virtual, so a script class's own ToString runs, and it may throw.
  std::string text = detail::CallVirtualForText(object, toString, &exception);
  if (!exception) return text;
  return detail::ThrewNote(detail::ClassName(mono_object_get_class(object)) + ".ToString", exception);
}

std::string ClassNameOf(MonoObject* object) noexcept {
  return object ? detail::ClassName(mono_object_get_class(object)) : std::string();
}

// The pointer leads into the boxed object itself, so it must not outlive the box.
const void* Unboxed(MonoObject* box) noexcept { return mono_object_unbox(box); }

std::string CurrentStackTrace() noexcept {
  static MonoMethod* const getStackTrace = CorlibMethod("System", "Environment", "get_StackTrace");
  MonoObject* exception = nullptr;
  MonoObject* text = mono_runtime_invoke(getStackTrace, nullptr, nullptr, &exception);
  if (exception) return detail::ThrewNote("System.Environment.StackTrace", exception);
  std::string stack = ToUtf8(reinterpret_cast<MonoString*>(text));
  // Its first frame is get_StackTrace itself, which the script did not call.
  const size_t firstLineEnd = stack.find('\n');
  // When the name is not found, find returns npos, the largest size_t, so the comparison fails and
  // the stack stays whole.
  if (firstLineEnd != std::string::npos && stack.find("System.Environment.get_StackTrace") < firstLineEnd) {
    stack.erase(0, firstLineEnd + 1);
  }
  return stack;
}

// The exception is thrown only once the internal call returns to managed code, so the C++ caller
// runs on and must return by itself. The false keeps an exception that is already pending.
void RaiseException(MonoException* exception) noexcept { mono_runtime_set_pending_exception(exception, false); }

void RaiseException(std::string_view typeFullName, std::string_view message) noexcept {
  RaiseException(NewException(typeFullName, message));
}

MonoException* NewException(std::string_view typeFullName, std::string_view message) noexcept {
  const std::string type(typeFullName);
  MonoClass* klass = CorlibExceptionClass(type);
  // Mono rejects malformed UTF-8 here, so the message is made well-formed first.
  std::string text = Utf::ToUtf8(Utf::ToUtf16(message));
  // An unknown type still yields an exception: "Foo.Bar" with message "x" becomes a
  // System.Exception saying "(unknown exception type Foo.Bar) x".
  if (!klass) {
    text = "(unknown exception type " + type + ") " + text;
    klass = mono_get_exception_class();
  }
  return mono_exception_from_name_msg(mono_class_get_image(klass), mono_class_get_namespace(klass),
                                      mono_class_get_name(klass), text.c_str());
}

}  // namespace Veltra::Scripting::Interop
