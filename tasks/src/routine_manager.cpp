#include "tasks/routine_manager.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/core/log.h"

namespace Veltra::Tasks {

namespace Internal {

void NextFrameList::Grow() {
  const std::size_t count = size();
  const std::size_t capacity = count == 0 ? 64 : count * 2;
  auto* grown = new LightResumer[capacity];
  std::copy(m_begin, m_end, grown);
  delete[] m_begin;
  m_begin = grown;
  m_end = grown + count;
  m_capacity = grown + capacity;
}

}  // namespace Internal

void RoutineManager::DefaultOnStop(const std::exception_ptr& exception) {
  if (exception) Engine::Log::Exception(exception);
}

int32_t RoutineManager::TakeSlot() {
  // Slots are reused, never removed, so handles and indices stay put; a dead root that has not
  // been swept yet still holds its slot.
  if (freeSlots.empty()) {
    roots.push_back(nullptr);
    stopHandlers.emplace_back();
    return static_cast<int32_t>(roots.size() - 1);
  }
  std::pop_heap(freeSlots.begin(), freeSlots.end(), std::greater<>());
  const int32_t slot = freeSlots.back();
  freeSlots.pop_back();
  return slot;
}

CTaskHandle RoutineManager::Run(CTask<> task, StopHandler onStop) {
  if (!task.IsValid()) throw RoutineException("RoutineManager::Run needs a task that has not gone back to its pool");
  TaskRoutine<void>* root = task.Routine();
  if (root->m_rootSlot >= 0) root->m_manager->ForgetRoot(*root);  // a root again: it keeps one slot
  root->SetParent(nullptr);
  root->m_manager = this;
  const int32_t slot = TakeSlot();
  roots[slot] = root;
  if (onStop) stopHandlers[slot] = std::move(onStop);  // a free slot holds none; none: DefaultOnStop
  root->m_rootSlot = slot;
  maxRoot = std::max(maxRoot, slot);
  if (root->IsDead())
    deadRoots.push_back(root);  // it will never stop again to report itself
  else
    root->Step();
  return CTaskHandle(task);
}

void RoutineManager::RootStopped(RoutineBase& root, const std::exception_ptr& exception) {
  deadRoots.push_back(&root);
  StopHandler& slot = stopHandlers[root.m_rootSlot];
  if (!slot) {
    DefaultOnStop(exception);
    return;
  }
  StopHandler handler = std::move(slot);
  slot = nullptr;
  handler(exception);
}

void RoutineManager::ForgetRoot(RoutineBase& root) noexcept {
  const int32_t slot = root.m_rootSlot;
  root.m_rootSlot = -1;
  roots[slot] = nullptr;
  stopHandlers[slot] = nullptr;
  freeSlots.push_back(slot);
  std::push_heap(freeSlots.begin(), freeSlots.end(), std::greater<>());
  // Each free slot is walked over once: the lowest free slot is taken first, so maxRoot rises
  // above a free slot only after that slot was taken again.
  while (maxRoot >= 0 && roots[maxRoot] == nullptr) --maxRoot;
}

void RoutineManager::Update() {
  // Waits registered while this loop runs go to the pending list: this one does not change.
  // With many waits the nodes are far apart in memory: fetch a node and the start of its frame a
  // few entries ahead while the current one runs.
  constexpr std::size_t kAhead = 8;
  const LightResumer* resumer = nextFrameResumers.begin();
  const LightResumer* const end = nextFrameResumers.end();
  const auto resume = [](const LightResumer& wait) {
    // Entries always name a task; no trampoline runs around the frame driver, so no tail slot.
    if (wait.routine->Id() == wait.id) wait.routine->StepWith(nullptr);
  };
  if (nextFrameResumers.size() > kAhead) {
    for (; resumer != end - kAhead; ++resumer) {
      const char* ahead = reinterpret_cast<const char*>(resumer[kAhead].routine);
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 64);
      __builtin_prefetch(ahead + 128);
      resume(*resumer);
    }
  }
  for (; resumer != end; ++resumer) resume(*resumer);
  nextFrameResumers.Clear();

  // Releasing a root may run destructors that stop other roots, so the list may grow meanwhile.
  // An entry may be stale (the root was released some other way, or is alive again as a new use).
  for (std::size_t i = 0; i < deadRoots.size(); ++i) {
    RoutineBase* root = deadRoots[i];
    if (root->m_rootSlot >= 0 && root->m_manager == this && root->IsDead()) RoutineBase::Release(root);
  }
  deadRoots.clear();
}

void RoutineManager::Flush() noexcept { nextFrameResumers.Swap(pendingNextFrameResumers); }

void RoutineManager::StopAll() {
  for (std::size_t slot = 0; slot < roots.size(); ++slot)
    if (roots[slot] != nullptr) RoutineBase::Release(roots[slot]);
}

}  // namespace Veltra::Tasks
