#pragma once
// Calls of script methods with ScriptValue arguments, through mono_runtime_invoke.
#include <span>

#include <mono/metadata/object.h>

#include "script_runtime/script_value.h"

namespace Veltra::Scripting::detail {

// Calls the static `method` in the current domain. Throws ScriptError when `args` do not fit its
// parameters and ScriptException when it throws.
ScriptValue InvokeStatic(MonoMethod* method, std::span<const ScriptValue> args);

}  // namespace Veltra::Scripting::detail
