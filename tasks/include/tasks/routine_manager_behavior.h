#pragma once
// A stand-alone component that drives its own task manager, for use in any scene: the same
// frame driving as the application's task manager, without the registry.
#include "engine/core/component.h"
#include "tasks/routine_manager.h"

namespace Veltra::Tasks {

class RoutineManagerBehavior : public Engine::Component {
 public:
  RoutineManager& Manager() { return routineManager; }
  CTaskHandle Run(CTask<> routine, StopHandler onStop) { return routineManager.Run(routine, std::move(onStop)); }
  void StopAll() { routineManager.StopAll(); }

 protected:
  void OnUpdate() override { routineManager.Update(); }
  void OnLateUpdate() override { routineManager.Flush(); }
  void OnDestroy() override { routineManager.StopAll(); }

 private:
  RoutineManager routineManager;
};

}  // namespace Veltra::Tasks
