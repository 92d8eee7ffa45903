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

RoutineBase* RoutineBase::MaterializedNextFrame() {
  // A next-frame wait used as a task: a leaf that the manager's next update finishes.
  RoutineBase* body = s_current;
  if (body == nullptr || body->m_manager == nullptr) return NextFrameOutsideBody().Routine();
  auto* leaf = Get<TaskRoutine<void>>(true);
  body->m_manager->AddNextFrameResumer(LightResumer(leaf));
  return leaf;
}

CTask<> RoutineBase::WaitForSeconds(float seconds) {
  const double end = Engine::Time::GameTime() + seconds;
  while (Engine::Time::GameTime() < end) {
    CTask<> frame = WaitForNextFrame();
    co_await frame;
  }
}

CTask<> RoutineBase::WaitForRealSeconds(float seconds) {
  const double end = Engine::Time::RealtimeSinceStartup() + seconds;
  while (Engine::Time::RealtimeSinceStartup() < end) {
    CTask<> frame = WaitForNextFrame();
    co_await frame;
  }
}

CTask<> RoutineBase::WaitUntil(std::function<bool()> condition) {
  while (!condition()) {
    CTask<> frame = WaitForNextFrame();
    co_await frame;
  }
}

CTask<> RoutineBase::WaitForCustomWait(std::shared_ptr<Engine::CustomWait> customWait) {
  while (customWait->KeepWaiting()) {
    CTask<> frame = WaitForNextFrame();
    co_await frame;
  }
}

CTask<> RoutineBase::WaitForResumer(IResumer<>* resumer) {
  CTask<> signal = RoutineExtensions::GetAwaiter(*resumer);
  co_await signal;
}

CTask<> RoutineBase::WaitForAsyncOperation(std::shared_ptr<Engine::AsyncOperation> asyncOperation) {
  if (asyncOperation->IsDone()) co_return;
  // A leaf that the completion event finishes. Never unsubscribed: the operation completes once,
  // and a completion after this wait was stopped finds another id in the node (node headers stay
  // readable), so nothing needs to outlive the wait.
  CTask<> completion(Get<TaskRoutine<void>>(true));
  RoutineBase* const leaf = completion.Routine();
  const uint64_t id = leaf->Id();
  asyncOperation->AddCompleted([leaf, id](Engine::AsyncOperation&) {
    if (leaf->Id() == id) leaf->Step();
  });
  co_await completion;
}

IResumer<>* RoutineBase::GetResumer() { return s_resumerPool.Get<Internal::Resumer<>>(); }

void RoutineBase::ReleaseResumer(IResumer<>* resumer) {
  resumer->Reset();
  s_resumerPool.Release(resumer);
}

// [SECTION] Combined waits.

void RoutineBase::FailEarlyMemberStop(RoutineBase* combined) {
  combined->OnException(
      std::make_exception_ptr(RoutineException("A task awaited by WaitForAll was stopped before it finished")));
}

void TaskRoutine<void>::StepAll() {
  uint32_t* const pending = Internal::PendingMembersOf(*this);
  if (pending != nullptr && *pending != 0 && --*pending != 0) return;
  Step();
}

template <class Range>
CTask<> RoutineBase::AllOf(const Range& routines) {
  auto* combined = Internal::NewCombined<void, Internal::CombinedNode<void>>(&Internal::kAllOps<void>);
  const CTask<> result(combined);
  if (AttachAll(combined, routines, combined->pendingMembers)) combined->StepAll();
  return result;
}

template <class Range>
CTask<> RoutineBase::AnyOf(const Range& routines) {
  auto* combined = Internal::NewCombined<void>(&Internal::kAnyOfUntypedOps);
  const CTask<> result(combined);
  if (AttachAny(combined, routines)) combined->Step();
  return result;
}

CTask<> RoutineBase::WaitForAll(std::span<RoutineBase* const> routines) { return AllOf(routines); }
CTask<> RoutineBase::WaitForAll(std::span<const CTask<>> routines) { return AllOf(routines); }
CTask<> RoutineBase::WaitForAny(std::span<RoutineBase* const> routines) { return AnyOf(routines); }
CTask<> RoutineBase::WaitForAny(std::span<const CTask<>> routines) { return AnyOf(routines); }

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
