#include "shell/mgr.h"

#include <stdexcept>

#include "shell/managers.h"

namespace Veltra {

void Mgr::Initialize() {
  Net = NetMgr::Create();
  Gizmos = GizmosMgr::Create();
  Task = CTaskMgr::Create();
}

void Mgr::Dispose() {
  if (Net) Net->Dispose();
  if (Task) Task->StopAll();
}

}  // namespace Veltra

namespace Veltra::Tasks {

CTaskHandle CTaskExtension::Run(CTask<> task) {
  if (!Mgr::Task) throw std::logic_error("CTaskExtension::Run needs the task manager: call Mgr::Initialize first");
  return Mgr::Task->Run(task, nullptr);
}

}  // namespace Veltra::Tasks
