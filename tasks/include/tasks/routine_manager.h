#pragma once
// [SECTION] RoutineManager: the root tasks of one tree set and its next-frame waits.
// [SECTION] LightResumer, CTaskHandle.
//
// Driven from outside once per frame: Update() resumes the next-frame waits registered before the
// last Flush() and returns dead roots to their pools; Flush(), after every frame update, swaps the
// two wait lists. The two lists keep Update()'s walk stable while resumed bodies register new waits.
// Roots take the lowest free slot (a heap of free slots); a root that dies puts itself on the list
// of dead roots that the next Update() releases, so no pass ever scans every slot.
#include <cstdint>
#include <utility>
#include <vector>

#include "tasks/ctask.h"

namespace Veltra::Tasks {

// A next-frame wait: the waiting task and its id, copied by value into the manager's lists. The
// task is the waiting body itself; the id check makes a wait of a task that has since been
// stopped or reused do nothing.
struct LightResumer {
  RoutineBase* routine = nullptr;
  uint64_t id = 0;

  LightResumer() = default;
  explicit LightResumer(RoutineBase* task) noexcept : routine(task), id(task->Id()) {}
  void Resume() const {
    if (routine != nullptr && routine->Id() == id) routine->Step();
  }
  void Reset() noexcept {
    routine = nullptr;
    id = 0;
  }
};

namespace Internal {

// The next-frame waits of a manager: an array whose append is a few instructions (it is on the
// path of every frame-driven body); growing, rare once the list has its working size, is apart.
class NextFrameList {
 public:
  NextFrameList() = default;
  NextFrameList(const NextFrameList&) = delete;
  NextFrameList& operator=(const NextFrameList&) = delete;
  ~NextFrameList() { delete[] m_begin; }

  void Push(const LightResumer& resumer) {
    if (m_end == m_capacity) [[unlikely]]
      Grow();
    *m_end++ = resumer;
  }
  [[nodiscard]] const LightResumer* begin() const noexcept { return m_begin; }
  [[nodiscard]] const LightResumer* end() const noexcept { return m_end; }
  [[nodiscard]] std::size_t size() const noexcept { return static_cast<std::size_t>(m_end - m_begin); }
  void Clear() noexcept { m_end = m_begin; }
  void Swap(NextFrameList& other) noexcept {
    std::swap(m_begin, other.m_begin);
    std::swap(m_end, other.m_end);
    std::swap(m_capacity, other.m_capacity);
  }

 private:
  void Grow();

  LightResumer* m_begin = nullptr;
  LightResumer* m_end = nullptr;
  LightResumer* m_capacity = nullptr;
};

}  // namespace Internal

// Lets the starter of a root task ask whether it is alive and stop it.
class CTaskHandle {
 public:
  CTaskHandle() = default;
  explicit CTaskHandle(CTask<> task) : routine(task.Routine()), id(routine->Id()) {}

  [[nodiscard]] bool IsDead() const noexcept { return routine == nullptr || routine->Id() != id || id == 0; }
  // Stops the task and its tree; whoever awaited it is not resumed. Does nothing if it is stale.
  void Stop() {
    if (!IsDead()) routine->Stop();
  }
  [[nodiscard]] uint64_t Id() const noexcept { return id; }

 private:
  TaskRoutine<void>* routine = nullptr;
  uint64_t id = 0;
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
  void Flush() noexcept;
  void StopAll();
  void AddNextFrameResumer(const LightResumer& resumer) { pendingNextFrameResumers.Push(resumer); }

  [[nodiscard]] const std::vector<TaskRoutine<void>*>& Roots() const noexcept { return roots; }
  [[nodiscard]] int32_t MaxRoot() const noexcept { return maxRoot; }
  [[nodiscard]] std::size_t PendingNextFrameCount() const noexcept { return pendingNextFrameResumers.size(); }

 private:
  friend class RoutineBase;
  static void DefaultOnStop(const std::exception_ptr& exception);
  int32_t TakeSlot();
  // A root died: it is released at the next Update(), and its stop handler is called now, once.
  void RootStopped(RoutineBase& root, const std::exception_ptr& exception);
  // A root is being released: its slot becomes free.
  void ForgetRoot(RoutineBase& root) noexcept;

  Internal::NextFrameList nextFrameResumers;
  Internal::NextFrameList pendingNextFrameResumers;
  std::vector<TaskRoutine<void>*> roots;  // by slot; null for a free slot
  std::vector<StopHandler> stopHandlers;  // by slot
  std::vector<int32_t> freeSlots;         // a min-heap: the lowest free slot is taken first
  std::vector<RoutineBase*> deadRoots;
  int32_t maxRoot = -1;
};

// Inline: every frame-driven body passes here once per frame.
inline void RoutineBase::AwaitNextFrame() {
  if (m_id == 0) return;
  if (m_manager == nullptr) [[unlikely]] {
    FailNoManager();
    return;
  }
  m_manager->AddNextFrameResumer(LightResumer(this));
}

}  // namespace Veltra::Tasks
