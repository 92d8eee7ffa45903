// Frame time, the application and stored settings for scripts (sdk/Services.cs).
#include <string>

#include "api_area.h"
#include "engine/core/application.h"
#include "engine/core/stored_settings.h"
#include "engine/core/time.h"
#include "script_runtime/interop.h"

namespace Veltra::ScriptApi {
namespace {

namespace Interop = Scripting::Interop;
using Engine::Application;
using Engine::StoredSettings;
using Engine::Time;

// These wrappers keep no state: each call asks Engine::Time at that moment, so a script reading
// the same value twice gets whatever the engine reports each time.
float GetDeltaTime() { return Time::DeltaTime(); }
float GetUnscaledDeltaTime() { return Time::UnscaledDeltaTime(); }
// The clocks stay double up to the script because they grow without bound. A float at 262144
// seconds, about three days, could only advance in steps of 1/32 second, longer than a frame at 60
// per second.
double GetGameTime() { return Time::GameTime(); }
double GetRealTime() { return Time::RealtimeSinceStartup(); }
float GetTimeScale() { return Time::TimeScale(); }
void SetTimeScale(float scale) { Time::SetTimeScale(scale); }
int64_t GetFrameCount() { return Time::FrameCount(); }

// The application's texts, numbered as Engine.Application numbers them.
enum class ApplicationText : int32_t { Version, Identifier, ProductName, PersistentDataPath, StreamingAssetsPath, PackagePath };

// One call serves all the texts. The enumerators count from 0, so 0 selects Version and 5 selects
// PackagePath; a new text needs an enumerator at the end, a case here and the same number in the
// script class.
MonoString* GetText(int32_t which) {
  // The enum has int32_t as its fixed underlying type, so casting a number without an enumerator
  // is well defined and simply matches no case.
  switch (static_cast<ApplicationText>(which)) {
    case ApplicationText::Version: return Interop::ToManaged(Application::Version());
    case ApplicationText::Identifier: return Interop::ToManaged(Application::Identifier());
    case ApplicationText::ProductName: return Interop::ToManaged(Application::ProductName());
    case ApplicationText::PersistentDataPath: return Interop::ToManaged(Application::PersistentDataPath());
    case ApplicationText::StreamingAssetsPath: return Interop::ToManaged(Application::StreamingAssetsPath());
    case ApplicationText::PackagePath: return Interop::ToManaged(Application::PackagePath());
  }
  // Every case returns, so only numbers outside 0 to 5 arrive here, for example 6 or -1.
  Interop::RaiseException("System.ArgumentOutOfRangeException", "no application text " + std::to_string(which));
  return nullptr;
}

// The script enums list the engine's members in the engine's order.
int32_t GetPlatform() { return static_cast<int32_t>(Application::Platform()); }
bool GetIsEditor() { return Application::IsEditor(); }
// The language crosses as a bare number, so a member inserted in the middle of the engine's enum
// shifts the meaning of all later numbers for scripts until their enum follows.
int32_t GetSystemLanguage() { return static_cast<int32_t>(Application::SystemLanguage()); }
int32_t GetInternetReachability() { return static_cast<int32_t>(Application::InternetReachability()); }
void QuitAtFrameEnd() { Application::Quit(); }
void OpenUrl(MonoString* url) { Application::OpenURL(Interop::ToUtf8(url)); }

// The fallback goes along to the engine instead of being chosen here after a HasKey test, so one
// lookup decides between the stored value and the fallback.
int32_t GetIntOf(MonoString* key, int32_t fallback) { return StoredSettings::GetInt(Interop::ToUtf8(key), fallback); }
float GetFloatOf(MonoString* key, float fallback) { return StoredSettings::GetFloat(Interop::ToUtf8(key), fallback); }
// Key and fallback are both converted to UTF-8 before the lookup, and the result is converted
// back, so even a fallback that comes back makes the round trip through UTF-8.
MonoString* GetStringOf(MonoString* key, MonoString* fallback) {
  return Interop::ToManaged(StoredSettings::GetString(Interop::ToUtf8(key), Interop::ToUtf8(fallback)));
}
// The setters do not call Save themselves; a script that wants the write at once calls SaveNow
// after them.
void SetIntOf(MonoString* key, int32_t value) { StoredSettings::SetInt(Interop::ToUtf8(key), value); }
void SetFloatOf(MonoString* key, float value) { StoredSettings::SetFloat(Interop::ToUtf8(key), value); }
void SetStringOf(MonoString* key, MonoString* value) { StoredSettings::SetString(Interop::ToUtf8(key), Interop::ToUtf8(value)); }
// Lets a script tell a stored value from a fallback: GetIntOf with fallback 0 gives 0 both for a
// stored 0 and for a missing key.
bool HasKeyOf(MonoString* key) { return StoredSettings::HasKey(Interop::ToUtf8(key)); }
void DeleteKeyOf(MonoString* key) { StoredSettings::DeleteKey(Interop::ToUtf8(key)); }
void DeleteEvery() { StoredSettings::DeleteAll(); }
// A failed write is logged by the engine, and the next changed frame tries again.
void SaveNow() { StoredSettings::Save(); }

using Scripting::Bind;
// Mono finds an internal call by its full name, so each string must match the script's class and
// method exactly; the C++ function's own name does not matter. The table has static storage, so it
// outlives the area built from it.
const Scripting::InternalCall kCalls[] = {
    Bind<&GetDeltaTime>("Engine.Time::GetDeltaTime"),
    Bind<&GetUnscaledDeltaTime>("Engine.Time::GetUnscaledDeltaTime"),
    Bind<&GetGameTime>("Engine.Time::GetGameTime"),
    Bind<&GetRealTime>("Engine.Time::GetRealTime"),
    Bind<&GetTimeScale>("Engine.Time::GetTimeScale"),
    Bind<&SetTimeScale>("Engine.Time::SetTimeScale"),
    Bind<&GetFrameCount>("Engine.Time::GetFrameCount"),
    Bind<&GetText>("Engine.Application::GetText"),
    Bind<&GetPlatform>("Engine.Application::GetPlatform"),
    Bind<&GetIsEditor>("Engine.Application::GetIsEditor"),
    Bind<&GetSystemLanguage>("Engine.Application::GetSystemLanguage"),
    Bind<&GetInternetReachability>("Engine.Application::GetInternetReachability"),
    Bind<&QuitAtFrameEnd>("Engine.Application::QuitAtFrameEnd"),
    Bind<&OpenUrl>("Engine.Application::OpenUrl"),
    Bind<&GetIntOf>("Engine.StoredSettings::GetIntOf"),
    Bind<&GetFloatOf>("Engine.StoredSettings::GetFloatOf"),
    Bind<&GetStringOf>("Engine.StoredSettings::GetStringOf"),
    Bind<&SetIntOf>("Engine.StoredSettings::SetIntOf"),
    Bind<&SetFloatOf>("Engine.StoredSettings::SetFloatOf"),
    Bind<&SetStringOf>("Engine.StoredSettings::SetStringOf"),
    Bind<&HasKeyOf>("Engine.StoredSettings::HasKeyOf"),
    Bind<&DeleteKeyOf>("Engine.StoredSettings::DeleteKeyOf"),
    Bind<&DeleteEvery>("Engine.StoredSettings::DeleteEvery"),
    Bind<&SaveNow>("Engine.StoredSettings::SaveNow"),
};

}  // namespace

// Only the call table is given. Register() tests registerClasses before calling it, and this area
// needs none, because its functions work on static interfaces and hand no engine objects to
// scripts.
ApiArea ServiceArea() { return {kCalls}; }

}  // namespace Veltra::ScriptApi
