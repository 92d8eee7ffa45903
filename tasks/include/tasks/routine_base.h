#pragma once
// [SECTION] RoutineBase: the pooled task object every CTask<T> is built on.
//
// Tasks are cold, single-threaded and cooperative. A body runs in steps, synchronously, inside the
// call that starts or resumes it. Tasks created while a body runs become its children; an
// exception anywhere stops the whole tree and reaches the root's stop handler. Task objects are
// recycled through typed pools; a 64-bit id, new at every use, lets handles and resumers notice
// that the task they point to has died or been reused. A stopped task has id 0.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "tasks/action.h"
#include "tasks/pool.h"

namespace Engine {
class AsyncOperation;
class CustomWait;
}  // namespace Engine

namespace Veltra::Tasks {

template <class T = void>
class CTask;
template <class T = void>
class TaskRoutine;
template <class T = void>
class IResumer;
class RoutineManager;

// Marker base of every resumer, so that one typed pool holds every kind (resumer.h).
class IResumerBase : public Internal::Pooled {};

// What the task system throws for misuse ("Routine is dead!", ...).
class RoutineException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using StopHandler = std::function<void(std::exception_ptr)>;

class RoutineBase : public Internal::Pooled {
 public:
  enum class State : int32_t { NotStarted = 0, Running = 1, Finished = 2 };

  // Holder of a task's body. MoveNext runs the body from where it last stopped.
  class IStateMachineRef : public Internal::Pooled {
   public:
    virtual void MoveNext() noexcept = 0;
    // Gives the holder back to the body-holder pool (a running body is let go once its step ends).
    virtual void Release();
  };

  RoutineBase() = default;
  RoutineBase(const RoutineBase&) = delete;
  RoutineBase& operator=(const RoutineBase&) = delete;

  uint64_t Id() const { return id; }
  bool IsDead() const { return id == 0; }
  bool IsCompleted() const { return state == State::Finished; }
  State GetState() const { return state; }
  // The id this object was set up with, kept after it stops and cleared when it goes back to its
  // pool: a CTask<T> handle compares it to tell "finished but still readable" from "reused".
  uint64_t UseId() const { return useId; }
  RoutineManager* Manager() const { return manager; }
  RoutineBase* Parent() const { return parent; }
  const std::vector<RoutineBase*>& Children() const { return children; }

  void Start() {
    if (manager == nullptr) [[unlikely]]
      ThrowNoManager();
    if (state == State::NotStarted) Step();
  }
  void Step();
  void Stop() { Stop(std::exception_ptr()); }
  virtual void OnCompleted(Action continuation) { onFinish = continuation; }
  void Trace(int32_t /*frame*/) {}

  // [SECTION] Builder role: what a task body's coroutine machinery calls.
  void Start(IStateMachineRef* body) { stateMachine = body; }
  void SetException(std::exception_ptr exception) { OnException(exception); }
  template <class Awaiter>
  void AwaitOnCompleted(Awaiter& awaiter) {
    awaiter.OnCompleted(Action::Stepping<&RoutineBase::Step>(this));
  }

  // [SECTION] Statics.
  static inline bool TracingEnabled = false;
  template <class T>
  static T* Get(bool yield);
  static void Release(RoutineBase* routine) {
    routine->Reset();
    pool.Release(routine);
  }
  static void ClearPools();
  static void Report();
  static Internal::TypedPool<IStateMachineRef>& StateMachinePool() { return stateMachinePool; }
  static Internal::TypedPool<RoutineBase>& Pool() { return pool; }
  static Internal::TypedPool<IResumerBase>& ResumerPool() { return resumerPool; }

  // [SECTION] Waits (waits.h, waits.cpp). Each must be created while a body runs: it attaches to
  // the innermost running task and resumes it inside the call that ends the wait.
  static CTask<> Continue();
  template <class T>
  static CTask<T> Continue(T result);
  static CTask<> WaitForNextFrame();
  static CTask<> WaitForSeconds(float seconds);
  static CTask<> WaitForRealSeconds(float seconds);
  static CTask<> WaitUntil(std::function<bool()> condition);
  static CTask<> WaitForResumer(IResumer<>* resumer);
  template <class T>
  static CTask<T> WaitForResumer(IResumer<T>* resumer);
  static CTask<> WaitForAsyncOperation(std::shared_ptr<Engine::AsyncOperation> asyncOperation);
  static CTask<> WaitForCustomWait(std::shared_ptr<Engine::CustomWait> customWait);
  static CTask<> WaitForAll(std::span<RoutineBase* const> routines);
  static CTask<> WaitForAll(std::span<const CTask<>> routines);
  template <class T>
  static CTask<std::vector<T>> WaitForAll(std::span<const CTask<T>> routines);
  static CTask<> WaitForAny(std::span<RoutineBase* const> routines);
  static CTask<> WaitForAny(std::span<const CTask<>> routines);
  template <class T>
  static CTask<T> WaitForAny(std::span<const CTask<T>> routines);
  static IResumer<>* GetResumer();
  template <class T>
  static IResumer<T>* GetResumer();
  static void ReleaseResumer(IResumer<>* resumer);
  template <class T>
  static void ReleaseResumer(IResumer<T>* resumer);

 protected:
  friend class RoutineManager;
  friend class IResumerBase;

  static RoutineBase* Current() { return steppingStack.empty() ? nullptr : steppingStack.back(); }

  // Marks the task dead, releases its children, drops its continuation and calls its stop handler
  // once. Stopping a dead task again does nothing more: its children and handlers are gone.
  void Stop(const std::exception_ptr& exception) {
    id = 0;
    if (!children.empty()) ReleaseChildren();
    onFinish = Action();
    if (onStop) CallStopHandler(exception);
  }
  virtual void Reset();
  void OnException(std::exception_ptr exception);
  void SetParent(RoutineBase* newParent) {
    if (newParent == parent) return;
    if (parent != nullptr) LeaveParent();
    parent = newParent;
    if (newParent != nullptr) {
      manager = newParent->manager;
      newParent->children.push_back(this);
    } else {
      manager = nullptr;
    }
  }

  // Shared by the combined waits (waits.h). Each returns true when the combined task must be
  // stepped at once: every member finished (all) or one did (any) while it was being started.
  template <class Range>
  static bool AttachAll(RoutineBase* combined, Action onMemberFinished, const Range& routines);
  template <class Range>
  static bool AttachAny(RoutineBase* combined, Action onMemberFinished, const Range& routines);
  static void WatchForEarlyStop(RoutineBase* member, RoutineBase* combined);

  uint64_t id = 0;
  State state = State::NotStarted;
  IStateMachineRef* stateMachine = nullptr;
  RoutineManager* manager = nullptr;
  RoutineBase* parent = nullptr;
  std::vector<RoutineBase*> children;
  Action onFinish;
  StopHandler onStop;

 private:
  [[noreturn]] static void ThrowDead();
  static CTask<> NextFrameOutsideBody();
  [[noreturn]] static void ThrowNoManager();
  void Setup(bool yield, RoutineBase* newParent) {
    id = nextId++;
    useId = id;
    SetParent(newParent);
    state = yield ? State::Running : State::NotStarted;
  }
  void ReleaseChildren();
  void CallStopHandler(const std::exception_ptr& exception);
  void SweepChildren();
  void FinishLeaf(Action* tail);
  void StepBody(Action* tail);
  void Finish(Action* tail);
  void LeaveParent();

  uint64_t useId = 0;

  static inline Internal::TypedPool<IStateMachineRef> stateMachinePool;
  static inline uint64_t nextId = 1;
  static inline std::vector<RoutineBase*> steppingStack;
  static inline Internal::TypedPool<RoutineBase> pool;
  static inline Internal::TypedPool<IResumerBase> resumerPool;
};

template <class T>
T* RoutineBase::Get(bool yield) {
  RoutineBase* creator = Current();
  if (creator != nullptr && creator->IsDead()) [[unlikely]]
    ThrowDead();
  T* routine = pool.Get<T>();
  routine->Setup(yield, creator);
  return routine;
}

}  // namespace Veltra::Tasks
