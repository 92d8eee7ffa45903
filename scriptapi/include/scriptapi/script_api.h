#pragma once
// The shell and the engine as scripts see them: the C++ side of the C# classes in scriptapi/sdk,
// which are compiled into every hot-fix assembly together with the script host's own SDK.
#include <vector>

#include "script_runtime/internal_call.h"

namespace Veltra::ScriptApi {

// Binds every internal call of the API and gives the engine's classes their script classes. Once
// per process, before the first hot-fix load (the load checks the assembly against the bindings).
void Register();

// The API's bindings, for checks.
std::vector<Scripting::InternalCall> InternalCalls();

}  // namespace Veltra::ScriptApi
