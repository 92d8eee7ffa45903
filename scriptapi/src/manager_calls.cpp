// The shell's managers and settings for scripts (sdk/Managers.cs): AppSetting, the bundle loader,
// the UI manager and the version check. A call that starts work hands the script the node and id
// of a shell task (ScriptTasks::HandOver), which the script wraps in a CTask and awaits; a load
// whose result is an engine object goes through ScriptTasks::EngineObjectTask, which makes the
// manager's task only when the script's starts.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>

#include "api_area.h"
#include "assets/assetbundle_mgr.h"
#include "engine/assets/asset_types.h"
#include "script_runtime/engine_objects.h"
#include "script_runtime/interop.h"
#include "script_runtime/script_delegate.h"
#include "scripthost/script_tasks.h"
#include "shell/app_setting.h"
#include "shell/clog.h"
#include "shell/managers.h"
#include "shell/mgr.h"
#include "ui/ui_mgr.h"
#include "update/version_check_mgr.h"

namespace Veltra::ScriptApi {
namespace {

namespace Interop = Scripting::Interop;
namespace EngineObjects = Scripting::EngineObjects;
using Interop::Guarded;
using Scripting::ScriptObject;
using ScriptTasks::EngineObjectTask;
using ScriptTasks::HandOver;

// The manager `manager` names; throws, naming it, when it is not created (or already gone).
template <class Manager>
Manager& Live(const Engine::Ref<Manager>& manager, const char* name) {
  Manager* live = manager.Get();
  if (live == nullptr) throw std::runtime_error(std::string("the ") + name + " is not created yet");
  return *live;
}

AssetbundleMgr& Assetbundle() { return Live(Mgr::Assetbundle, "bundle loader (Mgr.Assetbundle)"); }
UIMgr& UI() { return Live(Mgr::UI, "UI manager (Mgr.UI)"); }
VersionCheckMgr& VersionCheck() { return Live(Mgr::VersionCheck, "version check (Mgr.VersionCheck)"); }

// [SECTION] AppSetting.

MonoString* HTTPServerURL() { return Interop::ToManaged(AppSetting::HTTPServerURL()); }
MonoString* HTTPLoginURL() {
  return AppSetting::HTTPLoginURL.empty() ? nullptr : Interop::ToManaged(AppSetting::HTTPLoginURL);
}
MonoString* PlatformName() { return Interop::ToManaged(AppSetting::PlatformName()); }
int32_t GetPlatformType() { return static_cast<int32_t>(AppSetting::PlatformType()); }
bool IsRelease() { return AppSetting::IsRelease; }

// [SECTION] AssetbundleMgr.

using AssetTask = Tasks::CTask<ScriptObject>;

template <class T>
AssetTask LoadAssetOf(std::string bundle, std::string asset) {
  return EngineObjectTask([bundle = std::move(bundle), asset = std::move(asset)] {
    return Assetbundle().LoadAsset<T>(bundle, asset);
  });
}

// A data asset of a class the game's data decodes into (one registered with a script class of its
// own): loaded as a data asset, and kept only if it is one of that class.
Tasks::CTask<Engine::Ref<Engine::DataAsset>> LoadDataAssetOf(std::string bundle, std::string asset,
                                                             EngineObjects::InstanceTest isWanted) {
  Tasks::CTask<Engine::Ref<Engine::DataAsset>> load = Assetbundle().LoadAsset<Engine::DataAsset>(bundle, asset);
  Engine::Ref<Engine::DataAsset> data = co_await load;
  if (data && !isWanted(*data)) {
    CLog::Error("The data asset " + asset + " of " + AssetbundleMgr::BundleName(bundle) + " is of another class");
    data = {};
  }
  co_return data;
}

using AssetLoad = AssetTask (*)(std::string bundle, std::string asset);

struct AssetLoader {
  std::type_index type;
  AssetLoad load;
};

const AssetLoader kAssetLoaders[] = {
    {typeid(Engine::TextAsset), &LoadAssetOf<Engine::TextAsset>},
    {typeid(Engine::ObjectTemplate), &LoadAssetOf<Engine::ObjectTemplate>},
    {typeid(Engine::Texture), &LoadAssetOf<Engine::Texture>},
    {typeid(Engine::Sprite), &LoadAssetOf<Engine::Sprite>},
    {typeid(Engine::SpriteAtlas), &LoadAssetOf<Engine::SpriteAtlas>},
    {typeid(Engine::Material), &LoadAssetOf<Engine::Material>},
    {typeid(Engine::AudioClip), &LoadAssetOf<Engine::AudioClip>},
    {typeid(Engine::DataAsset), &LoadAssetOf<Engine::DataAsset>},
};

// The load of an asset of the script type `type`: one of the engine's asset kinds, or a data class.
AssetTask LoadAssetOfScriptType(MonoObject* type, std::string bundle, std::string asset) {
  const std::optional<std::type_index> engineType = EngineObjects::EngineTypeForScriptType(type);
  if (!engineType || *engineType == typeid(Engine::Asset))
    throw std::invalid_argument("LoadAsset needs a concrete asset type, such as Engine.TextAsset");
  for (const AssetLoader& loader : kAssetLoaders)
    if (loader.type == *engineType) return loader.load(std::move(bundle), std::move(asset));
  return EngineObjectTask([bundle = std::move(bundle), asset = std::move(asset), isWanted = EngineObjects::TestForScriptType(type)] {
    return LoadDataAssetOf(bundle, asset, isWanted);
  });
}

void* LoadAssetTask(MonoString* assetBundleName, MonoString* assetName, MonoObject* type, uint64_t* id) {
  return Guarded<void*>(nullptr, [&] {
    Assetbundle();
    return HandOver(LoadAssetOfScriptType(type, Interop::ToUtf8(assetBundleName), Interop::ToUtf8(assetName)), id);
  });
}

void* LoadPrefabTask(MonoString* assetBundleName, MonoString* assetName, uint64_t* id) {
  return Guarded<void*>(nullptr, [&] {
    Assetbundle();
    return HandOver(EngineObjectTask([bundle = Interop::ToUtf8(assetBundleName), asset = Interop::ToUtf8(assetName)] {
                      return Assetbundle().LoadPrefab(bundle, asset);
                    }),
                    id);
  });
}

void* LoadSpriteAtlasTask(MonoString* assetBundleName, uint64_t* id) {
  return Guarded<void*>(nullptr, [&] {
    Assetbundle();
    return HandOver(EngineObjectTask([bundle = Interop::ToUtf8(assetBundleName)] { return Assetbundle().LoadSpriteAtlas(bundle); }), id);
  });
}

void* LoadMaterialTask(MonoString* assetBundleName, uint64_t* id) {
  return Guarded<void*>(nullptr, [&] {
    Assetbundle();
    return HandOver(EngineObjectTask([bundle = Interop::ToUtf8(assetBundleName)] { return Assetbundle().LoadMaterial(bundle); }), id);
  });
}

void* LoadSceneTask(MonoString* sceneName, bool isAdditive, MonoObject* cbProgress, uint64_t* id) {
  return Guarded<void*>(nullptr, [&] {
    return HandOver(Assetbundle().LoadScene(Interop::ToUtf8(sceneName), isAdditive, Scripting::ToFunction<void(float)>(cbProgress)), id);
  });
}

// [SECTION] UIMgr.

MonoObject* GetUIRoot() {
  return Guarded<MonoObject*>(nullptr, [] { return EngineObjects::ToScript(UI().UIRoot.Get()); });
}

MonoObject* GetCanvas() {
  return Guarded<MonoObject*>(nullptr, [] { return EngineObjects::ToScript(UI().canvas.Get()); });
}

void* LoadUITask(MonoString* uiPath, MonoString* uiNode, uint64_t* id) {
  return Guarded<void*>(nullptr, [&] {
    UI();
    return HandOver(EngineObjectTask([path = Interop::ToUtf8(uiPath), node = Interop::ToUtf8(uiNode)] {
                      return UI().LoadUI(path, node);
                    }),
                    id);
  });
}

void RefreshLabels() {
  Guarded([] { UI().RefreshLang(); });
}

// [SECTION] VersionCheckMgr.

int32_t GetResVersion() { return Mgr::VersionCheck ? Mgr::VersionCheck->ResVersion : 0; }

// What a script awaits of a closing that runs as a root of its own: its end. A closing that already
// ended (and may have gone back to its pool) is nothing to wait for; one that failed fails the
// awaiting tree too.
Tasks::CTask<> EndOf(Tasks::CTask<> closing) {
  if (!closing.IsValid() || closing->IsCompleted()) co_return;
  co_await closing;
}

void* CloseTask(uint64_t* id) {
  return Guarded<void*>(nullptr, [&] {
    if (!Mgr::Task) throw std::runtime_error("the task manager is not created yet");
    Tasks::CTask<> closing = VersionCheck().Close();
    Mgr::Task->Run(closing, nullptr);
    return HandOver(EndOf(closing), id);
  });
}

void* CheckRemoteUpdateTask(uint64_t* id) {
  return Guarded<void*>(nullptr, [&] { return HandOver(VersionCheck().CheckRemoteUpdate(), id); });
}

using Scripting::Bind;
const Scripting::InternalCall kCalls[] = {
    Bind<&HTTPServerURL>("Veltra.AppSetting::get_HTTPServerURL"),
    Bind<&HTTPLoginURL>("Veltra.AppSetting::get_HTTPLoginURL"),
    Bind<&PlatformName>("Veltra.AppSetting::get_PlatformName"),
    Bind<&GetPlatformType>("Veltra.AppSetting::GetPlatformType"),
    Bind<&IsRelease>("Veltra.AppSetting::get_IsRelease"),
    Bind<&LoadAssetTask>("Veltra.AssetbundleMgr::LoadAssetTask"),
    Bind<&LoadPrefabTask>("Veltra.AssetbundleMgr::LoadPrefabTask"),
    Bind<&LoadSpriteAtlasTask>("Veltra.AssetbundleMgr::LoadSpriteAtlasTask"),
    Bind<&LoadMaterialTask>("Veltra.AssetbundleMgr::LoadMaterialTask"),
    Bind<&LoadSceneTask>("Veltra.AssetbundleMgr::LoadSceneTask"),
    Bind<&GetUIRoot>("Veltra.UIMgr::GetUIRoot"),
    Bind<&GetCanvas>("Veltra.UIMgr::GetCanvas"),
    Bind<&LoadUITask>("Veltra.UIMgr::LoadUITask"),
    Bind<&RefreshLabels>("Veltra.UIMgr::RefreshLabels"),
    Bind<&GetResVersion>("Veltra.VersionCheckMgr::GetResVersion"),
    Bind<&CloseTask>("Veltra.VersionCheckMgr::CloseTask"),
    Bind<&CheckRemoteUpdateTask>("Veltra.VersionCheckMgr::CheckRemoteUpdateTask"),
};

}  // namespace

ApiArea ManagerArea() { return {kCalls}; }

}  // namespace Veltra::ScriptApi
