#include <stdexcept>

#include "shell/managers.h"

namespace Veltra::Tasks {

CTaskHandle CTaskExtension::Run(CTask<> task) {
  if (!Mgr::Task) throw std::logic_error("CTaskExtension::Run needs the task manager: call Mgr::Initialize first");
  return Mgr::Task->Run(task, nullptr);
}

}  // namespace Veltra::Tasks
