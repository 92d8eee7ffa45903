// Task bodies that are not C++ coroutines: hand-written state machines stepped through the
// foreign-body protocol (foreign_body.h), awaiting coroutine tasks and awaited by them, stopped
// with their trees, failing into the root's stop handler.
#include <functional>
#include <stdexcept>

#include "task_test_support.h"

namespace Veltra::Tasks::Testing {
namespace {

CTask<int> ValueAfterFrames(int value, int frames) {
  for (int i = 0; i < frames; ++i) {
    CTask<> frame = RoutineBase::WaitForNextFrame();
    co_await frame;
  }
  co_return value;
}

CTask<> FramesThenThrow(int frames) {
  for (int i = 0; i < frames; ++i) {
    CTask<> frame = RoutineBase::WaitForNextFrame();
    co_await frame;
  }
  throw std::runtime_error("child failed");
}

// What a compiled `async` method is: a state number and a switch. It waits `frames` frames,
// then awaits the task `child` makes (if any), then finishes, or fails if `fail` is set.
struct Script {
  enum : int { kStart = 0, kFrames = 1, kChild = 2, kDone = -2 };

  int frames = 0;
  std::function<CTask<>()> child;
  bool fail = false;

  int state = kStart;
  TaskRoutine<void>* task = nullptr;
  CTask<> pending;
  int steps = 0;
  int releases = 0;
  std::vector<std::string> trace;

  CTask<> Create() {
    task = TaskRoutine<void>::Create();
    task->Start(ForeignBody{&Script::Step, &Script::Release, this});
    return CTask<>(task);
  }
  static void Step(void* context) noexcept { static_cast<Script*>(context)->MoveNext(); }
  static void Release(void* context) noexcept { ++static_cast<Script*>(context)->releases; }

  void MoveNext() {
    ++steps;
    switch (state) {
      case kStart:
        trace.push_back("start");
        state = kFrames;
        [[fallthrough]];
      case kFrames:
        if (frames > 0) {
          --frames;
          task->AwaitNextFrame();
          return;
        }
        state = kChild;
        if (child) {
          pending = child();
          TaskRoutine<void>* awaited = pending->GetAwaiter();
          if (!awaited->IsCompleted()) {
            task->AwaitOnCompleted(*awaited);
            return;
          }
        }
        [[fallthrough]];
      case kChild:
        trace.push_back("child done");
        state = kDone;
        if (fail) {
          task->SetException(std::make_exception_ptr(std::runtime_error("script failed")));
          return;
        }
        task->SetResult();
        return;
      default:
        trace.push_back("stepped after it ended");
    }
  }
};

// The typed variant: awaits a coroutine's value, then a frame, then returns ten times the value.
struct Times10 {
  int state = 0;
  TaskRoutine<int>* task = nullptr;
  CTask<int> pending;
  int value = 0;
  int releases = 0;

  CTask<int> Create() {
    task = TaskRoutine<int>::Create();
    task->Start(ForeignBody{[](void* self) noexcept { static_cast<Times10*>(self)->MoveNext(); },
                            [](void* self) noexcept { ++static_cast<Times10*>(self)->releases; }, this});
    return CTask<int>(task);
  }
  void MoveNext() {
    switch (state) {
      case 0: {
        pending = ValueAfterFrames(5, 2);  // a coroutine, created as this task's child
        TaskRoutine<int>* awaited = pending->GetAwaiter();
        state = 1;
        if (!awaited->IsCompleted()) {
          task->AwaitOnCompleted(*awaited);
          return;
        }
        [[fallthrough]];
      }
      case 1:
        value = pending->GetResult();
        state = 2;
        task->AwaitNextFrame();
        return;
      case 2:
        state = -2;
        task->SetResult(value * 10);
        return;
    }
  }
};

CTask<> AwaitTimes10(Times10* machine, int* got) {
  CTask<int> foreign = machine->Create();
  const int value = co_await foreign;
  *got = value;
}

TEST_F(TaskTest, CoroutinesAndForeignBodiesAwaitEachOther) {
  Times10 machine;
  int got = 0;
  const int bodiesAtStart = RoutineBase::StateMachinePool().LiveCount();
  CTaskHandle handle = manager.Run(AwaitTimes10(&machine, &got));
  EXPECT_EQ(machine.task->Parent()->Children().size(), 1u);  // the foreign task is a child like any other
  EXPECT_EQ(machine.task->Children().size(), 1u);            // and the coroutine it awaits is its child
  Frame();
  Frame();  // the coroutine returns 5 and resumes the foreign body in the same call
  EXPECT_EQ(machine.value, 5);
  EXPECT_EQ(got, 0);
  Frame();  // the foreign body's own next-frame wait ends: it finishes and resumes the coroutine
  EXPECT_EQ(got, 50);
  EXPECT_TRUE(handle.IsDead());
  manager.Update();
  EXPECT_EQ(machine.releases, 1);
  EXPECT_EQ(LiveTasks(), 0);
  EXPECT_EQ(RoutineBase::StateMachinePool().LiveCount(), bodiesAtStart);
}

TEST_F(TaskTest, AForeignRootWaitsFramesAndAChildThenFinishes) {
  Script script;
  script.frames = 2;
  script.child = [] {
    struct Body {
      static CTask<> Run() {
        CTask<int> value = ValueAfterFrames(1, 1);
        const int got = co_await value;
        (void)got;
      }
    };
    return Body::Run();
  };
  StopRecorder stops;
  CTaskHandle handle = manager.Run(script.Create(), stops.Handler());
  EXPECT_EQ(script.steps, 1);
  Frame();
  Frame();
  EXPECT_EQ(script.steps, 3);  // once per frame, then it starts the child
  EXPECT_FALSE(handle.IsDead());
  Frame();  // the child's frame ends: it finishes and steps the foreign root inside the same call
  EXPECT_EQ(script.trace, (std::vector<std::string>{"start", "child done"}));
  EXPECT_EQ(stops.messages, std::vector<std::string>{""});
  EXPECT_TRUE(handle.IsDead());
  EXPECT_EQ(script.releases, 1);  // it died inside the update, whose root sweep came after
  EXPECT_EQ(LiveTasks(), 0);
}

TEST_F(TaskTest, StoppingAForeignTaskStopsItsTreeAndReleasesItsBodyOnce) {
  int childFrames = 0;
  Script script;
  script.child = [&childFrames] {
    struct Body {
      static CTask<> Run(int* frames) {
        for (;;) {
          CTask<> frame = RoutineBase::WaitForNextFrame();
          co_await frame;
          ++*frames;
        }
      }
    };
    return Body::Run(&childFrames);
  };
  StopRecorder stops;
  CTaskHandle handle = manager.Run(script.Create(), stops.Handler());
  Frame();
  EXPECT_EQ(childFrames, 1);
  handle.Stop();
  EXPECT_EQ(stops.messages, std::vector<std::string>{""});
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(childFrames, 1);
  EXPECT_EQ(script.steps, 1);
  EXPECT_EQ(script.releases, 1);
  EXPECT_EQ(LiveTasks(), 0);
}

TEST_F(TaskTest, ExceptionsInAndBelowAForeignBodyReachTheRootHandler) {
  struct Case {
    const char* name;
    bool fail;
    bool childThrows;
    const char* message;
  };
  const Case cases[] = {
      {"the foreign body fails", true, false, "script failed"},
      {"the coroutine it awaits throws", false, true, "child failed"},
  };
  for (const Case& c : cases) {
    Script script;
    script.fail = c.fail;
    if (c.childThrows) script.child = [] { return FramesThenThrow(1); };
    StopRecorder stops;
    manager.Run(script.Create(), stops.Handler());
    Frame();
    Frame();
    EXPECT_EQ(stops.messages, std::vector<std::string>{c.message}) << c.name;
    EXPECT_EQ(script.releases, 1) << c.name;
    EXPECT_EQ(script.trace.size(), c.fail ? 2u : 1u) << c.name;  // never resumed after a child failed
    EXPECT_EQ(LiveTasks(), 0) << c.name;
  }
}

TEST_F(TaskTest, OnlyATaskMadeByCreateTakesAForeignBody) {
  Script script;
  CTask<> task = script.Create();
  EXPECT_THROW(task->Start(ForeignBody{&Script::Step, nullptr, &script}), RoutineException);  // a second body
  CTask<int> coroutine = ValueAfterFrames(1, 1);
  EXPECT_THROW(coroutine->Start(ForeignBody{&Script::Step, nullptr, &script}), RoutineException);
  RoutineBase::Release(task.Routine());
  RoutineBase::Release(coroutine.Routine());
  EXPECT_EQ(script.releases, 1);
  EXPECT_EQ(script.steps, 0);
}

}  // namespace
}  // namespace Veltra::Tasks::Testing
