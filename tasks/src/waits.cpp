#include <memory>

#include "engine/core/async_operation.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "tasks/routine_manager.h"
#include "tasks/waits.h"

namespace Veltra::Tasks {

CTask<> RoutineBase::Continue() {
  auto* finished = Get<TaskRoutine<void>>(false);
  finished->SetResult();
  return CTask<>(finished);
}

CTask<> RoutineBase::NextFrameOutsideBody() {
  // Nothing could ever resume such a wait. It is a programming error, so say so, and hand back a
  // finished task instead of one that hangs or a crash.
  Engine::Log::Error("WaitForNextFrame was called outside a running task body that belongs to a task manager; "
                     "it finishes at once");
  return Continue();
}

CTask<> RoutineBase::WaitForSeconds(float seconds) {
  const double end = Engine::Time::GameTime() + seconds;
  while (Engine::Time::GameTime() < end) co_await WaitForNextFrame();
}

CTask<> RoutineBase::WaitForRealSeconds(float seconds) {
  const double end = Engine::Time::RealtimeSinceStartup() + seconds;
  while (Engine::Time::RealtimeSinceStartup() < end) co_await WaitForNextFrame();
}

CTask<> RoutineBase::WaitUntil(std::function<bool()> condition) {
  while (!condition()) co_await WaitForNextFrame();
}

CTask<> RoutineBase::WaitForCustomWait(std::shared_ptr<Engine::CustomWait> customWait) {
  while (customWait->KeepWaiting()) co_await WaitForNextFrame();
}

CTask<> RoutineBase::WaitForResumer(IResumer<>* resumer) { co_await RoutineExtensions::GetAwaiter(*resumer); }

CTask<> RoutineBase::WaitForAsyncOperation(std::shared_ptr<Engine::AsyncOperation> asyncOperation) {
  if (asyncOperation->IsDone()) co_return;
  auto* resumer = GetResumer<Engine::AsyncOperation*>();
  // Never unsubscribed: the operation completes once, and a completion after this wait was stopped
  // finds a stale id in the resumer. A stopped wait therefore keeps its resumer out of the pool.
  asyncOperation->AddCompleted([resumer](Engine::AsyncOperation& done) { resumer->Resume(&done); });
  Engine::AsyncOperation* done = co_await RoutineExtensions::GetAwaiter(*resumer);
  (void)done;
  ReleaseResumer(resumer);
}

IResumer<>* RoutineBase::GetResumer() { return resumerPool.Get<Internal::Resumer<>>(); }

void RoutineBase::ReleaseResumer(IResumer<>* resumer) {
  resumer->Reset();
  resumerPool.Release(resumer);
}

// [SECTION] Combined waits.

void RoutineBase::WatchForEarlyStop(RoutineBase* member, RoutineBase* combined) {
  static const auto fail = [](RoutineBase* waitingCombined) {
    waitingCombined->OnException(std::make_exception_ptr(
        RoutineException("A task awaited by WaitForAll was stopped before it finished")));
  };
  if (member->IsDead() && !member->IsCompleted()) {
    fail(combined);
    return;
  }
  // A member never reports being stopped to the combined task. Without this handler a member
  // stopped on its own (by a handle, say) would leave the wait hanging forever, silently.
  member->onStop = [member, useId = member->UseId()](std::exception_ptr) {
    if (member->UseId() != useId || member->IsCompleted()) return;
    RoutineBase* waitingCombined = member->parent;
    if (waitingCombined != nullptr && !waitingCombined->IsDead()) fail(waitingCombined);
  };
}

CTask<> RoutineBase::WaitForAll(std::span<RoutineBase* const> routines) {
  auto* combined = Get<TaskRoutine<void>>(true);
  const CTask<> result(combined);
  if (AttachAll(combined, Action::Stepping<&TaskRoutine<void>::StepAll>(combined), routines)) combined->StepAll();
  return result;
}

CTask<> RoutineBase::WaitForAll(std::span<const CTask<>> routines) {
  auto* combined = Get<TaskRoutine<void>>(true);
  const CTask<> result(combined);
  if (AttachAll(combined, Action::Stepping<&TaskRoutine<void>::StepAll>(combined), routines)) combined->StepAll();
  return result;
}

CTask<> RoutineBase::WaitForAny(std::span<RoutineBase* const> routines) {
  auto* combined = Get<TaskRoutine<void>>(true);
  const CTask<> result(combined);
  if (AttachAny(combined, Action::Stepping<&RoutineBase::Step>(combined), routines)) combined->Step();
  return result;
}

CTask<> RoutineBase::WaitForAny(std::span<const CTask<>> routines) {
  auto* combined = Get<TaskRoutine<void>>(true);
  const CTask<> result(combined);
  if (AttachAny(combined, Action::Stepping<&RoutineBase::Step>(combined), routines)) combined->Step();
  return result;
}

void TaskRoutine<void>::StepAll() {
  for (RoutineBase* child : children)
    if (!child->IsCompleted()) return;
  Step();
}

// [SECTION] Awaiting engine operations and resumers.

CTask<> RoutineExtensions::GetAwaiter(std::shared_ptr<Engine::AsyncOperation> asyncOperation) {
  CTask<> wait = RoutineBase::WaitForAsyncOperation(std::move(asyncOperation));
  wait->Start();
  return wait;
}

CTask<> RoutineExtensions::GetAwaiter(std::shared_ptr<Engine::CustomWait> customWait) {
  CTask<> wait = RoutineBase::WaitForCustomWait(std::move(customWait));
  wait->Start();
  return wait;
}

CTask<> RoutineExtensions::GetAwaiter(IResumer<>& resumer) {
  auto* pooled = dynamic_cast<Internal::Resumer<>*>(&resumer);
  if (pooled == nullptr) throw RoutineException("Only resumers from RoutineBase::GetResumer can be awaited");
  return pooled->Await();
}

namespace Internal {

void FailDisplacedWaiter(RoutineBase* displaced) {
  displaced->SetException(std::make_exception_ptr(
      RoutineException("A second task waited on a resumer that already had a waiter; the first waiter was dropped")));
}

}  // namespace Internal
}  // namespace Veltra::Tasks
