#include "scripthost/ilr_mgr.h"

#include <stdexcept>

#include "assets/assetbundle_mgr.h"
#include "engine/assets/asset_types.h"
#include "engine/core/log.h"
#include "engine/core/stored_settings.h"
#include "engine/net/web_request.h"
#include "script_runtime/script_runtime.h"
#include "script_runtime/watchdog.h"
#include "scripthost/ilr_helper.h"
#include "scripthost/script_tasks.h"
#include "sdk_calls.h"
#include "shell/app_setting.h"
#include "shell/clog.h"

namespace Veltra {
namespace {

using Scripting::ScriptValue;

constexpr int DebuggerPort = 56000;

}  // namespace

bool ILRMgr::ReadsFromBundles() { return AppSetting::IsRelease && !AppSetting::ILRNotABTest; }

std::string ILRMgr::BundlePath(bool isPdb) {
  return std::string(AppSetting::HoxFixBundleDir) + std::string(AppSetting::HotFixName) + (isPdb ? "_pdb" : "") +
         ".bytes";
}

Tasks::CTask<> ILRMgr::Initialize() {
  Tasks::CTask<> load = loadHotFixAssembly();
  co_await load;
}

Tasks::CTask<std::vector<uint8_t>> ILRMgr::loadILRFile(bool isPdb) {
  if (!ReadsFromBundles()) {
    // mcs writes the symbols beside the assembly as <name>.dll.mdb.
    const std::string path = AppSetting::ILRCodeDir() + std::string(AppSetting::HotFixName) + (isPdb ? ".dll.mdb" : ".dll");
    std::shared_ptr<Engine::WebRequest> request = Engine::WebRequest::Get("file://" + path);
    Tasks::CTask<> done = Tasks::RoutineBase::WaitForAsyncOperation(request);
    co_await done;
    // A failed read is only reported: the load of whatever arrived fails with the loader's reason.
    if (request->HasError()) Engine::Log::Error(request->Error() + " URL:" + path);
    co_return request->Data();
  }
  const std::string name = std::string(AppSetting::HotFixName) + (isPdb ? "_pdb" : "");
  Tasks::CTask<Engine::Ref<Engine::TextAsset>> load = Mgr::Assetbundle->LoadAsset<Engine::TextAsset>(BundlePath(isPdb), name);
  Engine::Ref<Engine::TextAsset> asset = co_await load;
  if (!asset) throw std::runtime_error("ILRMgr: the hot-fix asset " + name + " of " + BundlePath(isPdb) + " could not be loaded");
  co_return asset->Bytes();
}

Tasks::CTask<> ILRMgr::loadHotFixAssembly() {
  const bool isDebug = getIsDebug();
  Tasks::CTask<std::vector<uint8_t>> readAssembly = loadILRFile(false);
  std::vector<uint8_t> assembly = co_await readAssembly;
  std::vector<uint8_t> symbols;
  if (isDebug) {
    Tasks::CTask<std::vector<uint8_t>> readSymbols = loadILRFile(true);
    symbols = co_await readSymbols;
  }
  // The first load starts the runtime, so the debug switch read here decides about the agent.
  Scripting::ScriptRuntime::Start({.debuggerAgent = isDebug, .debuggerPort = DebuggerPort});
  Scripting::Watchdog::Start({.slowCallSeconds = SlowScriptCallSeconds});
  DropDomain();
  try {
    m_appdomain = Scripting::ScriptDomain::Load(assembly, symbols, std::string(AppSetting::HotFixName));
    InitializeScriptRuntime(isDebug);
    const Scripting::ScriptClass main = m_appdomain->FindClass(HotFixMainClass);
    mHotFixMainUpdate = m_appdomain->Thunk<void(float)>(m_appdomain->FindMethod(main, "Update", 1));
    m_drainMainThreadPosts =
        m_appdomain->Thunk<void()>(m_appdomain->FindMethod(m_appdomain->FindClass("Veltra.ScriptThreads"), "Drain", 0));
  } catch (...) {
    // A domain without its entry points must not be called into, at quit or by a later frame.
    DropDomain();
    throw;
  }
}

ILRMgr::~ILRMgr() { DropDomain(); }

void ILRMgr::DropDomain() {
  // No script task may be stepped into the domain once it is gone, and nothing may keep it.
  if (m_appdomain) {
    ScriptTasks::StopAllForUnload();
    for (ILRHelper::DomainListener listener : ILRHelper::domainListeners) listener(nullptr);
  }
  mHotFixMainUpdate = {};
  m_drainMainThreadPosts = {};
  getLangMethod = {};
  m_appdomain.reset();
}

void ILRMgr::InitializeScriptRuntime(bool isDebug) {
  // Script code reaches every shell member it calls through internal calls, so there is no
  // separate permission for unbound methods to give.
  ILRHelper::InitScriptRuntime(*m_appdomain);
  SetIsDebug(isDebug);
}

void ILRMgr::SetIsDebug(bool isDebug) {
  // Before a load there is no script to tell; the next load applies the stored value itself.
  if (m_appdomain) {
    const ScriptValue flag = isDebug;
    Invoke("HotFix_Tarvik.CLog", "SetIsShowLog", std::span(&flag, 1));
  }
  CLog::isShowLog = isDebug;
  Engine::Log::Info(std::string("是否启用调试:") + (isDebug ? "是" : "否(并且不显示日志)"));
  if (!debugForThisRun) Engine::StoredSettings::SetInt(DebugSettingKey, isDebug ? 1 : 0);
  Engine::StoredSettings::Save();
}

bool ILRMgr::getIsDebug() {
  if (debugForThisRun) return *debugForThisRun;
  return Engine::StoredSettings::GetInt(DebugSettingKey, 0) == 1;
}

Scripting::ScriptDomain& ILRMgr::LoadedDomain(std::string_view forWhat) const {
  if (!m_appdomain) {
    throw Scripting::ScriptError("ILRMgr: " + std::string(forWhat) + " needs the hot-fix assembly, which is not loaded");
  }
  return *m_appdomain;
}

void ILRMgr::StartMain() { Invoke(HotFixMainClass, "Start"); }

void ILRMgr::CallHotFixMainUpdate(float deltaTime) {
  LoadedDomain("the frame update");
  if (ScriptSdk::TakeMainThreadPosts()) {
    const Scripting::Watchdog::Call watched("async continuations of the main thread");
    m_drainMainThreadPosts();
  }
  const Scripting::Watchdog::Call watched("HotFix_Tarvik.Main.Update");
  mHotFixMainUpdate(deltaTime);
}

void ILRMgr::CallHotFix(std::string_view method, std::span<const ScriptValue> args) {
  Invoke(HotFixClass, method, args);
}

ScriptValue ILRMgr::Invoke(std::string_view typeName, std::string_view method, std::span<const ScriptValue> args) {
  const std::string what = std::string(typeName) + "." + std::string(method);
  Scripting::ScriptDomain& domain = LoadedDomain(what);
  const Scripting::Watchdog::Call watched(std::string_view{what});
  return domain.InvokeStatic(typeName, method, args);
}

std::string ILRMgr::CallHotFixGetLang(std::string_view key, int32_t type) {
  Scripting::ScriptDomain& domain = LoadedDomain("the text lookup");
  getLangparam[0] = std::string(key);
  getLangparam[1] = type;
  if (!getLangMethod.raw) getLangMethod = domain.FindMethod(domain.FindClass(HotFixClass), "GetLang", 2);
  const Scripting::Watchdog::Call watched("HotFix_Tarvik.ILRMainCall.GetLang");
  const ScriptValue text = domain.Invoke(getLangMethod, getLangparam);
  return text.IsNull() ? std::string() : text.As<std::string>();
}

}  // namespace Veltra
