#include "tasks/routine_manager.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"

namespace Veltra::Tasks {

void RoutineManager::DefaultOnStop(std::exception_ptr exception) {
  if (exception) Engine::Log::Exception(exception);
}

std::size_t RoutineManager::FreeSlot() {
  // Slots are reused, never removed, so handles and indices stay put; a dead root that has not
  // been swept yet still holds its slot.
  for (std::size_t slot = 0; slot < roots.size(); ++slot)
    if (roots[slot] == nullptr) return slot;
  roots.push_back(nullptr);
  return roots.size() - 1;
}

CTaskHandle RoutineManager::Run(CTask<> task, StopHandler onStop) {
  if (!task.IsValid()) throw RoutineException("RoutineManager::Run needs a task that has not gone back to its pool");
  TaskRoutine<void>* root = task.Routine();
  root->SetManager(this, onStop ? std::move(onStop) : StopHandler(&DefaultOnStop));
  const std::size_t slot = FreeSlot();
  roots[slot] = root;
  maxRoot = std::max(maxRoot, static_cast<int32_t>(slot));
  root->Step();
  return CTaskHandle(task);
}

void RoutineManager::Update() {
  // Waits registered while this loop runs go to the pending list: this one does not change.
  for (const LightResumer& resumer : nextFrameResumers) resumer.Resume();
  nextFrameResumers.clear();

  const int32_t lastRoot = std::exchange(maxRoot, -1);
  for (int32_t slot = 0; slot <= lastRoot; ++slot) {
    TaskRoutine<void>* root = roots[slot];
    if (root == nullptr) continue;
    if (!root->IsDead()) {
      maxRoot = slot;
      continue;
    }
    roots[slot] = nullptr;
    RoutineBase::Release(root);
  }
}

void RoutineManager::Flush() { std::swap(nextFrameResumers, pendingNextFrameResumers); }

void RoutineManager::StopAll() {
  for (auto& root : roots) {
    if (root == nullptr) continue;
    RoutineBase::Release(std::exchange(root, nullptr));
  }
}

}  // namespace Veltra::Tasks
