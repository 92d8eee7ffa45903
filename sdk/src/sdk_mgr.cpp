/*
 * Carries calls both ways between the game and the host's advertising and analytics code. Outgoing
 * methods name a Java method and pass it strings through CallJavaFunction, which asks
 * CurrentActivity for the target. Incoming results enter at ReceiveHostMessage, are logged by
 * their handler and reach the hot-fix script through CallScript, which needs Mgr::ILR to be set
 * first.
 */
#include "sdk/sdk_mgr.h"

#include <stdexcept>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/serialize/component_registry.h"
#include "scripthost/ilr_mgr.h"
#include "sdk/fb_mgr.h"
#include "shell/mgr.h"

namespace {

// The script host's OnRewarded or OnVideoRewardFail with the reward id.
void CallScript(const char* method, const std::string& ID) {
  // Throwing keeps a result that arrives too early from vanishing silently: the exception passes
  // through ReceiveHostMessage to its caller.
  if (!Veltra::Mgr::ILR) throw std::logic_error(std::string("a reward result for ") + method + " before the script host exists");
  const Veltra::Scripting::ScriptValue args[] = {ID};
  Veltra::Mgr::ILR->CallHotFix(method, args);
}

}  // namespace

void SDKMgr::SdkSendEvent(const std::string& eventName, const std::string& firstArgument,
                          const std::string& secondArgument) {
  // Without a template argument the private void overload is chosen, since T cannot be deduced.
  CallJavaFunction("SdkSendEvent", {eventName, firstArgument, secondArgument});
}

void SDKMgr::SdkSendTrackingEvent(const std::string& eventName) {
  CallJavaFunction("SdkSendTrackingEvent", {eventName});
}

void SDKMgr::loadSplash() { CallJavaFunction("loadSplash", {"请求显示开屏广告"}); }

void SDKMgr::LoadRewardAd() {
  Engine::Log::Info(std::string(Engine::Application::EngineName()) + "Sdk加载广告");
  CallJavaFunction("loadAd", {"请求视频广告"});
}

void SDKMgr::ShowRewardAd(const std::string& ID) {
  Engine::Log::Info(std::string(Engine::Application::EngineName()) + "Sdk显示广告" + ID);
  CallJavaFunction("ShowRewardVideo", {ID});
}

bool SDKMgr::IsRewardLoaded() { return CallJavaFunction<bool>("VideoIsReady", {"广告加载完成"}); }

void SDKMgr::OnVideoReward(const std::string& ID) {
  Engine::Log::Info("对应奖励的ID：" + ID);
  CallScript("OnRewarded", ID);
}

void SDKMgr::OnVideoRewardFail(const std::string& ID) {
  Engine::Log::Info("对应失败广告奖励的ID：" + ID);
  CallScript("OnVideoRewardFail", ID);
}

// Names must match exactly. An unknown one answers false, and a script exception leaves before
// true is returned.
bool SDKMgr::ReceiveHostMessage(std::string_view method, const std::string& argument) {
  if (method == "OnVideoReward") {
    OnVideoReward(argument);
  } else if (method == "OnVideoRewardFail") {
    OnVideoRewardFail(argument);
  } else {
    return false;
  }
  return true;
}

void SDKMgr::OnCreate() { Owner().MarkPersistent(); }

Engine::JavaObject SDKMgr::CurrentActivity() {
  // If the lookup throws, jc stays empty and the next call tries again. Only the class is kept;
  // the activity is read afresh on each call.
  if (!jc) jc.emplace(Engine::JavaHost::PlayerClassName);
  return jc->GetStaticObject("currentActivity");
}

void RegisterSdkComponents() {
  Engine::ComponentRegistry::Register<SDKMgr>("SDKMgr");
  Engine::ComponentRegistry::Register<FBMgr>("FBMgr");
}
