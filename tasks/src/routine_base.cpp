#include "tasks/routine_base.h"

#include <string>
#include <utility>

#include "engine/core/log.h"
#include "tasks/ctask.h"
#include "tasks/internal/node_blocks.h"
#include "tasks/routine_manager.h"

namespace Veltra::Tasks {

// A small coroutine body's frame (about 96 bytes with g++ 12 at -O3) and this header share a
// 192-byte block; a larger header would put every such task in a 256-byte block.
static_assert(sizeof(RoutineBase) == 96, "the task node header grew");

namespace {

uint32_t g_nextPoolSlot = 1;

std::exception_ptr NoManagerError() {
  return std::make_exception_ptr(RoutineException("Routine is not associated with a manager!"));
}

}  // namespace

namespace Internal {

uint32_t NewPoolSlot() { return g_nextPoolSlot++; }

std::string FormatPoolReport(int32_t liveCount, std::size_t pooledCount) {
  return std::to_string(liveCount) + "/" + std::to_string(pooledCount);
}

void ThrowStale(const RoutineBase* routine) {
  if (routine == nullptr) throw RoutineException("An empty CTask cannot be awaited");
  throw RoutineException("The task behind this CTask went back to its pool and may be another task now");
}

void ThrowNotCreated() {
  throw RoutineException("Only a task made by Create() can be given a foreign body, once, and it needs a step function");
}

}  // namespace Internal

std::size_t RoutineBase::ChildRange::size() const noexcept {
  std::size_t count = 0;
  for (RoutineBase* child = m_first; child != nullptr; child = child->m_nextSibling) ++count;
  return count;
}

void RoutineBase::ThrowDead() { throw RoutineException("Routine is dead!"); }
void RoutineBase::ThrowNoManager() { std::rethrow_exception(NoManagerError()); }

// [SECTION] The tree.

void RoutineBase::ReleaseChildren() {
  // The list is taken whole first: whatever a released body's destructors attach starts a new one.
  RoutineBase* child = std::exchange(m_firstChild, nullptr);
  m_lastChild = nullptr;
  while (child != nullptr) {
    RoutineBase* const next = child->m_nextSibling;
    child->m_parent = nullptr;
    child->m_prevSibling = nullptr;
    child->m_nextSibling = nullptr;
    ReleaseDetached(child);
    child = next;
  }
}

void RoutineBase::ReleaseDetached(RoutineBase* child) {
  if (child->m_id != 0) [[unlikely]] {
    Release(child);
    return;
  }
  ReleaseDeadDetached(child);
}

void RoutineBase::ReleaseDeadDetached(RoutineBase* child) {
  // The common case is a task that finished at once or was stopped and holds nothing more.
  if ((child->m_firstChild != nullptr) | (child->m_waiter != nullptr) | (child->m_rootSlot >= 0) |
      (child->m_flags != 0)) [[unlikely]] {
    Release(child);
    return;
  }
  child->m_state = State::NotStarted;
  child->m_manager = nullptr;
  child->m_useId = 0;
  child->m_ops->release(*child);
}

void RoutineBase::StopLiveChildren() {
  for (RoutineBase* child = m_firstChild; child != nullptr;) {
    RoutineBase* const next = child->m_nextSibling;
    if (child->m_id != 0) child->Stop();
    child = next;
  }
}

void RoutineBase::SweepChildren() {
  // Dead children go back to their pools; live ones keep their order. The walk knows each
  // child's live predecessor, so taking a dead one out is two stores, not a general unlink.
  RoutineBase* live = nullptr;  // the last child kept so far
  for (RoutineBase* child = m_firstChild; child != nullptr;) {
    RoutineBase* const next = child->m_nextSibling;
    if (child->m_id != 0) {
      live = child;
      child = next;
      continue;
    }
    (live != nullptr ? live->m_nextSibling : m_firstChild) = next;
    (next != nullptr ? next->m_prevSibling : m_lastChild) = live;
    child->m_parent = nullptr;
    child->m_prevSibling = nullptr;
    child->m_nextSibling = nullptr;
    ReleaseDeadDetached(child);
    child = next;
  }
}

// [SECTION] Stepping.
//
// A finishing task continues its waiter as the very last thing it does. Called directly, a chain
// of N waiters finishing one after another would nest N steps on the machine stack (g++ does not
// turn that into a tail call below -O2 or under the sanitizers). Instead, a step that was itself
// started by the trampoline hands its waiter back through the tail slot, and the loop in
// RunContinuations() continues it. The loop runs inside the outermost step of the chain, before
// that call returns, so effects keep the order of direct calls.

void RoutineBase::AfterBody(Continuation* tail) {
  if ((m_attention & kReleasePending) != 0) {
    m_ops->release(*this);
    return;
  }
  if (m_id == 0) return;
  if (m_firstChild != nullptr) SweepChildren();
  if (m_state != State::Finished) return;
  if (FinishedAlone()) {
    m_id = 0;
    return;
  }
  Finish(tail);
}

void RoutineBase::FinishLeaf(Continuation* tail) {
  // A leaf has no body: whoever completes it from outside finishes it.
  if (m_firstChild != nullptr) ReleaseChildren();
  m_state = State::Finished;
  Finish(tail);
}

void RoutineBase::Finish(Continuation* tail) {
  const Continuation next{m_waiter, m_waiterId};
  m_waiter = nullptr;
  Stop();
  if (next.node == nullptr) return;
  if (tail != nullptr) {
    *tail = next;
    return;
  }
  RunContinuations(next);
}

[[gnu::noinline]] void RoutineBase::RunContinuations(Continuation next) {
  while (next.node != nullptr) {
    Continuation following;
    s_tailSlot = &following;
    if (next.node->m_id == next.id) next.node->ContinueFromMember();
    s_tailSlot = nullptr;
    next = following;
  }
}

void RoutineBase::ContinueFromMember() {
  if (m_ops->memberFinished != nullptr)
    m_ops->memberFinished(*this);
  else
    Step();
}

// [SECTION] Stopping and releasing.

void RoutineBase::AfterStop(bool wasAlive, const std::exception_ptr& exception) {
  RoutineBase* const waiter = std::exchange(m_waiter, nullptr);
  if (!wasAlive) return;
  // A WaitForAll member that stops without finishing would leave the wait hanging forever.
  if (waiter != nullptr && waiter->m_ops->watchesMembers && m_state != State::Finished && waiter->m_id == m_waiterId)
      [[unlikely]]
    FailEarlyMemberStop(waiter);
  if (m_rootSlot >= 0) m_manager->RootStopped(*this, exception);
}

void RoutineBase::Reset() noexcept {
  Stop();
  m_state = State::NotStarted;
  Unlink();
  if (m_rootSlot >= 0) m_manager->ForgetRoot(*this);
  m_manager = nullptr;
  m_useId = 0;
}

void RoutineBase::Release(RoutineBase* routine) {
  if (routine->m_useId == 0) return;  // already released
  routine->Reset();
  if ((routine->m_flags & kBodyRunning) != 0) {
    // Its own body stopped the tree: the frame is still on the stack. The step lets it go.
    routine->m_attention |= kAttention | kReleasePending;
    return;
  }
  routine->m_ops->release(*routine);
}

void RoutineBase::OnException(std::exception_ptr exception) {
  RoutineBase* root = this;
  while (root->m_parent != nullptr) root = root->m_parent;
  root->Stop(exception);
}

// [SECTION] Builder role.

void RoutineBase::AwaitOnCompleted(RoutineBase& awaited) {
  if (m_id == 0) return;
  if (awaited.m_id == 0 && awaited.m_state != State::Finished) [[unlikely]] {
    SetException(std::make_exception_ptr(
        RoutineException("Awaited a task that was stopped before it finished; it can never complete")));
    return;
  }
  awaited.OnCompleted(*this);
}

void RoutineBase::FailNoManager() { SetException(NoManagerError()); }

// [SECTION] Pools.

const Internal::UseCounts& RoutineBase::StateMachinePool() noexcept {
  Internal::NodeAccess::CountBodies();
  return s_bodies;
}

const Internal::UseCounts& RoutineBase::Pool() noexcept {
  Internal::NodeAccess::CountPooled();
  return s_nodes;
}

void RoutineBase::ClearPools() { s_resumerPool.Clear(); }

void RoutineBase::Report() {
  Engine::Log::Info("stateMachinePool = " + StateMachinePool().Report());
  Engine::Log::Info("pool = " + Pool().Report());
  Engine::Log::Info("resumerPool = " + s_resumerPool.Report());
}

}  // namespace Veltra::Tasks
