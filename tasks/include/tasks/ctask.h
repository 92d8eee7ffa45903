#pragma once
// [SECTION] TaskRoutine<T>: a task node with its result, in its builder, awaiter and task roles.
// [SECTION] CTask<T>: the value handle that task bodies return and await.
// [SECTION] Node kinds: leaves, foreign bodies, coroutine bodies.
// [SECTION] The coroutine machinery that maps a C++ coroutine onto the builder protocol.
//
// A function returning CTask<T> that contains co_await or co_return is a task body:
//   CTask<int> Answer() { CTask<> frame = RoutineBase::WaitForNextFrame(); co_await frame; co_return 42; }
// Calling it creates the task (a child of the running task) without running any of the body.
// `co_await task` starts it, continues at once if it finished, or else continues inside the call
// that finishes it. g++ 12 miscompiles some co_await shapes: co_await only named locals and bind
// every co_await result to a named local; never co_await inside ?:, initialiser lists, lambda
// captures or structured bindings.
#include <cassert>
#include <coroutine>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "tasks/foreign_body.h"
#include "tasks/internal/node_blocks.h"
#include "tasks/routine_base.h"

namespace Veltra::Tasks {

namespace Internal {

template <class T>
class TaskPromise;

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// The node internals that the node kinds below need.
struct NodeAccess {
  // A pooled block of the size class, or null.
  [[nodiscard]] static RoutineBase* TakePooled(uint32_t sizeClass) noexcept {
    RoutineBase* pooled = s_freeBlocks[sizeClass];
    if (pooled == nullptr) [[unlikely]]
      return nullptr;
    s_freeBlocks[sizeClass] = pooled->m_nextSibling;
    pooled->m_nextSibling = nullptr;
    NodeBlocks::UnpoisonBlock(pooled, sizeClass);
    return pooled;
  }
  // Gives a released node's block back to its free list (linked through m_nextSibling).
  static void GiveBack(RoutineBase& node) noexcept {
    const uint32_t sizeClass = node.m_blockClass;
    node.m_nextSibling = s_freeBlocks[sizeClass];
    s_freeBlocks[sizeClass] = &node;
    NodeBlocks::PoisonBehindHeader(&node, sizeof(RoutineBase), sizeClass);
  }
  // Counted when asked (reports and tests), not on every release.
  [[nodiscard]] static std::size_t PooledBlocks() noexcept {
    std::size_t count = 0;
    for (RoutineBase* block : s_freeBlocks)
      for (; block != nullptr; block = block->m_nextSibling) ++count;
    return count;
  }
  // Live nodes are every block ever carved but the pooled ones: nothing counts on the hot paths.
  static void CountPooled() noexcept {
    RoutineBase::s_nodes.pooled = PooledBlocks();
    RoutineBase::s_nodes.live = static_cast<int32_t>(s_carvedBlocks - RoutineBase::s_nodes.pooled);
  }
  static inline std::size_t s_carvedBlocks = 0;
  static inline RoutineBase* s_freeBlocks[NodeBlocks::kClassCount] = {};
  // The running task that a new task becomes a child of; throws "Routine is dead!" if it is dead.
  [[nodiscard]] static RoutineBase* Creator() {
    RoutineBase* creator = RoutineBase::s_current;
    if (creator != nullptr && creator->m_id == 0) [[unlikely]]
      RoutineBase::ThrowDead();
    return creator;
  }
  static void Setup(RoutineBase& node, bool yield, RoutineBase* creator) noexcept { node.Setup(yield, creator); }
  static void SetBlockClass(RoutineBase& node, uint32_t sizeClass) noexcept {
    node.m_blockClass = static_cast<uint8_t>(sizeClass);
  }
  static void SetOps(RoutineBase& node, const NodeOps* ops) noexcept { node.m_ops = ops; }
  [[nodiscard]] static const NodeOps* OpsOf(const RoutineBase& node) noexcept { return node.m_ops; }
  // Nodes without a body (leaves, combined waits, foreign tasks not given their body yet) are
  // counted; live bodies are the other live nodes, worked out when reported.
  static void CountBodiless(int32_t delta) noexcept { s_bodilessNodes += delta; }
  static void CountBodies() noexcept {
    CountPooled();
    RoutineBase::s_bodies.live = RoutineBase::s_nodes.live - s_bodilessNodes;
  }
  static inline int32_t s_bodilessNodes = 0;
  template <class Node>
  static void DestroyResult(Node& node) noexcept {
    node.DestroyResult();
  }
  template <class Node>
  static void ConstructBehindHeader(Node& node) noexcept {
    node.ConstructBehindHeader();
  }
};

template <class Node>
[[gnu::noinline]] Node* FreshNode(const NodeOps* ops, uint32_t sizeClass) {
  Node* node = ::new (NodeBlocks::Fresh(sizeClass)) Node(ops);
  ++NodeAccess::s_carvedBlocks;
  NodeAccess::SetBlockClass(*node, sizeClass);
  return node;
}

// A node of type `Node` at the start of a block of `blockSize` bytes. The header is constructed
// once, in a fresh block, and lives as long as the block: releasing a node leaves it in its
// constructed state (no id, parent, children, waiter, manager or root slot), so a reused block
// only takes the new kind's ops and constructs what lies behind the header.
template <class Node>
Node* NewNode(const NodeOps* ops, std::size_t blockSize = sizeof(Node)) {
  const uint32_t sizeClass = NodeBlocks::ClassOf(blockSize);
  if (ops->stepBody == nullptr) NodeAccess::CountBodiless(1);  // ops is a constant where this is inlined
  RoutineBase* pooled = NodeAccess::TakePooled(sizeClass);
  if (pooled == nullptr) [[unlikely]]
    return FreshNode<Node>(ops, sizeClass);
  auto* node = static_cast<Node*>(pooled);
  NodeAccess::SetOps(*node, ops);
  NodeAccess::ConstructBehindHeader(*node);
  return node;
}

template <class T>
void ReleaseLeaf(RoutineBase& node) noexcept {
  NodeAccess::CountBodiless(-1);
  NodeAccess::DestroyResult(static_cast<TaskRoutine<T>&>(node));
  NodeAccess::GiveBack(node);
}
template <class T>
inline constexpr NodeOps kLeafOps{nullptr, &ReleaseLeaf<T>, nullptr, false, 0};

template <class T>
class ForeignNode;
template <class T>
void StepForeign(RoutineBase& node) noexcept;
template <class T>
void ReleaseForeign(RoutineBase& node) noexcept;
template <class T>
inline constexpr NodeOps kForeignOps{&StepForeign<T>, &ReleaseForeign<T>, nullptr, false, 0};
// A task made by Create() that has not been given its body yet: a leaf until then.
template <class T>
inline constexpr NodeOps kForeignLeafOps{nullptr, &ReleaseForeign<T>, nullptr, false, 0};

[[noreturn]] void ThrowStale(const RoutineBase* routine);
[[noreturn]] void ThrowNotCreated();
inline void ThrowIfStale(const RoutineBase* routine, uint64_t useId) {
  if (routine == nullptr || routine->UseId() != useId) [[unlikely]]
    ThrowStale(routine);
}

}  // namespace Internal

// [SECTION] TaskRoutine<T>.

template <class T>
class TaskRoutine : public RoutineBase {
 public:
  using ResultType = T;
  // Only node kinds construct nodes (ctask.h, waits.h).
  explicit TaskRoutine(const Internal::NodeOps* ops) noexcept : RoutineBase(ops), m_result() {}

  // Builder: a task without a body yet, a child of the running task; Start(body) gives it one.
  [[nodiscard]] static TaskRoutine* Create();
  // Builder: stores the foreign body of a task made by Create(); nothing of it runs yet.
  void Start(ForeignBody body);
  using RoutineBase::Start;

  // Stores the result and marks the task finished; a dead task keeps its state.
  void SetResult(T value) {
    if (IsDead()) return;
    m_result = std::move(value);
    MarkFinished();
  }
  [[nodiscard]] TaskRoutine* Task() noexcept { return this; }
  TaskRoutine* GetAwaiter() {
    Start();
    return this;
  }
  [[nodiscard]] const T& GetResult() const noexcept { return m_result; }

  // Continuation of a combined WaitForAll: one member finished; once every member has, collect
  // their results in member order and finish.
  void StepAll()
    requires Internal::IsVector<T>::value;
  // Continuation of a combined WaitForAny: take the first finished member's result and finish.
  void StepAny();

 protected:
  // The result lives from the node's construction to its release; the header outlives both.
  ~TaskRoutine() {}  // NOLINT: the result is destroyed by DestroyResult, the header never
  // What a reused block constructs (NewNode): the result; the header is already there.
  void ConstructBehindHeader() noexcept { std::construct_at(&m_result); }

 private:
  friend struct Internal::NodeAccess;
  void DestroyResult() noexcept { std::destroy_at(&m_result); }

  union {
    T m_result;
  };
};

template <>
class TaskRoutine<void> : public RoutineBase {
 public:
  using ResultType = void;
  explicit TaskRoutine(const Internal::NodeOps* ops) noexcept : RoutineBase(ops) {}

  [[nodiscard]] static TaskRoutine* Create();
  void Start(ForeignBody body);
  using RoutineBase::Start;

  void SetResult() noexcept { MarkFinished(); }
  [[nodiscard]] TaskRoutine* Task() noexcept { return this; }
  TaskRoutine* GetAwaiter() {
    Start();
    return this;
  }
  void GetResult() const noexcept {}
  // Continuation of a combined WaitForAll: one member finished; once every member has, finish.
  void StepAll();

 protected:
  ~TaskRoutine() = default;
  void ConstructBehindHeader() noexcept {}

 private:
  friend struct Internal::NodeAccess;
  void DestroyResult() noexcept {}
};

template <class T>
T* RoutineBase::Get(bool yield) {
  RoutineBase* creator = Internal::NodeAccess::Creator();
  T* routine = Internal::NewNode<T>(&Internal::kLeafOps<typename T::ResultType>);
  routine->Setup(yield, creator);
  return routine;
}

// [SECTION] CTask<T>.

template <class T>
class [[nodiscard]] CTask {
 public:
  using promise_type = Internal::TaskPromise<T>;

  CTask() = default;
  explicit CTask(TaskRoutine<T>* routine) noexcept : m_routine(routine), m_useId(routine->UseId()) {}

  TaskRoutine<T>* operator->() const { return Routine(); }
  // The task node. A next-frame wait (RoutineBase::WaitForNextFrame) is no node while it is only
  // awaited; used as a task (a member of WaitForAll, started, asked its state) it becomes one here.
  TaskRoutine<T>* Routine() const {
    if (IsNextFrameWait()) [[unlikely]]
      Materialize();
    return m_routine;
  }
  // False once the task object went back to its pool (it may now be another task).
  [[nodiscard]] bool IsValid() const noexcept {
    return IsNextFrameWait() || (m_routine != nullptr && m_routine->UseId() == m_useId);
  }

  // Awaiter role, used by co_await: GetAwaiter (which starts the task), IsCompleted,
  // AwaitOnCompleted, GetResult.
  bool await_ready() const {
    if (m_routine == nullptr) [[unlikely]] {
      if (IsNextFrameWait()) return false;
      Internal::ThrowStale(m_routine);
    }
    if (m_routine->UseId() != m_useId) [[unlikely]]
      Internal::ThrowStale(m_routine);
    return m_routine->GetAwaiter()->IsCompleted();
  }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> waiting) const {
    if (IsNextFrameWait())
      waiting.promise().AwaitNextFrame();
    else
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
  friend class RoutineBase;
  static constexpr uint64_t kNextFrameWait = ~uint64_t{0};
  static CTask NextFrameWait() noexcept
    requires std::is_void_v<T>
  {
    CTask wait;
    wait.m_useId = kNextFrameWait;
    return wait;
  }
  [[nodiscard]] bool IsNextFrameWait() const noexcept {
    if constexpr (std::is_void_v<T>)
      return m_routine == nullptr && m_useId == kNextFrameWait;
    else
      return false;
  }
  void Materialize() const {
    if constexpr (std::is_void_v<T>) {
      m_routine = static_cast<TaskRoutine<void>*>(RoutineBase::MaterializedNextFrame());
      m_useId = m_routine->UseId();
    }
  }

  // Mutable only so that a next-frame wait can become a node when first used as one.
  mutable TaskRoutine<T>* m_routine = nullptr;
  mutable uint64_t m_useId = 0;
};

namespace Internal {

// [SECTION] Foreign bodies.

template <class T>
class ForeignNode final : public TaskRoutine<T> {
 public:
  using TaskRoutine<T>::TaskRoutine;
  void ConstructBehindHeader() noexcept {
    TaskRoutine<T>::ConstructBehindHeader();
    body = ForeignBody{};
  }
  ForeignBody body;
};

template <class T>
void StepForeign(RoutineBase& node) noexcept {
  const ForeignBody& body = static_cast<ForeignNode<T>&>(node).body;
  body.step(body.context);
}

template <class T>
void ReleaseForeign(RoutineBase& node) noexcept {
  auto& foreign = static_cast<ForeignNode<T>&>(node);
  const ForeignBody body = std::exchange(foreign.body, ForeignBody{});
  if (body.step == nullptr) NodeAccess::CountBodiless(-1);
  if (body.release != nullptr) body.release(body.context);
  NodeAccess::DestroyResult(static_cast<TaskRoutine<T>&>(foreign));
  NodeAccess::GiveBack(node);
}

template <class T>
TaskRoutine<T>* CreateForeign() {
  RoutineBase* creator = NodeAccess::Creator();
  auto* node = NewNode<ForeignNode<T>>(&kForeignLeafOps<T>);
  NodeAccess::Setup(*node, false, creator);
  return node;
}

template <class T>
void StartForeign(TaskRoutine<T>& task, ForeignBody body) {
  if (NodeAccess::OpsOf(task) != &kForeignLeafOps<T> || body.step == nullptr) ThrowNotCreated();
  static_cast<ForeignNode<T>&>(task).body = body;
  NodeAccess::SetOps(task, &kForeignOps<T>);
  NodeAccess::CountBodiless(-1);
}

// [SECTION] Coroutine bodies: the node sits in front of the coroutine frame, in one block.

template <class T>
inline constexpr std::size_t kFrameOffset = (sizeof(TaskRoutine<T>) + 15) & ~std::size_t{15};

template <class T>
void* FrameOf(RoutineBase& node) noexcept {
  return reinterpret_cast<char*>(&node) + kFrameOffset<T>;
}
template <class T>
TaskRoutine<T>* NodeOfFrame(void* frame) noexcept {
  return std::launder(reinterpret_cast<TaskRoutine<T>*>(static_cast<char*>(frame) - kFrameOffset<T>));
}
template <class T>
void StepCoroutine(RoutineBase& node) noexcept {
  std::coroutine_handle<>::from_address(FrameOf<T>(node)).resume();
}
template <class T>
void DestroyCoroutine(RoutineBase& node) noexcept {
  std::coroutine_handle<>::from_address(FrameOf<T>(node)).destroy();  // its operator delete frees the node
}
template <class T>
inline constexpr NodeOps kCoroutineOps{&StepCoroutine<T>, &DestroyCoroutine<T>, nullptr, false, kFrameOffset<T>};

template <class T>
class TaskPromise;

// The promise holds nothing: its node sits at a fixed distance in front of the frame that holds
// the promise, so the node is found by address arithmetic, and the frame is a pointer smaller.
template <class T>
class PromiseBase {
 public:
  std::suspend_always initial_suspend() const noexcept { return {}; }
  std::suspend_always final_suspend() const noexcept { return {}; }
  void unhandled_exception() {
    TaskRoutine<T>& node = Node();
    if (!node.IsDead()) node.SetException(std::current_exception());
  }

  // Only tasks can be awaited inside a task body: a foreign awaiter would resume the body behind
  // the task system's back.
  template <class U>
  CTask<U> await_transform(CTask<U> task) const noexcept {
    return task;
  }

  void AwaitOnCompleted(RoutineBase& awaited) { Node().AwaitOnCompleted(awaited); }
  void AwaitNextFrame() { Node().AwaitNextFrame(); }

  static void* operator new(std::size_t frameSize) {
    auto* node = NewNode<TaskRoutine<T>>(&kCoroutineOps<T>, kFrameOffset<T> + frameSize);
    return FrameOf<T>(*node);
  }
  static void operator delete(void* frame, std::size_t /*frameSize*/) noexcept {
    TaskRoutine<T>* node = NodeOfFrame<T>(frame);
    NodeAccess::DestroyResult(*node);
    NodeAccess::GiveBack(*node);
  }

  CTask<T> get_return_object() {
    TaskRoutine<T>& node = Node();
    assert(NodeAccess::OpsOf(node) == &kCoroutineOps<T>);
    NodeAccess::Setup(node, false, NodeAccess::Creator());
    return CTask<T>(&node);
  }

 protected:
  // The frame starts where operator new put it, right behind the node.
  TaskRoutine<T>& Node() noexcept {
    return *NodeOfFrame<T>(
        std::coroutine_handle<TaskPromise<T>>::from_promise(static_cast<TaskPromise<T>&>(*this)).address());
  }
};

template <class T>
class TaskPromise final : public PromiseBase<T> {
 public:
  template <class U>
  void return_value(U&& value) {
    this->Node().SetResult(T(std::forward<U>(value)));
  }
};

template <>
class TaskPromise<void> final : public PromiseBase<void> {
 public:
  void return_void() noexcept { Node().SetResult(); }
};

}  // namespace Internal

template <class T>
TaskRoutine<T>* TaskRoutine<T>::Create() {
  return Internal::CreateForeign<T>();
}
inline TaskRoutine<void>* TaskRoutine<void>::Create() { return Internal::CreateForeign<void>(); }
template <class T>
void TaskRoutine<T>::Start(ForeignBody body) {
  Internal::StartForeign<T>(*this, body);
}
inline void TaskRoutine<void>::Start(ForeignBody body) { Internal::StartForeign<void>(*this, body); }

}  // namespace Veltra::Tasks

// The manager completes what the promises above call inline (RoutineBase::AwaitNextFrame).
#include "tasks/routine_manager.h"  // IWYU pragma: export
