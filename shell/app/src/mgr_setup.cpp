#include "shell/mgr_setup.h"

#include "assets/assetbundle_mgr.h"
#include "scripthost/ilr_mgr.h"
#include "shell/managers.h"
#include "shell/mgr.h"
#include "ui/ui_mgr.h"
#include "update/version_check_mgr.h"

namespace Veltra {

void MgrSetup::Initialize() {
  Mgr::Assetbundle = AssetbundleMgr::Create();
  Mgr::Net = NetMgr::Create();
  Mgr::UI = UIMgr::Create();
  Mgr::ILR = ILRMgr::Create();
  Mgr::VersionCheck = VersionCheckMgr::Create();
  Mgr::Gizmos = GizmosMgr::Create();
  Mgr::Task = CTaskMgr::Create();
}

void MgrSetup::Dispose() {
  if (Mgr::Assetbundle) Mgr::Assetbundle->Dispose();
  if (Mgr::Net) Mgr::Net->Dispose();
  if (Mgr::UI) Mgr::UI->Dispose();
  if (Mgr::ILR) Mgr::ILR->Dispose();
  if (Mgr::VersionCheck) Mgr::VersionCheck->Dispose();
  if (Mgr::Task) Mgr::Task->StopAll();
}

}  // namespace Veltra
