#include "tasks/routine_base.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "tasks/ctask.h"

namespace Veltra::Tasks {
namespace {

// [SECTION] Continuation trampoline.
//
// A finishing task calls its waiter's Step() as the very last thing it does. Called directly, a
// chain of N waiters finishing one after another would nest N Step() calls on the machine stack
// (g++ does not turn that into a tail call below -O2 or under the sanitizers). Instead, a Step()
// that was itself started by the trampoline hands its continuation back through the tail slot,
// and the loop in RunContinuations() calls it. The loop runs inside the outermost Step() of the
// chain, before that call returns, so effects keep the order of direct calls.
Action* g_tailSlot = nullptr;

Action* TakeTailSlot() { return std::exchange(g_tailSlot, nullptr); }

void RunContinuations(Action next) {
  while (next) {
    Action following;
    g_tailSlot = next.EndsInStep() ? &following : nullptr;
    next();
    g_tailSlot = nullptr;
    next = following;
  }
}

void ContinueWith(Action next, Action* tail) {
  if (!next) return;
  if (tail != nullptr) {
    *tail = next;
    return;
  }
  RunContinuations(next);
}

uint32_t g_nextPoolSlot = 1;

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

}  // namespace Internal

void RoutineBase::IStateMachineRef::Release() { stateMachinePool.Release(this); }

// [SECTION] Life cycle.

void RoutineBase::LeaveParent() {
  // The child being moved is usually the newest one: search from the back.
  auto& siblings = parent->children;
  auto found = std::find(siblings.rbegin(), siblings.rend(), this);
  if (found != siblings.rend()) siblings.erase(std::next(found).base());
}

void RoutineBase::ThrowDead() { throw RoutineException("Routine is dead!"); }
void RoutineBase::ThrowNoManager() { throw RoutineException("Routine is not associated with a manager!"); }

void RoutineBase::Step() {
  Action* const tail = TakeTailSlot();
  if (id == 0) return;
  if (state == State::NotStarted) state = State::Running;
  if (stateMachine == nullptr)
    FinishLeaf(tail);
  else
    StepBody(tail);
}

void RoutineBase::FinishLeaf(Action* tail) {
  // A leaf has no body: whoever completes it from outside finishes it.
  ReleaseChildren();
  state = State::Finished;
  Finish(tail);
}

void RoutineBase::StepBody(Action* tail) {
  // Whatever the body started and no longer waits for is cancelled before it goes on. Dead
  // children (the wait that just ended among them) need nothing: their sweep resets them.
  for (std::size_t i = 0; i < children.size(); ++i)
    if (children[i]->id != 0) children[i]->Stop();

  const uint64_t steppedId = id;
  steppingStack.push_back(this);
  stateMachine->MoveNext();  // bodies catch their own exceptions
  steppingStack.pop_back();
  if (id != steppedId) return;  // stopped or released during the body step

  SweepChildren();
  if (state == State::Finished) Finish(tail);
}

void RoutineBase::Finish(Action* tail) {
  const Action next = onFinish;
  Stop();
  ContinueWith(next, tail);
}

void RoutineBase::SweepChildren() {
  // Dead children go back to their pools; live ones keep their order. The size is read on every
  // round because a released body's destructors may create tasks.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < children.size(); ++i) {
    RoutineBase* child = children[i];
    if (child->id == 0)
      Release(child);
    else
      children[kept++] = child;
  }
  children.resize(kept);
}

void RoutineBase::CallStopHandler(const std::exception_ptr& exception) {
  StopHandler handler = std::move(onStop);
  onStop = nullptr;
  handler(exception);
}

void RoutineBase::ReleaseChildren() {
  for (std::size_t i = 0; i < children.size(); ++i) Release(children[i]);
  children.clear();
}

void RoutineBase::Reset() {
  Stop();
  state = State::NotStarted;
  if (stateMachine != nullptr) {
    stateMachine->Release();
    stateMachine = nullptr;
  }
  manager = nullptr;
  parent = nullptr;
  useId = 0;
}

void RoutineBase::OnException(std::exception_ptr exception) {
  RoutineBase* root = this;
  while (root->parent != nullptr) root = root->parent;
  root->Stop(exception);
}

// [SECTION] Pools.

void RoutineBase::ClearPools() {
  stateMachinePool.Clear();
  pool.Clear();
  resumerPool.Clear();
}

void RoutineBase::Report() {
  Engine::Log::Info("stateMachinePool = " + stateMachinePool.Report());
  Engine::Log::Info("pool = " + pool.Report());
  Engine::Log::Info("resumerPool = " + resumerPool.Report());
}

// [SECTION] Coroutine bodies.

namespace Internal {

void CoroutineRef::MoveNext() noexcept {
  m_running = true;
  m_body.resume();
  m_running = false;
  if (m_releasePending) {
    m_releasePending = false;
    DestroyBody();
    IStateMachineRef::Release();
  }
}

void CoroutineRef::Release() {
  if (m_running) {  // its own body stopped the tree: the frame is still on the stack
    m_releasePending = true;
    return;
  }
  DestroyBody();
  IStateMachineRef::Release();
}

void CoroutineRef::DestroyBody() {
  if (m_body) std::exchange(m_body, nullptr).destroy();
}

void PromiseBase::Bind(RoutineBase* task, std::coroutine_handle<> body) {
  auto* holder = RoutineBase::StateMachinePool().Get<CoroutineRef>();
  holder->Bind(body);
  task->Start(holder);
  m_task = task;
  m_taskId = task->Id();
}

void PromiseBase::FailAwaitOnStopped() const {
  m_task->SetException(std::make_exception_ptr(
      RoutineException("Awaited a task that was stopped before it finished; it can never complete")));
}

}  // namespace Internal
}  // namespace Veltra::Tasks
