#pragma once
// Registration of the script SDK's internal calls. Mono binds them by type and method name for
// every assembly and domain; registering again replaces the binding with the same function.
namespace Veltra::ScriptSdk {

// Veltra.CLog.LogStackTrace and ErrorStackTrace: the message followed by the script's call stack.
void RegisterScriptRedirections();
// The rest of the SDK: CLog's levels, AppSetting's getters, VersionCheckMgr.ResVersion.
void RegisterInternalCalls();

}  // namespace Veltra::ScriptSdk
