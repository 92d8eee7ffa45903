// Steady-state waiting allocates nothing: after warm-up, task objects, body holders, coroutine
// frames and wait-list entries all come from pools. This binary counts every global allocation.
#include <array>
#include <cstdlib>
#include <new>

#include "task_test_support.h"

namespace {
bool g_counting = false;
long g_allocations = 0;

void* CountedAllocate(std::size_t size) {
  if (g_counting) ++g_allocations;
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (g_counting) ++g_allocations;
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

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
  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < frames; ++i) frame();
  g_counting = false;
  return g_allocations;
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
