#pragma once
// The bridge to the host activity that carries the advertising and analytics SDKs: named calls
// with string arguments on the current activity of the engine's player class, and the activity's
// reward results, which arrive as host messages to the scene object carrying this component and
// go on to the hot-fix script.
//
// Without a current activity (no host, or none launched) every call is skipped and
// IsRewardLoaded answers false. Exceptions of the Java side (Engine::JavaException) and of the
// script's reward handlers reach the caller; for the reward results that is the frame's message
// delivery, which logs them. All of it runs on the main thread.
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/host/host_messages.h"
#include "engine/host/java.h"

class SDKMgr : public Engine::Component, public Engine::HostMessageReceiver {
 public:
  // The name of the scene object that carries SDKMgr, to which the host sends its results.
  static constexpr const char* MessageObjectName = "SDKMgr";

  // Analytics: "SdkSendEvent" with the three strings in this order.
  static void SdkSendEvent(const std::string& eventName, const std::string& firstArgument,
                           const std::string& secondArgument);
  static void SdkSendTrackingEvent(const std::string& eventName);
  // A splash advert.
  static void loadSplash();
  // Asks the host to load a reward video.
  static void LoadRewardAd();
  // Shows the reward video for `ID`; the result comes back as OnVideoReward or OnVideoRewardFail.
  static void ShowRewardAd(const std::string& ID);
  // A reward video is loaded and can be shown.
  [[nodiscard]] static bool IsRewardLoaded();

  // Calls `funcName` on the current activity with `parms` and returns its T; T() when there is no
  // activity.
  template <class T>
  static T CallJavaFunction(std::string_view funcName, std::initializer_list<std::string_view> parms) {
    const Engine::JavaObject activity = CurrentActivity();
    if (!activity) return T();
    return activity.CallWith<T>(funcName, std::span(parms.begin(), parms.size()));
  }

  // The host's results: logged, then passed to the script's OnRewarded or OnVideoRewardFail.
  void OnVideoReward(const std::string& ID);
  void OnVideoRewardFail(const std::string& ID);

  bool ReceiveHostMessage(std::string_view method, const std::string& argument) override;

 protected:
  void OnCreate() override;

 private:
  static void CallJavaFunction(std::string_view funcName, std::initializer_list<std::string_view> parms) {
    CallJavaFunction<void>(funcName, parms);
  }
  // Null when there is none.
  static Engine::JavaObject CurrentActivity();

  // The player class, looked up on the first call and kept for the process.
  static inline std::optional<Engine::JavaClass> jc;
};

// Makes "SDKMgr" and "FBMgr" known to scene documents.
void RegisterSdkComponents();
