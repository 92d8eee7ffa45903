#pragma once
// [SECTION] RoutineBase: the task node every CTask<T> is built on.
// [SECTION] The node's children, its body and its continuation.
// [SECTION] Statics: ids, the stepping link, pools, the wait factories.
//
// Tasks are cold, single-threaded and cooperative. A body runs in steps, synchronously, inside the
// call that starts or resumes it. Tasks created while a body runs become its children; an
// exception anywhere stops the whole tree and reaches the root's stop handler. A 64-bit id, new at
// every use, lets handles and waits notice that the task they point to has died or been reused. A
// stopped task has id 0.
//
// A node carries all of a task's bookkeeping: id, state, manager, parent, an intrusive list of its
// children, the waiter to continue when it finishes (node and id) and its body. A body is anything
// with a step function: a C++ coroutine (the node sits in front of its frame) or a foreign state
// machine stepped through a function pointer (foreign_body.h). To the tree, the manager and the
// waits both are the same node. Nodes live in recycled blocks (internal/node_blocks.h) whose
// headers are never freed, so a stale handle always reads a valid id.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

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
class RoutineBase;

namespace Internal {
struct NodeAccess;
}

// Marker base of every resumer, so that one typed pool holds every kind (resumer.h).
class IResumerBase : public Internal::Pooled {};

// What the task system throws for misuse ("Routine is dead!", ...).
class RoutineException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using StopHandler = std::function<void(std::exception_ptr)>;

namespace Internal {

// What a node's kind does, one static table per kind: coroutine bodies of T, foreign bodies of T,
// leaves, combined waits.
struct NodeOps {
  void (*stepBody)(RoutineBase& node) noexcept;  // runs the body on; null for a leaf (finished from outside)
  void (*release)(RoutineBase& node) noexcept;   // ends the body and gives the node's block back
  void (*memberFinished)(RoutineBase& node);     // what a finishing task it waits on calls; null: Step()
  bool watchesMembers;                           // a member stopped before it finished fails it (WaitForAll)
  // Where a C++ coroutine body's frame starts behind the node, so that a step resumes it without
  // going through stepBody; 0 for every other kind.
  uint32_t frameOffset;
};

// Live and pooled counts in the "live/pooled" form of the pool reports.
class UseCounts {
 public:
  [[nodiscard]] int32_t LiveCount() const noexcept { return live; }
  [[nodiscard]] std::size_t PooledCount() const noexcept { return pooled; }
  [[nodiscard]] std::string Report() const { return FormatPoolReport(live, pooled); }

 private:
  friend struct NodeAccess;
  int32_t live = 0;
  std::size_t pooled = 0;
};

}  // namespace Internal

class RoutineBase {
 public:
  enum class State : int32_t { NotStarted = 0, Running = 1, Finished = 2 };

  // The children of a node in the order they were attached.
  class ChildRange {
   public:
    class iterator {
     public:
      using value_type = RoutineBase*;
      using difference_type = std::ptrdiff_t;
      iterator() = default;
      explicit iterator(RoutineBase* node) : m_node(node) {}
      RoutineBase* operator*() const { return m_node; }
      iterator& operator++() {
        m_node = m_node->m_nextSibling;
        return *this;
      }
      iterator operator++(int) {
        iterator before = *this;
        ++*this;
        return before;
      }
      bool operator==(const iterator&) const = default;

     private:
      RoutineBase* m_node = nullptr;
    };
    explicit ChildRange(RoutineBase* first) : m_first(first) {}
    [[nodiscard]] iterator begin() const { return iterator(m_first); }
    [[nodiscard]] iterator end() const { return iterator(); }
    [[nodiscard]] bool empty() const noexcept { return m_first == nullptr; }
    [[nodiscard]] std::size_t size() const noexcept;  // walks the list

   private:
    RoutineBase* m_first;
  };

  RoutineBase(const RoutineBase&) = delete;
  RoutineBase& operator=(const RoutineBase&) = delete;

  [[nodiscard]] uint64_t Id() const noexcept { return m_id; }
  [[nodiscard]] bool IsDead() const noexcept { return m_id == 0; }
  [[nodiscard]] bool IsCompleted() const noexcept { return m_state == State::Finished; }
  [[nodiscard]] State GetState() const noexcept { return m_state; }
  // The id this node was set up with, kept after it stops and cleared when it goes back to its
  // pool: a CTask<T> handle compares it to tell "finished but still readable" from "reused".
  [[nodiscard]] uint64_t UseId() const noexcept { return m_useId; }
  [[nodiscard]] RoutineManager* Manager() const noexcept { return m_manager; }
  [[nodiscard]] RoutineBase* Parent() const noexcept { return m_parent; }
  [[nodiscard]] ChildRange Children() const noexcept { return ChildRange(m_firstChild); }
  // False for a leaf, a task that something outside finishes (a resumer, a combined wait).
  [[nodiscard]] bool HasBody() const noexcept { return m_ops->stepBody != nullptr; }

  // Starts the task if it has not started.
  void Start() {
    if (m_manager == nullptr) [[unlikely]]
      ThrowNoManager();
    // No trampoline hands a tail to a start: only continuing a waiter does (see Step).
    if (m_state == State::NotStarted) StepWith(nullptr);
  }
  // Runs one step; also what children and waits call to continue this task. Inline: it is the
  // path of every resume; everything but running the body is out of line.
  void Step() {
    Continuation* const tail = s_tailSlot;
    s_tailSlot = nullptr;
    StepWith(tail);
  }
  void Stop() { Stop(s_noException); }

  // The single continuation: `waiter` is stepped once when this task finishes (replacing any
  // earlier one), unless it died or was reused meanwhile.
  void OnCompleted(RoutineBase& waiter) noexcept {
    m_waiter = &waiter;
    m_waiterId = waiter.m_id;
  }
  void Trace(int32_t /*frame*/) {}

  // [SECTION] Builder role: what a running body calls (a coroutine through its promise, a
  // foreign body directly, see foreign_body.h).
  void SetException(std::exception_ptr exception) { OnException(exception); }
  // This running body waits on `awaited`: its completion steps this task. A task that died during
  // this step registers nothing. A task stopped before it finished can never complete, so waiting
  // on one fails this task's tree instead of leaving it to hang.
  void AwaitOnCompleted(RoutineBase& awaited);
  // This running body waits for the next frame: the manager's next update steps it again.
  void AwaitNextFrame();

  // [SECTION] Statics.
  static inline bool TracingEnabled = false;
  template <class T>
  static T* Get(bool yield);
  // Stops the task and gives it back to its pool. A node released while its own body runs keeps
  // its block until that step ends.
  static void Release(RoutineBase* routine);
  // Empties the resumer pool. Task node blocks stay: their headers answer stale handles.
  static void ClearPools();
  static void Report();
  // Live bodies (coroutine frames and foreign bodies) / 0: a body lives in its node's block.
  [[nodiscard]] static const Internal::UseCounts& StateMachinePool() noexcept;
  // Live task nodes / pooled node blocks.
  [[nodiscard]] static const Internal::UseCounts& Pool() noexcept;
  [[nodiscard]] static Internal::TypedPool<IResumerBase>& ResumerPool() noexcept { return s_resumerPool; }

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

  // The innermost running task, or null outside every body.
  [[nodiscard]] static RoutineBase* Current() noexcept { return s_current; }

 protected:
  friend class RoutineManager;
  friend struct Internal::NodeAccess;
  template <class>
  friend class CTask;

  explicit RoutineBase(const Internal::NodeOps* ops) noexcept : m_ops(ops) {}
  ~RoutineBase() = default;

  // Marks the task dead, releases its children, drops its continuation and tells its manager if it
  // is a root (which calls the root's stop handler once). Stopping a dead task again does nothing
  // more: its children, waiter and handler are gone.
  void Stop(const std::exception_ptr& exception) {
    const bool wasAlive = m_id != 0;
    m_id = 0;
    m_attention |= kAttention;
    if (m_firstChild != nullptr) ReleaseChildren();
    if ((m_waiter != nullptr) | (m_rootSlot >= 0)) [[unlikely]]
      AfterStop(wasAlive, exception);
  }
  void OnException(std::exception_ptr exception);
  void SetParent(RoutineBase* newParent) noexcept {
    if (newParent == m_parent) return;
    Unlink();
    if (newParent == nullptr) {
      m_manager = nullptr;
      return;
    }
    m_parent = newParent;
    m_manager = newParent->m_manager;
    m_prevSibling = newParent->m_lastChild;
    (m_prevSibling != nullptr ? m_prevSibling->m_nextSibling : newParent->m_firstChild) = this;
    newParent->m_lastChild = this;
    newParent->m_attention |= kAttention;
  }
  void Unlink() noexcept {
    if (m_parent == nullptr) return;
    (m_prevSibling != nullptr ? m_prevSibling->m_nextSibling : m_parent->m_firstChild) = m_nextSibling;
    (m_nextSibling != nullptr ? m_nextSibling->m_prevSibling : m_parent->m_lastChild) = m_prevSibling;
    m_prevSibling = nullptr;
    m_nextSibling = nullptr;
    m_parent = nullptr;
  }
  void MarkFinished() noexcept {
    if (m_id == 0) return;
    m_state = State::Finished;
    m_attention |= kAttention;
  }

  // Shared by the combined waits (waits.h). Each returns true when the combined task must be
  // finished at once: every member finished (all) or one did (any) while it was being started.
  template <class Range>
  static bool AttachAll(RoutineBase* combined, const Range& routines, uint32_t& pendingMembers);
  template <class Range>
  static bool AttachAny(RoutineBase* combined, const Range& routines);
  template <class Range>
  static CTask<> AllOf(const Range& routines);
  template <class Range>
  static CTask<> AnyOf(const Range& routines);
  static void FailEarlyMemberStop(RoutineBase* combined);
  static RoutineBase* MaterializedNextFrame();

  // Node internals, for the node kinds (ctask.h, waits.h). Hot fields first: one cache line
  // serves a next-frame resume. The header is kept to 96 bytes because a coroutine frame follows
  // it in the same block: a small body's node and frame then fit a 192-byte block, and a frame
  // of a million waiting tasks streams that much less memory.
  uint64_t m_id = 0;
  uint64_t m_useId = 0;
  State m_state : 8 = State::NotStarted;
  uint8_t m_flags = 0;  // kBodyRunning while its body runs
  // Bits set by whatever makes the end of a body step more than a return: kAttention (the task
  // stopped, finished or gained children), kReleasePending (it must be released).
  uint8_t m_attention = 0;
  uint8_t m_blockClass = 0;
  int32_t m_rootSlot = -1;  // index in its manager's roots, or -1
  const Internal::NodeOps* m_ops;
  RoutineBase* m_firstChild = nullptr;
  RoutineBase* m_waiter = nullptr;
  uint64_t m_waiterId = 0;
  RoutineManager* m_manager = nullptr;
  RoutineBase* m_parent = nullptr;
  RoutineBase* m_lastChild = nullptr;
  RoutineBase* m_prevSibling = nullptr;
  RoutineBase* m_nextSibling = nullptr;  // while pooled: the next free block of its size

 private:
  // Where a finishing task leaves the waiter to continue when a trampoline runs it (routine_base.cpp).
  struct Continuation {
    RoutineBase* node = nullptr;
    uint64_t id = 0;
  };

  static constexpr uint8_t kBodyRunning = 1;
  static constexpr uint8_t kAttention = 1;
  static constexpr uint8_t kReleasePending = 2;

  [[noreturn]] static void ThrowDead();
  [[noreturn]] static void ThrowNoManager();
  void FailNoManager();
  static CTask<> NextFrameOutsideBody();
  // On a node just constructed: no parent yet, no siblings.
  void Setup(bool yield, RoutineBase* creator) noexcept {
    const uint64_t id = s_nextId++;
    m_id = id;
    m_useId = id;
    m_state = yield ? State::Running : State::NotStarted;
    if (creator == nullptr) return;
    m_parent = creator;
    m_manager = creator->m_manager;
    RoutineBase* const last = creator->m_lastChild;
    m_prevSibling = last;
    (last != nullptr ? last->m_nextSibling : creator->m_firstChild) = this;
    creator->m_lastChild = this;
    creator->m_attention |= kAttention;
  }
  void Reset() noexcept;
  void AfterStop(bool wasAlive, const std::exception_ptr& exception);
  void ReleaseChildren();
  static void ReleaseDetached(RoutineBase* child);
  static void ReleaseDeadDetached(RoutineBase* child);
  void StopLiveChildren();
  void SweepChildren();
  void AfterBody(Continuation* tail);
  void FinishLeaf(Continuation* tail);
  void Finish(Continuation* tail);
  void ContinueFromMember();
  static void RunContinuations(Continuation next);
  // One step; `tail` is where a trampoline takes this task's waiter (see routine_base.cpp), null
  // when nothing runs one.
  void StepWith(Continuation* tail) {
    if (m_id == 0) return;
    if (m_flags != 0) [[unlikely]]
      return;  // a body is never resumed from inside its own step
    // A live task that is not running is NotStarted or Running, or a finished leaf that finishes again.
    m_state = State::Running;
    const Internal::NodeOps* const ops = m_ops;
    const uint32_t frameOffset = ops->frameOffset;  // a coroutine body is never a leaf
    if (frameOffset == 0 && ops->stepBody == nullptr) [[unlikely]] {
      FinishLeaf(tail);
      return;
    }
    // Whatever the body started and no longer waits for is cancelled before it goes on. Dead
    // children (the task that just finished among them) need nothing: the sweep releases them.
    m_attention = 0;
    if (m_firstChild != nullptr) [[unlikely]] {
      StopLiveChildren();
      m_attention = kAttention;  // they are swept after the body
    }

    // The stepping stack is a link through the running steps: each remembers the task that was
    // running when it began.
    RoutineBase* const outer = s_current;
    s_current = this;
    m_flags = kBodyRunning;
    // Bodies catch their own exceptions.
    if (frameOffset != 0)
      std::coroutine_handle<>::from_address(reinterpret_cast<char*>(this) + frameOffset).resume();
    else
      ops->stepBody(*this);
    m_flags = 0;
    s_current = outer;
    if (m_attention != 0) [[unlikely]] {
      // The usual end of a task that finished at once (an awaited child, a WaitForAll member):
      // nobody to tell and nothing to sweep, so stopping it is only clearing its id.
      if (FinishedAlone())
        m_id = 0;
      else
        AfterBody(tail);
    }
  }
  [[nodiscard]] bool FinishedAlone() const noexcept {
    return (m_state == State::Finished) & (m_firstChild == nullptr) & (m_waiter == nullptr) & (m_rootSlot < 0);
  }


  static inline uint64_t s_nextId = 1;
  static inline Continuation* s_tailSlot = nullptr;
  static inline const std::exception_ptr s_noException{};
  static inline RoutineBase* s_current = nullptr;
  static inline Internal::UseCounts s_nodes;
  static inline Internal::UseCounts s_bodies;
  static inline Internal::TypedPool<IResumerBase> s_resumerPool;
};

}  // namespace Veltra::Tasks
