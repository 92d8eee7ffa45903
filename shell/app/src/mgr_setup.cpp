/*
 * Fills, shuts down and resets the registry through which the shell reaches its managers.
 * Initialize puts the script bindings in place first, then creates the managers and installs the
 * label lookup. Dispose ends the managers' work but leaves the fields set; RestoreShellStartState
 * empties them and resets the static state around them.
 */
#include "shell/mgr_setup.h"

#include "assets/asset_bundle_manager.h"
#include "assets/assetbundle_mgr.h"
#include "localization/editor_mgr.h"
#include "localization/ui_lang_text.h"
#include "script_runtime/watchdog.h"
#include "scriptapi/script_api.h"
#include "scripthost/ilr_mgr.h"
#include "shell/app_setting.h"
#include "shell/clog.h"
#include "shell/main.h"
#include "shell/managers.h"
#include "shell/mgr.h"
#include "ui/ui_mgr.h"
#include "update/ver_check_lang.h"
#include "update/version_check_mgr.h"

namespace Veltra {
namespace {

// Localized labels ask the loaded hot-fix assembly; before it is loaded there is no answer.
std::optional<std::string> ScriptLangText(std::string_view key, int32_t type) {
  // Initialize installs this lookup before the start-up task loads any script, so a label can ask
  // too early.
  if (!Mgr::ILR || Mgr::ILR->appdomain() == nullptr) return std::nullopt;
  return Mgr::ILR->CallHotFixGetLang(key, type);
}

}  // namespace

void Mgr::Initialize() {
  // Before the script host can load anything: a load checks the assembly against these bindings.
  ScriptApi::Register();
  Mgr::Assetbundle = AssetbundleMgr::Create();
  Mgr::Net = NetMgr::Create();
  Mgr::UI = UIMgr::Create();
  Mgr::ILR = ILRMgr::Create();
  Mgr::VersionCheck = VersionCheckMgr::Create();
  Mgr::Gizmos = GizmosMgr::Create();
  Mgr::Task = CTaskMgr::Create();
  UILangText::HotFixGetLang = ScriptLangText;
}

// Each field is tested, so this also works when Initialize has not run. Root tasks are stopped
// last, after the managers.
void Mgr::Dispose() {
  if (Mgr::Assetbundle) Mgr::Assetbundle->Dispose();
  if (Mgr::Net) Mgr::Net->Dispose();
  if (Mgr::UI) Mgr::UI->Dispose();
  if (Mgr::ILR) Mgr::ILR->Dispose();
  if (Mgr::VersionCheck) Mgr::VersionCheck->Dispose();
  if (Mgr::Task) Mgr::Task->StopAll();
}

void RestoreShellStartState() {
  AppSetting::RestoreStartValues();
  // Repeats the initial value in clog.h; the two must change together.
  CLog::isShowLog = true;
  ILRMgr::debugForThisRun.reset();
  AssetBundles::AssetBundleManager::RestoreStartState();
  VerCheckLang::Reset();
  EditorTools::EditorMgr::RestoreStartState();
  // Keeps labels from calling the lookup installed by the previous run.
  UILangText::HotFixGetLang = nullptr;
  ILRMgr::SlowScriptCallSeconds = 5;
  Scripting::Watchdog::ForgetStopRequest();
  Mgr::Assetbundle = {};
  Mgr::Net = {};
  Mgr::UI = {};
  Mgr::ILR = {};
  Mgr::VersionCheck = {};
  Mgr::Gizmos = {};
  Mgr::Task = {};
  Main::I = {};
}

}  // namespace Veltra
