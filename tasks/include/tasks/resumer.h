#pragma once
// [SECTION] Resumers: explicit signals a body can wait on.
// A resumer holds at most one waiting leaf task, identified by (task, id); the pair goes stale
// when that task stops or its object is reused, which the id comparison detects. A signal that
// arrives before anyone waits is remembered. Resumers come from RoutineBase::GetResumer and go
// back with RoutineBase::ReleaseResumer.
#include <cstdint>
#include <memory>

#include "tasks/ctask.h"

namespace Veltra::Tasks {

template <>
class IResumer<void> : public IResumerBase {
 public:
  virtual void Resume() = 0;
  virtual void Reset() = 0;
};

template <class T>
class IResumer : public IResumerBase {
 public:
  virtual void Resume(T result) = 0;
  virtual void Reset() = 0;
};

namespace Internal {

// What happens to a waiter that a second waiter displaces: it can never be resumed, so its tree
// is stopped with this error instead of hanging silently.
void FailDisplacedWaiter(RoutineBase* displaced);

template <class T = void>
class Resumer;

template <>
class Resumer<void> final : public IResumer<void> {
 public:
  void Resume() override {
    if (routine == nullptr) {
      wasResumed = true;
      return;
    }
    if (routine->Id() != id) return;
    TaskRoutine<void>* waiting = routine;
    Reset();
    waiting->Step();
  }
  void Reset() override {
    wasResumed = false;
    routine = nullptr;
    id = 0;
  }
  [[nodiscard]] bool WasResumed() const noexcept { return wasResumed; }

  // A leaf task that finishes when this resumer is resumed (finished at once if it already was).
  CTask<> Await() {
    if (routine != nullptr && routine->Id() == id) FailDisplacedWaiter(std::exchange(routine, nullptr));
    auto* leaf = RoutineBase::Get<TaskRoutine<void>>(true);
    if (wasResumed) {
      leaf->SetResult();
      Reset();
    } else {
      routine = leaf;
      id = leaf->Id();
    }
    return CTask<>(leaf);
  }

 private:
  TaskRoutine<void>* routine = nullptr;
  uint64_t id = 0;
  bool wasResumed = false;
};

template <class T>
class Resumer final : public IResumer<T> {
 public:
  void Resume(T value) override {
    if (routine != nullptr) {
      if (routine->Id() != id) return;
      TaskRoutine<T>* waiting = routine;
      Reset();
      waiting->SetResult(std::move(value));
      waiting->Step();
      return;
    }
    result = std::move(value);
    wasResumed = true;
  }
  // Keeps a stored result: it stays until the next early Resume overwrites it.
  void Reset() override {
    wasResumed = false;
    routine = nullptr;
    id = 0;
  }
  [[nodiscard]] bool WasResumed() const noexcept { return wasResumed; }

  CTask<T> Await() {
    if (routine != nullptr && routine->Id() == id) FailDisplacedWaiter(std::exchange(routine, nullptr));
    auto* leaf = RoutineBase::Get<TaskRoutine<T>>(true);
    routine = leaf;
    id = leaf->Id();
    if (wasResumed) {
      leaf->SetResult(result);
      Reset();
    }
    return CTask<T>(leaf);
  }

 private:
  TaskRoutine<T>* routine = nullptr;
  uint64_t id = 0;
  T result{};
  bool wasResumed = false;
};

}  // namespace Internal

// Lets a body await engine operations, custom waits and resumers.
class RoutineExtensions {
 public:
  static CTask<> GetAwaiter(std::shared_ptr<Engine::AsyncOperation> asyncOperation);
  static CTask<> GetAwaiter(std::shared_ptr<Engine::CustomWait> customWait);
  // Only resumers handed out by RoutineBase::GetResumer can be awaited.
  static CTask<> GetAwaiter(IResumer<>& resumer);
  template <class T>
  static CTask<T> GetAwaiter(IResumer<T>& resumer) {
    auto* pooled = dynamic_cast<Internal::Resumer<T>*>(&resumer);
    if (pooled == nullptr) throw RoutineException("Only resumers from RoutineBase::GetResumer can be awaited");
    return pooled->Await();
  }
};

}  // namespace Veltra::Tasks
