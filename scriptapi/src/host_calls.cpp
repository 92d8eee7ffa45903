// The bridge to the host activity for scripts (sdk/Sdk.cs): SDKMgr's analytics and reward-advert
// calls and FBMgr's events. The host's reward results come back on their own way, as host messages
// to the SDKMgr object, which passes them to the script's ILRMainCall.OnRewarded and
// OnVideoRewardFail. A failure of the Java side raises a script exception in the calling script.
#include "api_area.h"
#include "script_runtime/interop.h"
#include "sdk/fb_mgr.h"
#include "sdk/sdk_mgr.h"

namespace Veltra::ScriptApi {
namespace {

namespace Interop = Scripting::Interop;
using Interop::Guarded;
using Interop::ToUtf8;

void SdkSendEvent(MonoString* eventName, MonoString* firstArgument, MonoString* secondArgument) {
  Guarded([&] { SDKMgr::SdkSendEvent(ToUtf8(eventName), ToUtf8(firstArgument), ToUtf8(secondArgument)); });
}
void SdkSendTrackingEvent(MonoString* eventName) {
  Guarded([&] { SDKMgr::SdkSendTrackingEvent(ToUtf8(eventName)); });
}
void LoadRewardAd() {
  Guarded([] { SDKMgr::LoadRewardAd(); });
}
void ShowRewardAd(MonoString* ID) {
  Guarded([&] { SDKMgr::ShowRewardAd(ToUtf8(ID)); });
}
bool IsRewardLoaded() {
  return Guarded(false, [] { return SDKMgr::IsRewardLoaded(); });
}
void PostEvent(MonoString* uid, MonoString* action, MonoString* label) {
  Guarded([&] { FBMgr::PostEvent(ToUtf8(uid), ToUtf8(action), ToUtf8(label)); });
}

using Scripting::Bind;
const Scripting::InternalCall kCalls[] = {
    Bind<&SdkSendEvent>("SDKMgr::SdkSendEvent"),
    Bind<&SdkSendTrackingEvent>("SDKMgr::SdkSendTrackingEvent"),
    Bind<&LoadRewardAd>("SDKMgr::LoadRewardAd"),
    Bind<&ShowRewardAd>("SDKMgr::ShowRewardAd"),
    Bind<&IsRewardLoaded>("SDKMgr::IsRewardLoaded"),
    Bind<&PostEvent>("FBMgr::PostEvent"),
};

}  // namespace

ApiArea HostArea() { return {kCalls}; }

}  // namespace Veltra::ScriptApi
