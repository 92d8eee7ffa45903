#pragma once
// The managers of the shell's own subsystems: the task manager component, the network placeholder
// and the debug-sphere recorder.
#include <vector>

#include "engine/core/math.h"
#include "shell/mgr.h"
#include "tasks/routine_manager_behavior.h"

namespace Veltra {

// The application's task manager: resumes next-frame waits and sweeps dead roots every frame,
// swaps its wait lists after all updates, and stops every root when destroyed.
class CTaskMgr : public Tasks::RoutineManagerDriver<BaseMgr<CTaskMgr>> {
 public:
  CTaskMgr() { Tasks::RoutineBase::TracingEnabled = false; }
};

// The network manager's place in the registry; it has no members of its own yet.
class NetMgr : public BaseMgr<NetMgr> {};

// A development aid: debug spheres recorded for a scene view to draw.
class GizmosMgr : public BaseMgr<GizmosMgr> {
 public:
  struct Sphere {
    Engine::Vector3 center;
    float radius = 0;
    Engine::Color color;
  };

  void AddSphere(const Engine::Vector3& center, float radius, const Engine::Color& color) {
    spheres.push_back({center, radius, color});
  }
  const std::vector<Sphere>& Spheres() const { return spheres; }
  void Clear() { spheres.clear(); }

 private:
  std::vector<Sphere> spheres;
};

}  // namespace Veltra

namespace Veltra::Tasks {

class CTaskExtension {
 public:
  // Starts `task` as a root of the application's task manager (Mgr::Task), with the default stop
  // handler that logs exceptions. Needs Mgr::Initialize to have run.
  static CTaskHandle Run(CTask<> task);
};

}  // namespace Veltra::Tasks
