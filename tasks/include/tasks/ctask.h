#pragma once
// [SECTION] TaskRoutine<T>: the concrete pooled task objects (builder, awaiter and task roles).
// [SECTION] CTask<T>: the value handle that task bodies return and await.
// [SECTION] The coroutine machinery that maps a C++ coroutine onto the builder protocol.
//
// A function returning CTask<T> that contains co_await or co_return is a task body:
//   CTask<int> Answer() { co_await RoutineBase::WaitForNextFrame(); co_return 42; }
// Calling it creates the task (a child of the running task) without running any of the body.
// `co_await task` starts it, continues at once if it finished, or else continues inside the call
// that finishes it. g++ 12 miscompiles some co_await shapes: bind every co_await result to a named
// local, and never co_await inside ?:, initialiser lists, lambda captures or structured bindings.
#include <coroutine>
#include <type_traits>
#include <utility>
#include <vector>

#include "tasks/internal/frame_allocator.h"
#include "tasks/routine_base.h"

namespace Veltra::Tasks {

namespace Internal {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
}  // namespace Internal

template <class T>
class TaskRoutine final : public RoutineBase {
 public:
  static TaskRoutine* Create() { return Get<TaskRoutine>(false); }
  using RoutineBase::Start;

  void SetResult(T value) {
    result = std::move(value);
    state = State::Finished;
  }
  TaskRoutine* Task() { return this; }
  TaskRoutine* GetAwaiter() {
    Start();
    return this;
  }
  const T& GetResult() const { return result; }

  // Continuation of a combined WaitForAll: once every member finished, collect their results in
  // member order and finish.
  void StepAll()
    requires Internal::IsVector<T>::value;
  // Continuation of a combined WaitForAny: take the first finished member's result and finish.
  void StepAny();

 protected:
  void Reset() override {
    result = T{};
    RoutineBase::Reset();
  }

 private:
  T result{};
};

template <>
class TaskRoutine<void> final : public RoutineBase {
 public:
  static TaskRoutine* Create() { return Get<TaskRoutine>(false); }
  using RoutineBase::Start;

  void SetResult() { state = State::Finished; }
  TaskRoutine* Task() { return this; }
  TaskRoutine* GetAwaiter() {
    Start();
    return this;
  }
  void GetResult() const {}
  // Makes this task a root of `rootManager` with `handler` as its stop handler.
  void SetManager(RoutineManager* rootManager, StopHandler handler) {
    SetParent(nullptr);
    manager = rootManager;
    onStop = std::move(handler);
  }
  // Continuation of a combined WaitForAll: finishes once every member finished.
  void StepAll();
};

namespace Internal {

template <class T>
class TaskPromise;

// Holds the coroutine of one task body. The frame is destroyed when the holder goes back to its
// pool; a holder released while its own body is running is let go when that step ends.
class CoroutineRef final : public RoutineBase::IStateMachineRef {
 public:
  void Bind(std::coroutine_handle<> body) { m_body = body; }
  void MoveNext() noexcept override;
  void Release() override;

 private:
  void DestroyBody();

  std::coroutine_handle<> m_body;
  bool m_running = false;
  bool m_releasePending = false;
};

[[noreturn]] void ThrowStale(const RoutineBase* routine);
inline void ThrowIfStale(const RoutineBase* routine, uint64_t useId) {
  if (routine == nullptr || routine->UseId() != useId) [[unlikely]]
    ThrowStale(routine);
}

}  // namespace Internal

template <class T>
class CTask {
 public:
  using promise_type = Internal::TaskPromise<T>;

  CTask() = default;
  explicit CTask(TaskRoutine<T>* routine) : m_routine(routine), m_useId(routine->UseId()) {}

  TaskRoutine<T>* operator->() const { return m_routine; }
  TaskRoutine<T>* Routine() const { return m_routine; }
  // False once the task object went back to its pool (it may now be another task).
  bool IsValid() const { return m_routine != nullptr && m_routine->UseId() == m_useId; }

  // Awaiter role, used by co_await: GetAwaiter (which starts the task), IsCompleted,
  // AwaitOnCompleted, GetResult.
  bool await_ready() const {
    Internal::ThrowIfStale(m_routine, m_useId);
    return m_routine->GetAwaiter()->IsCompleted();
  }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> waiting) const {
    waiting.promise().AwaitOnCompleted(*m_routine);
  }
  decltype(auto) await_resume() const {
    if constexpr (std::is_void_v<T>) {
      return;
    } else {
      return T(m_routine->GetResult());
    }
  }

 private:
  TaskRoutine<T>* m_routine = nullptr;
  uint64_t m_useId = 0;
};

namespace Internal {

class PromiseBase {
 public:
  static void* operator new(std::size_t size) { return FrameAllocator::Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { FrameAllocator::Free(block, size); }

  std::suspend_always initial_suspend() const noexcept { return {}; }
  std::suspend_always final_suspend() const noexcept { return {}; }
  void unhandled_exception() const {
    if (Alive()) m_task->SetException(std::current_exception());
  }

  // Only tasks can be awaited inside a task body: a foreign awaiter would resume the body behind
  // the task system's back.
  template <class T>
  CTask<T> await_transform(CTask<T> task) const {
    return task;
  }

  // The body suspends on `awaited`: make its completion step this task. A task that died during
  // this step registers nothing. A task stopped before it finished can never complete, so waiting
  // on one is reported as an error of the waiting tree rather than left to hang.
  void AwaitOnCompleted(RoutineBase& awaited) const {
    if (!Alive()) return;
    if (awaited.IsDead() && !awaited.IsCompleted()) [[unlikely]] {
      FailAwaitOnStopped();
      return;
    }
    m_task->AwaitOnCompleted(awaited);
  }

 protected:
  void Bind(RoutineBase* task, std::coroutine_handle<> body);
  void FailAwaitOnStopped() const;
  bool Alive() const { return m_task->Id() == m_taskId; }

  RoutineBase* m_task = nullptr;
  uint64_t m_taskId = 0;
};

template <class T>
class TaskPromise final : public PromiseBase {
 public:
  CTask<T> get_return_object() {
    auto* routine = TaskRoutine<T>::Create();
    Bind(routine, std::coroutine_handle<TaskPromise>::from_promise(*this));
    return CTask<T>(routine);
  }
  template <class U>
  void return_value(U&& value) {
    if (Alive()) static_cast<TaskRoutine<T>*>(m_task)->SetResult(T(std::forward<U>(value)));
  }
};

template <>
class TaskPromise<void> final : public PromiseBase {
 public:
  CTask<> get_return_object() {
    auto* routine = TaskRoutine<void>::Create();
    Bind(routine, std::coroutine_handle<TaskPromise>::from_promise(*this));
    return CTask<>(routine);
  }
  void return_void() {
    if (Alive()) static_cast<TaskRoutine<void>*>(m_task)->SetResult();
  }
};

}  // namespace Internal

template <class T>
void TaskRoutine<T>::StepAll()
  requires Internal::IsVector<T>::value
{
  using Element = typename T::value_type;
  for (RoutineBase* child : children)
    if (!child->IsCompleted()) return;
  T results;
  results.reserve(children.size());
  for (RoutineBase* child : children) results.push_back(static_cast<TaskRoutine<Element>*>(child)->GetResult());
  SetResult(std::move(results));
  Step();
}

template <class T>
void TaskRoutine<T>::StepAny() {
  for (RoutineBase* child : children) {
    if (child->IsCompleted()) {
      SetResult(static_cast<TaskRoutine<T>*>(child)->GetResult());
      break;
    }
  }
  Step();
}

}  // namespace Veltra::Tasks
