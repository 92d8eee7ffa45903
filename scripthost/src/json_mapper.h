#pragma once
// The C++ side of Veltra.JsonMapper (sdk/JsonMapper.cs): JSON text onto script objects and back.
// nlohmann::json parses the text and reports its values one by one, which go straight into objects
// of the requested type along its reflection shape (script_runtime/script_reflection.h), read once
// per class and domain; writing builds nlohmann's tree of the value and prints it.
#include "script_runtime/managed.h"

namespace Veltra::ScriptSdk::JsonMapping {

// Deepest nesting of arrays and objects either way; deeper text, or an object graph that holds
// itself, fails instead of exhausting the stack.
inline constexpr int MaxDepth = 128;

// A new value of the System.Type `type` made from `json`, boxed for a value type. On failure returns
// null and sets *error to the reason: the line and position of a syntax error, or the place in the
// document ("$.items[2].count") and the type of a value that does not fit. An exception thrown by
// the script's own code (a constructor, a property setter) is raised on instead.
MonoObject* Read(MonoString* json, MonoObject* type, MonoString** error);
// JSON text of `value` (public fields and properties, lists, arrays, dictionaries, enums as their
// numbers), indented by two spaces when asked. On failure returns null and sets *error.
MonoString* Write(MonoObject* value, bool indented, MonoString** error);

}  // namespace Veltra::ScriptSdk::JsonMapping
