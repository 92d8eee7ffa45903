#pragma once
// The C++ side of the script SDK (scripthost/sdk/*.cs): one binding per internal call the SDK
// declares. Mono binds them by type and method name for every assembly and domain; registering
// again replaces each binding with the same function.
#include <span>

#include "script_runtime/internal_call.h"

namespace Veltra::ScriptSdk {

// Every binding of the SDK, the stack-trace log redirections of Veltra.CLog among them.
std::span<const Scripting::InternalCall> InternalCalls();
void RegisterInternalCalls();
// Whether script code posted to the main thread's synchronization context since the last call.
bool TakeMainThreadPosts() noexcept;

}  // namespace Veltra::ScriptSdk
