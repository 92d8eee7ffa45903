// Steady-state waiting allocates nothing: after warm-up, task objects, body holders, coroutine
// frames and wait-list entries all come from pools. This binary counts every global allocation.
#include <array>
#include <cstdlib>
#include <new>

#include "task_test_support.h"
#include "test_support/allocation_counter.h"

namespace Veltra::Tasks::Testing {
namespace {

CTask<> Finished() { co_return; }

CTask<> WaitEveryFrame() {
  for (;;) {
    CTask<> frame = RoutineBase::WaitForNextFrame();
    co_await frame;
    CTask<> awaited = Finished();
    co_await awaited;
  }
}

CTask<> WaitForAllEveryFrame() {
  for (;;) {
    std::array<CTask<>, 8> parts;
    for (CTask<>& part : parts) part = RoutineBase::WaitForNextFrame();
    CTask<> all = RoutineBase::WaitForAll(std::span<const CTask<>>(parts));
    co_await all;
  }
}

long AllocationsOver(int frames, const std::function<void()>& frame) {
  TestAllocations::count = 0;
  TestAllocations::counting = true;
  for (int i = 0; i < frames; ++i) frame();
  TestAllocations::counting = false;
  return TestAllocations::count;
}

TEST_F(TaskTest, SteadyStateWaitingAllocatesNothing) {
  for (int i = 0; i < 1000; ++i) manager.Run(WaitEveryFrame());
  for (int i = 0; i < 10; ++i) manager.Run(WaitForAllEveryFrame());
  for (int i = 0; i < 5; ++i) Frame();  // warm-up: pools and lists reach their working size
  EXPECT_EQ(AllocationsOver(200, [this] { Frame(); }), 0);
}

TEST_F(TaskTest, TheCounterSeesAllocations) {
  static int* volatile kept = nullptr;
  EXPECT_GT(AllocationsOver(1, [] { kept = new int(1); }), 0);
  delete kept;
}

}  // namespace
}  // namespace Veltra::Tasks::Testing
