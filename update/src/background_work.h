#pragma once
// Work handed to a thread of its own (a file synced to disk, say), awaited by a task once per frame.
#include <chrono>
#include <future>

#include "tasks/ctask.h"
#include "tasks/routine_base.h"

namespace Veltra {

// Started and not finished yet.
template <class T>
bool IsBusy(const std::future<T>& work) {
  return work.valid() && work.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

// Finishes in the first frame in which `work` is no longer busy; `work` must outlive the wait.
template <class T>
Tasks::CTask<> WaitUntilReady(const std::future<T>& work) {
  Tasks::CTask<> ready = Tasks::RoutineBase::WaitUntil([&work] { return !IsBusy(work); });
  co_await ready;
}

}  // namespace Veltra
