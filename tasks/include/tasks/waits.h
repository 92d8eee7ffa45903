#pragma once
// [SECTION] The templated waits of RoutineBase: typed Continue, WaitForResumer, WaitForAll and
// WaitForAny with results, typed resumers. The untyped ones live in waits.cpp.
// [SECTION] Combined waits: a leaf node whose members are its children. WaitForAll counts the
// members that have not finished; WaitForAny finishes with the first.
#include <vector>

#include "tasks/resumer.h"
#include "tasks/routine_manager.h"

namespace Veltra::Tasks {

namespace Internal {

inline RoutineBase* RoutineOf(RoutineBase* routine) { return routine; }
template <class T>
RoutineBase* RoutineOf(const CTask<T>& task) {
  if (!task.IsValid()) ThrowStale(task.Routine());
  return task.Routine();
}

template <class T>
void AllMemberFinished(RoutineBase& combined) {
  static_cast<TaskRoutine<T>&>(combined).StepAll();
}
template <class T>
void AnyMemberFinished(RoutineBase& combined) {
  static_cast<TaskRoutine<T>&>(combined).StepAny();
}
template <class T>
inline constexpr NodeOps kAllOps{nullptr, &ReleaseLeaf<T>, &AllMemberFinished<T>, true, 0};
template <class T>
inline constexpr NodeOps kAnyOps{nullptr, &ReleaseLeaf<T>, &AnyMemberFinished<T>, false, 0};
inline constexpr NodeOps kAnyOfUntypedOps{nullptr, &ReleaseLeaf<void>, nullptr, false, 0};

// The combined task of a WaitForAll: a leaf that counts its members that have not finished.
template <class T>
class CombinedNode final : public TaskRoutine<T> {
 public:
  using TaskRoutine<T>::TaskRoutine;
  void ConstructBehindHeader() noexcept {
    TaskRoutine<T>::ConstructBehindHeader();
    pendingMembers = 0;
  }
  uint32_t pendingMembers = 0;  // +1 while attaching
};

// The members of a WaitForAll still to finish, or null for a task that is no WaitForAll.
template <class T>
uint32_t* PendingMembersOf(TaskRoutine<T>& node) noexcept {
  if (!NodeAccess::OpsOf(node)->watchesMembers) return nullptr;
  return &static_cast<CombinedNode<T>&>(node).pendingMembers;
}

// The combined task: a leaf child of the running task, `Running` from the start.
template <class T, class Node = TaskRoutine<T>>
Node* NewCombined(const NodeOps* ops) {
  RoutineBase* creator = NodeAccess::Creator();
  auto* combined = NewNode<Node>(ops);
  NodeAccess::Setup(*combined, true, creator);
  return combined;
}

}  // namespace Internal

// Inline: it is the hot path of every frame-driven body. The wait is no node: awaiting it puts
// the awaiting body itself on the manager's next-frame list.
inline CTask<> RoutineBase::WaitForNextFrame() {
  RoutineBase* body = s_current;
  if (body == nullptr || body->m_manager == nullptr) [[unlikely]]
    return NextFrameOutsideBody();
  if (body->m_id == 0) [[unlikely]]
    ThrowDead();
  return CTask<>::NextFrameWait();
}

template <class T>
CTask<T> RoutineBase::Continue(T result) {
  auto* finished = Get<TaskRoutine<T>>(false);
  finished->SetResult(std::move(result));
  return CTask<T>(finished);
}

template <class T>
CTask<T> RoutineBase::WaitForResumer(IResumer<T>* resumer) {
  CTask<T> signal = RoutineExtensions::GetAwaiter(*resumer);
  T value = co_await signal;
  co_return value;
}

template <class T>
IResumer<T>* RoutineBase::GetResumer() {
  return s_resumerPool.Get<Internal::Resumer<T>>();
}

template <class T>
void RoutineBase::ReleaseResumer(IResumer<T>* resumer) {
  resumer->Reset();
  s_resumerPool.Release(resumer);
}

template <class Range>
bool RoutineBase::AttachAll(RoutineBase* combined, const Range& routines, uint32_t& pendingMembers) {
  const uint64_t combinedId = combined->m_id;
  // Held while attaching, so that members finishing meanwhile cannot finish the wait early.
  pendingMembers = 1;
  for (const auto& entry : routines) {
    RoutineBase* member = Internal::RoutineOf(entry);
    member->SetParent(combined);
    if (member->IsDead() && !member->IsCompleted()) {
      FailEarlyMemberStop(combined);
      return false;
    }
    member->Start();
    if (combined->m_id != combinedId) return false;  // the tree was stopped meanwhile
    if (member->IsCompleted()) continue;
    if (member->IsDead()) {
      FailEarlyMemberStop(combined);
      return false;
    }
    if (member->m_waiter == combined && member->m_waiterId == combinedId) continue;  // listed twice
    member->OnCompleted(*combined);
    ++pendingMembers;
  }
  return --pendingMembers == 0;
}

template <class Range>
bool RoutineBase::AttachAny(RoutineBase* combined, const Range& routines) {
  const uint64_t combinedId = combined->m_id;
  bool found = false;
  for (const auto& entry : routines) {
    RoutineBase* member = Internal::RoutineOf(entry);
    member->SetParent(combined);
    if (found) continue;  // attached, so it is stopped with the rest, but never started
    member->Start();
    if (combined->m_id != combinedId) return false;
    if (member->IsCompleted())
      found = true;
    else
      member->OnCompleted(*combined);
  }
  return found || combined->m_firstChild == nullptr;
}

template <class T>
void TaskRoutine<T>::StepAll()
  requires Internal::IsVector<T>::value
{
  uint32_t* const pending = Internal::PendingMembersOf(*this);
  if (pending != nullptr && *pending != 0 && --*pending != 0) return;
  using Element = typename T::value_type;
  T results;
  results.reserve(Children().size());
  for (RoutineBase* child : Children()) results.push_back(static_cast<TaskRoutine<Element>*>(child)->GetResult());
  SetResult(std::move(results));
  Step();
}

template <class T>
void TaskRoutine<T>::StepAny() {
  for (RoutineBase* child : Children()) {
    if (child->IsCompleted()) {
      SetResult(static_cast<TaskRoutine<T>*>(child)->GetResult());
      break;
    }
  }
  Step();
}

template <class T>
CTask<std::vector<T>> RoutineBase::WaitForAll(std::span<const CTask<T>> routines) {
  auto* combined = Internal::NewCombined<std::vector<T>, Internal::CombinedNode<std::vector<T>>>(
      &Internal::kAllOps<std::vector<T>>);
  const CTask<std::vector<T>> result(combined);
  if (AttachAll(combined, routines, combined->pendingMembers)) combined->StepAll();
  return result;
}

template <class T>
CTask<T> RoutineBase::WaitForAny(std::span<const CTask<T>> routines) {
  auto* combined = Internal::NewCombined<T>(&Internal::kAnyOps<T>);
  const CTask<T> result(combined);
  if (AttachAny(combined, routines)) combined->StepAny();
  return result;
}

}  // namespace Veltra::Tasks
