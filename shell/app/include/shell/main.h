#pragma once
// The shell's entry component, on a scene object of the start scene. When created it fixes the
// development switches and logs the flags line and the device description; before its first frame
// it chooses the resource server, creates the managers and runs the start-up task as a root task,
// which ends by starting the hot-fix assembly. From then on every frame's delta time goes to the
// script, and the script hears of the application's quit.
#include <cstdint>
#include <exception>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "shell/repeated_error_log.h"
#include "tasks/ctask.h"

namespace Veltra {

class Main : public Engine::Component {
 public:
  // Switches set on the start scene; inside the engine's editor they are copied to AppSetting.
  bool ReleaseTest = false;
  bool LocalResServerTest = false;
  bool EditorVerCheck = false;
  bool LoaddelayTest = false;
  bool ILRNotABTest = false;
  int32_t TestCutoutsHeight = 0;  // read by nothing in the shell

  // The last Main created.
  static inline Engine::Ref<Main> I;
  // Set once the start-up task has called the script entry point.
  bool isStart = false;

  // The name the flags line gives the script runtime.
  static constexpr const char* ScriptRuntimeName = "Mono";

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnApplicationQuit() override;

 private:
  Tasks::CTask<> StartTask();
  void RunStartTask();
  static void OnStartFailed(std::exception_ptr cause);
  // The update screen's dialog for a start-up that failed: before the script host, one whose
  // button starts up again from the version check; once the script host was reached, the notice
  // that the game could not start.
  void ShowStartFailure();
  // The start-up from the beginning, with the bundle manager back at its start.
  void StartAgain();
  static void QuitWithoutMainThread();
  void LogSys();

  bool m_startFailed = false;  // the start-up task failed; its dialog is still to show
  bool m_startAgain = false;   // the failure dialog's button asked to start up again
  bool m_scriptsStarting = false;  // the start-up has reached the script host
  // A script that throws in every frame is reported in full a few times, then counted.
  RepeatedErrorLog m_updateErrors{"HotFix_Tarvik.Main.Update"};
};

// Makes the shell's components known to scene documents ("Veltra.Main" and the UI subsystem's).
void RegisterShellComponents();

// Puts the shell's process-wide state back as a fresh process has it: the settings (AppSetting),
// the log switch, the bundle manager's statics, the update screen's language table, the editor's
// configuration holder, the labels' script lookup, the script watchdog's slow-call setting and
// stop request, every Mgr field and Main::I. For tests and benchmarks that run the shell many
// times in one process; the managers themselves are components, and end with the player's world.
// Defined beside Mgr::Initialize, so that a new manager's field is restored by one more line
// there.
void RestoreShellStartState();

}  // namespace Veltra
