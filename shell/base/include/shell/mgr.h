#pragma once
// The manager registry. Every manager is one component on the persistent scene object
// "__Manager__"; Mgr keeps a handle to each, created once at start-up in a fixed order by
// MgrSetup::Initialize (shell/mgr_setup.h, at the top of the shell, which knows every subsystem).
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace Veltra {

class AssetbundleMgr;
class NetMgr;
class UIMgr;
class ILRMgr;
class VersionCheckMgr;
class GizmosMgr;
class CTaskMgr;

template <class T>
class BaseMgr : public Engine::Component {
 public:
  static constexpr const char* HostName = "__Manager__";

  // The one T on the manager host, with the host and the component made when missing.
  static T* Create() {
    Engine::SceneObject* host = Engine::SceneObject::Find(HostName);
    if (host == nullptr) {
      host = Engine::SceneObject::Create(HostName);
      host->MarkPersistent();
    }
    if (T* existing = host->GetComponent<T>()) return existing;
    return host->template AddComponent<T>();
  }

  // Releases what the manager holds; the base holds nothing.
  virtual void Dispose() {}
};

class Mgr {
 public:
  // Created in this order.
  static inline Engine::Ref<AssetbundleMgr> Assetbundle;
  static inline Engine::Ref<NetMgr> Net;
  static inline Engine::Ref<UIMgr> UI;
  static inline Engine::Ref<ILRMgr> ILR;
  static inline Engine::Ref<VersionCheckMgr> VersionCheck;
  static inline Engine::Ref<GizmosMgr> Gizmos;
  static inline Engine::Ref<CTaskMgr> Task;
};

}  // namespace Veltra
