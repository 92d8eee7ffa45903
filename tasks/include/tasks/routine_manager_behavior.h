#pragma once
// Components that drive a task manager with the frames: its Update() every frame, its Flush()
// after all updates, StopAll() when the component is destroyed.
#include "engine/core/component.h"
#include "tasks/routine_manager.h"

namespace Veltra::Tasks {

// The frame driving, on top of any component base (the application's task manager derives from
// its manager base through this).
template <class ComponentBase>
class RoutineManagerDriver : public ComponentBase {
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

// A stand-alone task manager for any scene.
class RoutineManagerBehavior : public RoutineManagerDriver<Engine::Component> {};

}  // namespace Veltra::Tasks
