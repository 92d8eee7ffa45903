#pragma once
// [SECTION] RoutineManager: the root tasks of one tree set and its next-frame waits.
// [SECTION] LightResumer, CTaskHandle.
//
// Driven from outside once per frame: Update() resumes the next-frame waits registered before the
// last Flush() and returns dead roots to their pools; Flush(), after every frame update, swaps the
// two wait lists. The two lists keep Update()'s walk stable while resumed bodies register new waits.
#include <cstdint>
#include <vector>

#include "tasks/ctask.h"

namespace Veltra::Tasks {

// A next-frame wait: the waiting leaf task and its id, copied by value into the manager's lists.
struct LightResumer {
  TaskRoutine<void>* routine = nullptr;
  uint64_t id = 0;

  LightResumer() = default;
  explicit LightResumer(TaskRoutine<void>* task) : routine(task), id(task->Id()) {}
  void Resume() const {
    if (routine != nullptr && routine->Id() == id) routine->Step();
  }
  void Reset() {
    routine = nullptr;
    id = 0;
  }
};

// Lets the starter of a root task ask whether it is alive and stop it.
class CTaskHandle {
 public:
  CTaskHandle() = default;
  explicit CTaskHandle(CTask<> task) : id(task->Id()), routine(task.Routine()) {}

  bool IsDead() const { return routine == nullptr || routine->Id() != id || id == 0; }
  // Stops the task and its tree; whoever awaited it is not resumed. Does nothing if it is stale.
  void Stop() {
    if (!IsDead()) routine->Stop();
  }
  uint64_t Id() const { return id; }

 private:
  uint64_t id = 0;
  TaskRoutine<void>* routine = nullptr;
};

class RoutineManager {
 public:
  RoutineManager() = default;
  RoutineManager(const RoutineManager&) = delete;
  RoutineManager& operator=(const RoutineManager&) = delete;
  ~RoutineManager() { StopAll(); }

  // Registers `task` as a root and steps it at once. A null `onStop` logs exceptions.
  CTaskHandle Run(CTask<> task, StopHandler onStop = nullptr);
  void Update();
  void Flush();
  void StopAll();
  void AddNextFrameResumer(const LightResumer& resumer) { pendingNextFrameResumers.push_back(resumer); }

  const std::vector<TaskRoutine<void>*>& Roots() const { return roots; }
  int32_t MaxRoot() const { return maxRoot; }
  std::size_t PendingNextFrameCount() const { return pendingNextFrameResumers.size(); }

 private:
  static void DefaultOnStop(std::exception_ptr exception);
  std::size_t FreeSlot();

  std::vector<LightResumer> nextFrameResumers;
  std::vector<LightResumer> pendingNextFrameResumers;
  std::vector<TaskRoutine<void>*> roots;
  int32_t maxRoot = -1;
};

}  // namespace Veltra::Tasks
