/*
 * Drives the shell from scene start to quit. OnCreate settles the switches that the server choice
 * in OnFirstFrame depends on; OnFirstFrame then creates the managers, which StartTask uses without
 * null checks. Failures travel by flag: the task's callback sets m_startFailed, the next OnUpdate
 * shows a dialog, and its button sets m_startAgain for a later OnUpdate to restart from.
 * m_scriptsStarting separates failures that offer a restart from those that do not, and isStart
 * holds back the per-frame script call until the entry point has run.
 */
#include "shell/main.h"

#include <ctime>
#include <string>
#include <utility>

#include "assets/asset_bundle_manager.h"
#include "assets/assetbundle_mgr.h"
#include "engine/core/application.h"
#include "engine/core/device_info.h"
#include "engine/core/log.h"
#include "engine/core/player.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/serialize/component_registry.h"
#include "engine/core/stored_settings.h"
#include "gameplay/registration.h"
#include "localization/ui_lang_text.h"
#include "script_runtime/script_domain.h"
#include "script_runtime/script_error.h"
#include "script_runtime/watchdog.h"
#include "scripthost/ilr_mgr.h"
#include "sdk/fb_mgr.h"
#include "sdk/sdk_mgr.h"
#include "shell/app_setting.h"
#include "shell/clog.h"
#include "shell/managers.h"
#include "shell/mgr.h"
#include "shell/mgr_setup.h"
#include "ui/ui_mgr.h"
#include "update/ver_check_lang.h"
#include "update/version_check_mgr.h"
#include "update/version_check_ui.h"

namespace Veltra {
namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// The local date and time in the general format "MM/dd/yyyy HH:mm:ss".
std::string CurrentLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // With a four-digit year the format gives 19 characters plus the terminator, 20 of the 32 bytes.
  char text[32];
  std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
  return text;
}

}  // namespace

void Main::OnCreate() {
  // The static OnStartFailed finds its component through I, so a second Main would receive the
  // failures of the first.
  I = this;
  if (Engine::Application::IsEditor()) {
    AppSetting::IsRelease = ReleaseTest;
    AppSetting::IsLocalResServer = LocalResServerTest;
    AppSetting::LoaddelayTest = LoaddelayTest;
    AppSetting::ILRNotABTest = ILRNotABTest;
    AppSetting::EditorVerCheckt = EditorVerCheck;
  } else {
    // Outside the editor the scene's switches do not reach AppSetting: release mode is on whatever
    // ReleaseTest says.
    AppSetting::IsRelease = true;
    AppSetting::ILRNotABTest = false;
    FBMgr::Init();
  }
  CLog::Sys(std::string("是否为发布版:") + TrueFalse(AppSetting::IsRelease) + "是否使用本地资源测试:" +
            TrueFalse(LocalResServerTest) + "   DLL运行方式:" + ScriptRuntimeName + "  反射调用未绑定方法:" +
            TrueFalse(AppSetting::HotFixUnbound));
  LogSys();
  Owner().MarkPersistent();
}

void Main::LogSys() {
  const std::string newline = "\r\n";
  std::string text = "系统信息: ";
  text += std::string(Engine::Application::EngineName()) + "版本:" + std::string(Engine::Application::EngineVersion());
  text += " 当前时间:" + CurrentLocalTime();
  text += newline + "<b>Platform:</b>" + AppSetting::PlatformName();
  text += newline + "<b>SystemLanguage:</b>" + std::string(Engine::ToString(Engine::Application::SystemLanguage()));
  text += newline + "<b>OperatingSystem:</b>" + Engine::DeviceInfo::OperatingSystem();
  text += newline + "<b>StreamingAssetsPath:</b>" + Engine::Application::StreamingAssetsPath();
  text += newline + "<b>PersistentDataPath:</b>" + Engine::Application::PersistentDataPath();
  text += newline + "<b>UDID:</b>" + Engine::DeviceInfo::UniqueIdentifier();
  text += newline + "<b>DeviceName:</b>" + Engine::DeviceInfo::DeviceName();
  text += newline + "<b>SystemMemorySize:</b>" + std::to_string(Engine::DeviceInfo::SystemMemorySize());
  text += newline + "<b>BundleIdentifier:</b>" + Engine::Application::Identifier();
  text += newline + "<b>Version:</b>" + Engine::Application::Version();
  text += newline + "<b>InternetReachability:</b>" +
          std::string(Engine::ToString(Engine::Application::InternetReachability()));
  // Unlike the flags line, which goes through CLog::Sys, this text is dropped while isShowLog is
  // off.
  CLog::Log(text);
}

void Main::OnFirstFrame() {
  // Reads IsLocalResServer, so it must follow OnCreate, and it must precede the version check that
  // RunStartTask begins.
  AppSetting::SetHttpServer();
  Mgr::Initialize();
  Scripting::Watchdog::SetLastResort(&QuitWithoutMainThread);
  RunStartTask();
}

void Main::RunStartTask() {
  // The callback gets a null pointer when there is no exception to report, so only a failure goes
  // on to OnStartFailed.
  Mgr::Task->Run(StartTask(), [](std::exception_ptr stopped) {
    if (stopped) OnStartFailed(stopped);
  });
}

void Main::QuitWithoutMainThread() {
  // The main thread is stuck in a script call: the quit call runs here, straight through the
  // domain, and then the settings are saved, as the player's own quit would.
  if (Mgr::ILR && Mgr::ILR->appdomain()) {
    // A quit handler that throws is only logged, so that the settings below are still saved.
    try {
      Mgr::ILR->appdomain()->InvokeStatic(Mgr::ILR->HotFixClass, "OnApplicationQuit");
    } catch (const std::exception& error) {
      Engine::Log::Error(std::string("the quit call failed: ") + error.what());
    }
  }
  Engine::StoredSettings::Save();
}

void Main::OnStartFailed(std::exception_ptr cause) {
  // One line naming the cause (for a script exception its type, message and script stack), the
  // update screen's dialog instead of a bar that waits forever, and a failing exit status.
  const bool scriptsReached = Main::I && Main::I->m_scriptsStarting;
  Engine::Log::Error(std::string(scriptsReached ? "HotFix_Tarvik could not start: "
                                                : "The start-up cannot go on with the resources the check accepted: ") +
                     Engine::Log::DescribeException(cause));
  if (Engine::Player* player = Engine::Player::Current()) player->SetExitCode(1);
  // The dialog opens in the next update: the task tree that failed is still being taken down here.
  if (Main::I) Main::I->m_startFailed = true;
}

void Main::ShowStartFailure() {
  VersionCheckUI* screen = Mgr::VersionCheck ? Mgr::VersionCheck->Screen() : nullptr;
  // OnUpdate has already cleared m_startFailed, so without a screen no dialog follows; the log
  // line and the exit code remain.
  if (screen == nullptr) return;
  // StartAgain does not clear m_scriptsStarting; that holds because this branch offers no restart.
  if (m_scriptsStarting) {
    Mgr::VersionCheck->ShowError(VerCheckLang::Script_Start_Error());
    return;
  }
  // Resources that cannot bring the game up (a server answer that let the built-in manifest stand
  // in without the bundle manifest, a bundle that does not load): the server is asked again.
  const Engine::Ref<Main> self = this;
  // The button only sets a flag, so the restart runs from OnUpdate and not inside the dialog's
  // callback. The Ref is tested at the press because the dialog may outlive this component.
  screen->Confirm(
      [self] {
        if (self) self->m_startAgain = true;
      },
      nullptr, VerCheckLang::Start_Up_Error(), VerCheckLang::ErrorTitle(), true);
}

void Main::StartAgain() {
  AssetBundles::AssetBundleManager::StartOver();
  // Takes back the 1 set by OnStartFailed, so a restart that succeeds does not leave a failing
  // exit status; another failure sets it again.
  if (Engine::Player* player = Engine::Player::Current()) player->SetExitCode(0);
  RunStartTask();
}

// The steps run strictly one after another, and an exception in one skips the rest and ends in
// OnStartFailed. StartAgain runs this from the top, so every step before m_scriptsStarting must
// bear being repeated.
Tasks::CTask<> Main::StartTask() {
  Engine::Screen::SetSleepTimeout(Engine::Screen::NeverSleep);
  Mgr::UI->Initialize();
  VerCheckLang::UseLangSYS();
  Tasks::CTask<> versionCheck = Mgr::VersionCheck->Check();
  co_await versionCheck;
  Tasks::CTask<> bundles = Mgr::Assetbundle->Initialize();
  co_await bundles;
  Tasks::CTask<> uiRoot = Mgr::UI->InitializeUIRoot();
  co_await uiRoot;
  // Set before the await, so a throw inside Initialize or StartMain already counts as a script
  // failure. A throw in InitializeUIRoot leaves it false, and the dialog offers a restart.
  m_scriptsStarting = true;
  Tasks::CTask<> scripts = Mgr::ILR->Initialize();
  co_await scripts;
  Mgr::ILR->StartMain();
  isStart = true;
}

void Main::OnUpdate() {
  // The exchange clears each flag before acting on it, so one failure opens one dialog. If
  // StartAgain fails at once, m_startFailed is set anew and handled in the next update.
  if (std::exchange(m_startFailed, false)) ShowStartFailure();
  if (std::exchange(m_startAgain, false)) StartAgain();
  if (!isStart) return;
  try {
    // Only ScriptException is absorbed here; other exceptions leave OnUpdate. isStart stays set,
    // so the script is called again in the next frame.
    Mgr::ILR->CallHotFixMainUpdate(Engine::Time::DeltaTime());
  } catch (const Scripting::ScriptException& exception) {
    m_updateErrors.Report(exception.what(), Engine::Time::RealtimeSinceStartup());
  }
}

void Main::OnApplicationQuit() {
  // The manager exists before its script domain does, so a quit early in the start-up skips the
  // script.
  if (Mgr::ILR && Mgr::ILR->appdomain()) Mgr::ILR->Invoke(Mgr::ILR->HotFixClass, "OnApplicationQuit");
}

void RegisterShellComponents() {
  // These strings are the keys scene documents use, so renaming one here breaks the documents that
  // hold it.
  Engine::ComponentRegistry::Register<Main>("Veltra.Main")
      .Field("ReleaseTest", &Main::ReleaseTest)
      .Field("LocalResServerTest", &Main::LocalResServerTest)
      .Field("EditorVerCheck", &Main::EditorVerCheck)
      .Field("LoaddelayTest", &Main::LoaddelayTest)
      .Field("ILRNotABTest", &Main::ILRNotABTest)
      .Field("TestCutoutsHeight", &Main::TestCutoutsHeight);
  RegisterUIComponents();
  EditorTools::RegisterLocalizationComponents();
  RegisterUpdateComponents();
  RegisterGameplayComponents();
  RegisterSdkComponents();
}

}  // namespace Veltra
