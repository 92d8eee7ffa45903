/*
 * Reorders analytics events for SDKMgr, which carries them to the host.
 */
#include "sdk/fb_mgr.h"

#include "sdk/sdk_mgr.h"

void FBMgr::Init() {}

void FBMgr::PostEvent(const std::string& uid, const std::string& action, const std::string& label) {
  SDKMgr::SdkSendEvent(action, label, uid);
}
