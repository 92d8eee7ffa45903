#pragma once
// The manager registry. Every manager is one component on the persistent scene object
// "__Manager__"; Mgr keeps a handle to each, created once at start-up in a fixed order by
// Mgr::Initialize (shell/mgr_setup.h, at the top of the shell, which knows every subsystem).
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

// A namespace rather than a class, so that its creation (Mgr::Initialize, Mgr::Dispose) can be
// declared by the shell target that defines it. The fields are inline variables: one each for the
// whole program.
namespace Mgr {
// Created in this order.
inline Engine::Ref<AssetbundleMgr> Assetbundle;
inline Engine::Ref<NetMgr> Net;
inline Engine::Ref<UIMgr> UI;
inline Engine::Ref<ILRMgr> ILR;
inline Engine::Ref<VersionCheckMgr> VersionCheck;
inline Engine::Ref<GizmosMgr> Gizmos;
inline Engine::Ref<CTaskMgr> Task;
}  // namespace Mgr

}  // namespace Veltra
