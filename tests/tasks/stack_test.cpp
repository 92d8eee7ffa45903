// Deep await chains and long-running bodies must not grow the machine stack: finishing tasks hand
// their continuations to a trampoline instead of calling them nested. Run in Debug and under the
// sanitizers, where the compiler turns no call into a jump.
#include <pthread.h>

#include <algorithm>
#include <cstdint>
#include <functional>

#include "task_test_support.h"

namespace Veltra::Tasks::Testing {
namespace {

[[gnu::noinline]] uintptr_t StackAddress() { return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)); }

struct StackSpan {
  uintptr_t lowest = UINTPTR_MAX;
  uintptr_t highest = 0;
  [[gnu::noinline]] void Sample() {
    const uintptr_t here = StackAddress();
    lowest = std::min(lowest, here);
    highest = std::max(highest, here);
  }
  uintptr_t Spread() const { return highest - lowest; }
};

// Growth per level is at least a few hundred bytes; this allows a few frames of noise only.
constexpr uintptr_t kConstantStack = 16 * 1024;

// Runs `work` on a thread with a large stack: building a deep chain nests by nature, since each
// awaited task runs to its first wait inside its awaiter's step.
void RunWithLargeStack(const std::function<void()>& work) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 1024ul * 1024 * 1024);
  pthread_t thread;
  auto entry = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, entry, const_cast<std::function<void()>*>(&work)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

CTask<> Chain(int depth, StackSpan* unwinding, int* resumed) {
  CTask<> awaited = depth == 0 ? RoutineBase::WaitForNextFrame() : Chain(depth - 1, unwinding, resumed);
  co_await awaited;
  unwinding->Sample();
  ++*resumed;
}

TEST_F(TaskTest, UnwindingATenThousandDeepChainUsesConstantStack) {
  constexpr int kDepth = 10000;
  StackSpan unwinding;
  int resumed = 0;
  RunWithLargeStack([&] {
    CTaskHandle handle = manager.Run(Chain(kDepth, &unwinding, &resumed));
    EXPECT_EQ(resumed, 0);
    Frame();  // the leaf's wait ends: every waiter resumes within this one call
    EXPECT_TRUE(handle.IsDead());
    manager.Update();
  });
  EXPECT_EQ(resumed, kDepth + 1);
  EXPECT_LT(unwinding.Spread(), kConstantStack);
  EXPECT_EQ(LiveTasks(), 0);
}

CTask<> Finished() { co_return; }

CTask<> ManySequentialAwaits(int count, StackSpan* span, int* done) {
  for (int i = 0; i < count; ++i) {
    CTask<> awaited = i % 1000 == 999 ? RoutineBase::WaitForNextFrame() : Finished();
    co_await awaited;
    span->Sample();
    ++*done;
  }
}

TEST_F(TaskTest, AMillionSequentialAwaitsRunInConstantStack) {
  constexpr int kAwaits = 1'000'000;
  StackSpan span;
  int done = 0;
  CTaskHandle handle = manager.Run(ManySequentialAwaits(kAwaits, &span, &done));
  while (!handle.IsDead()) Frame();
  EXPECT_EQ(done, kAwaits);
  EXPECT_LT(span.Spread(), kConstantStack);
}

}  // namespace
}  // namespace Veltra::Tasks::Testing
