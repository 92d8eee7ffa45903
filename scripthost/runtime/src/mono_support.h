#pragma once
// Small helpers over Mono's C API: names for messages, signature parameters, and the virtual calls
// that produce script text.
#include <string>
#include <string_view>
#include <vector>

#include <span>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "script_runtime/internal_call.h"

namespace Veltra::Scripting::detail {

// "System.Int32", "HotFix.Tests.Outer/Inner".
std::string TypeName(MonoType* type);
std::string ClassName(MonoClass* klass);
// "HotFix.Tests.Calls:AddInt (int,int)".
std::string MethodName(MonoMethod* method);

// The parameter types of `signature`, without `this`.
std::vector<MonoType*> ParameterTypes(MonoMethodSignature* signature);

// Why `method` (an instance method when `instance`) does not take `params` and return `result`,
// or "" when it does.
std::string SignatureMismatch(MonoMethod* method, bool instance, const ManagedParam& result,
                              std::span<const ManagedParam> params);

// "(<what> threw <exception type>)", the text that stands in for one a script failed to produce.
std::string ThrewNote(std::string_view what, MonoObject* exception);

// Calls the override of the parameterless `method` for `object` (boxed values too) and returns its
// string result.
// Sets *exception when it throws.
std::string CallVirtualForText(MonoObject* object, MonoMethod* method, MonoObject** exception);

}  // namespace Veltra::Scripting::detail
