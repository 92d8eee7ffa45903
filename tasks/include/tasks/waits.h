#pragma once
// [SECTION] The templated waits of RoutineBase: typed Continue, WaitForResumer, WaitForAll and
// WaitForAny with results, typed resumers. The untyped ones live in waits.cpp.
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
}  // namespace Internal

// Inline: it is the hot path of every frame-driven body.
inline CTask<> RoutineBase::WaitForNextFrame() {
  RoutineBase* body = Current();
  if (body == nullptr || body->manager == nullptr) [[unlikely]]
    return NextFrameOutsideBody();
  auto* leaf = Get<TaskRoutine<void>>(true);
  body->manager->AddNextFrameResumer(LightResumer(leaf));
  return CTask<>(leaf);
}

template <class T>
CTask<T> RoutineBase::Continue(T result) {
  auto* finished = Get<TaskRoutine<T>>(false);
  finished->SetResult(std::move(result));
  return CTask<T>(finished);
}

template <class T>
CTask<T> RoutineBase::WaitForResumer(IResumer<T>* resumer) {
  T value = co_await RoutineExtensions::GetAwaiter(*resumer);
  co_return value;
}

template <class T>
IResumer<T>* RoutineBase::GetResumer() {
  return resumerPool.Get<Internal::Resumer<T>>();
}

template <class T>
void RoutineBase::ReleaseResumer(IResumer<T>* resumer) {
  resumer->Reset();
  resumerPool.Release(resumer);
}

template <class Range>
bool RoutineBase::AttachAll(RoutineBase* combined, Action onMemberFinished, const Range& routines) {
  const uint64_t combinedId = combined->id;
  bool allFinished = true;
  for (const auto& entry : routines) {
    RoutineBase* member = Internal::RoutineOf(entry);
    member->SetParent(combined);
    WatchForEarlyStop(member, combined);
    if (combined->id != combinedId) return false;
    member->Start();
    if (combined->id != combinedId) return false;  // the tree was stopped meanwhile
    if (member->IsCompleted()) continue;
    member->OnCompleted(onMemberFinished);
    allFinished = false;
  }
  return allFinished;
}

template <class Range>
bool RoutineBase::AttachAny(RoutineBase* combined, Action onMemberFinished, const Range& routines) {
  const uint64_t combinedId = combined->id;
  bool found = false;
  for (const auto& entry : routines) {
    RoutineBase* member = Internal::RoutineOf(entry);
    member->SetParent(combined);
    if (found) continue;  // attached, so it is stopped with the rest, but never started
    member->Start();
    if (combined->id != combinedId) return false;
    if (member->IsCompleted())
      found = true;
    else
      member->OnCompleted(onMemberFinished);
  }
  return found || combined->children.empty();
}

template <class T>
CTask<std::vector<T>> RoutineBase::WaitForAll(std::span<const CTask<T>> routines) {
  using Combined = TaskRoutine<std::vector<T>>;
  auto* combined = Get<Combined>(true);
  const CTask<std::vector<T>> result(combined);
  if (AttachAll(combined, Action::Stepping<&Combined::StepAll>(combined), routines)) combined->StepAll();
  return result;
}

template <class T>
CTask<T> RoutineBase::WaitForAny(std::span<const CTask<T>> routines) {
  using Combined = TaskRoutine<T>;
  auto* combined = Get<Combined>(true);
  const CTask<T> result(combined);
  if (AttachAny(combined, Action::Stepping<&Combined::StepAny>(combined), routines)) combined->StepAny();
  return result;
}

}  // namespace Veltra::Tasks
