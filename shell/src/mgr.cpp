#include "shell/mgr.h"

#include "assets/assetbundle_mgr.h"
#include "scripthost/ilr_mgr.h"
#include "shell/managers.h"
#include "ui/ui_mgr.h"
#include "update/version_check_mgr.h"

namespace Veltra {

void Mgr::Initialize() {
  Assetbundle = AssetbundleMgr::Create();
  Net = NetMgr::Create();
  UI = UIMgr::Create();
  ILR = ILRMgr::Create();
  VersionCheck = VersionCheckMgr::Create();
  Gizmos = GizmosMgr::Create();
  Task = CTaskMgr::Create();
}

void Mgr::Dispose() {
  if (Assetbundle) Assetbundle->Dispose();
  if (Net) Net->Dispose();
  if (UI) UI->Dispose();
  if (ILR) ILR->Dispose();
  if (VersionCheck) VersionCheck->Dispose();
  if (Task) Task->StopAll();
}

}  // namespace Veltra
