#pragma once
// The script host: the manager that owns the script domain in which the hot-fix assembly
// HotFix_Tarvik runs, and the fixed calls through which the shell enters it.
//
//   Tasks::CTask<> load = Mgr::ILR->Initialize();   // reads, loads and binds the assembly
//   co_await load;
//   Mgr::ILR->StartMain();                          // HotFix_Tarvik.Main.Start
//   Mgr::ILR->CallHotFixMainUpdate(dt);             // every frame after that
//
// Where the assembly comes from: in release mode (unless ILRNotABTest) from the bundles
// "Data/HotFix/HotFix_Tarvik.bytes" and, in debug mode, "Data/HotFix/HotFix_Tarvik_pdb.bytes";
// otherwise from the files HotFix_Tarvik.dll and HotFix_Tarvik.dll.mdb in AppSetting::ILRCodeDir.
//
// Debug mode is the stored setting "Reporter_msglog" == 1. It decides whether symbols are read,
// the shell's and the script's log switches, and, at the first load of the process only, whether
// the script runtime starts with its debugger agent on 127.0.0.1:56000 (the agent cannot be
// switched later; a later load with another value keeps the runtime as it started and says so in
// a warning).
//
// Exceptions a script call raises reach the caller as Scripting::ScriptException, with the
// script's message and stack; in debug mode ILRHelper::MethodException has logged them first.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script_runtime/script_domain.h"
#include "shell/mgr.h"
#include "tasks/tasks.h"

namespace Veltra {

class ILRMgr : public BaseMgr<ILRMgr> {
 public:
  // The script type that receives named calls, the text lookup and the quit call.
  const std::string HotFixClass = "HotFix_Tarvik.ILRMainCall";
  const std::string HotFixMainClass = "HotFix_Tarvik.Main";
  static constexpr const char* DebugSettingKey = "Reporter_msglog";
  // A run's own choice of debug mode (tarvik --debug), ahead of the stored switch, which it leaves
  // as it was: the next run without the option goes back to the stored choice.
  static inline std::optional<bool> debugForThisRun;
  // A script call running longer than this gets a warning with the script's stack (the watchdog of
  // script_runtime/watchdog.h, started with the runtime).
  static inline double SlowScriptCallSeconds = 5;

  // Stops the script tasks still alive, then unloads the domain.
  ~ILRMgr() override;

  // The domain of the last successful load; null before it (and after a failed load).
  [[nodiscard]] Scripting::ScriptDomain* appdomain() const { return m_appdomain.get(); }

  // Reads, loads and binds the hot-fix assembly, replacing any earlier load. Fails with the first
  // error: an unreadable source, bytes that are no assembly, or no HotFix_Tarvik.Main.Update(float).
  Tasks::CTask<> Initialize();
  // HotFix_Tarvik.Main.Start().
  void StartMain();
  // HotFix_Tarvik.Main.Update(deltaTime) through the handle cached by the load. Right before it,
  // the script's async continuations posted to the main thread since the last frame run
  // (Veltra.ScriptThreads.Drain): the fixed point of the frame where `await` resumes.
  void CallHotFixMainUpdate(float deltaTime);
  // A static method of HotFixClass; the result is dropped.
  void CallHotFix(std::string_view method, std::span<const Scripting::ScriptValue> args = {});
  // The static method `method` of the script type `typeName` with args.size() parameters.
  Scripting::ScriptValue Invoke(std::string_view typeName, std::string_view method,
                                std::span<const Scripting::ScriptValue> args = {});
  // The script's text for `key` (GetLang of HotFixClass); "" when the script returns null.
  std::string CallHotFixGetLang(std::string_view key, int32_t type);

  // Switches debug mode of the script (when loaded) and of the shell's log, and stores it for the
  // next load and the next run.
  void SetIsDebug(bool isDebug);

  // Whether the assembly comes from bundles (release mode) rather than the local code folder.
  [[nodiscard]] static bool ReadsFromBundles();
  // "Data/HotFix/HotFix_Tarvik.bytes", or the symbols' "Data/HotFix/HotFix_Tarvik_pdb.bytes".
  [[nodiscard]] static std::string BundlePath(bool isPdb);

 private:
  static bool getIsDebug();
  void InitializeScriptRuntime(bool isDebug);
  Tasks::CTask<> loadHotFixAssembly();
  Tasks::CTask<std::vector<uint8_t>> loadILRFile(bool isPdb);
  void DropDomain();
  Scripting::ScriptDomain& LoadedDomain(std::string_view forWhat) const;

  std::unique_ptr<Scripting::ScriptDomain> m_appdomain;
  Scripting::ScriptMethod getLangMethod;
  std::array<Scripting::ScriptValue, 2> getLangparam;
  Scripting::UnmanagedThunk<void(float)> mHotFixMainUpdate;
  Scripting::UnmanagedThunk<void()> m_drainMainThreadPosts;
};

}  // namespace Veltra
