#pragma once
// The analytics facade the script posts its events through, over SDKMgr.
#include <string>

#include "engine/core/component.h"

class FBMgr : public Engine::Component {
 public:
  // Nothing to set up; the start-up calls it on a device.
  static void Init();
  // SDKMgr::SdkSendEvent(action, label, uid): the user id goes last.
  static void PostEvent(const std::string& uid, const std::string& action, const std::string& label);
};
