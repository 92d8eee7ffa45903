// Tasks, the builder protocol and trees: what runs when, what stops, what goes back to the pools.
#include <stdexcept>

#include "task_test_support.h"

namespace Veltra::Tasks::Testing {
namespace {

CTask<> Record(std::vector<std::string>* trace, std::string name) {
  trace->push_back(name + ":begin");
  co_return;
}

CTask<int> Immediate(int value) { co_return value; }

CTask<> AwaitImmediate(std::vector<std::string>* trace, CTask<int>* seen) {
  CTask<int> child = Immediate(7);
  *seen = child;
  trace->push_back("before");
  const int value = co_await child;
  trace->push_back("after:" + std::to_string(value));
  // Finished and dead, yet still this body's child until its step ends.
  trace->push_back(child->IsDead() && child->IsCompleted() ? "child dead+finished" : "child alive");
  trace->push_back("result " + std::to_string(child->GetResult()));
}

TEST_F(TaskTest, CallingABodyRunsNothingUntilItIsStarted) {
  std::vector<std::string> trace;
  CTask<> task = Record(&trace, "cold");
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(task->GetState(), RoutineBase::State::NotStarted);
  EXPECT_EQ(task->Manager(), nullptr);
  // Created outside any body, so it belongs to no manager and cannot be started or awaited yet.
  EXPECT_THROW(task->Start(), RoutineException);
  manager.Run(task);
  EXPECT_EQ(trace, std::vector<std::string>{"cold:begin"});
}

TEST_F(TaskTest, AwaitingAFinishedTaskContinuesInTheSameStep) {
  std::vector<std::string> trace;
  CTask<int> child;
  CTaskHandle handle = manager.Run(AwaitImmediate(&trace, &child));
  EXPECT_EQ(trace, (std::vector<std::string>{"before", "after:7", "child dead+finished", "result 7"}));
  EXPECT_TRUE(handle.IsDead());  // finished within Run
  EXPECT_FALSE(child.IsValid());  // swept back to its pool at the end of the parent's step
  EXPECT_EQ(manager.Roots().size(), 1u);  // the dead root keeps its slot until Update
  manager.Update();
  EXPECT_EQ(manager.Roots()[0], nullptr);
  EXPECT_EQ(LiveTasks(), 0);
}

CTask<> WaitOnResumer(IResumer<>* resumer, std::vector<std::string>* trace) {
  trace->push_back("waiting");
  CTask<> signal = RoutineExtensions::GetAwaiter(*resumer);
  co_await signal;
  trace->push_back("resumed");
}

CTask<> AwaitWaiter(IResumer<>* resumer, std::vector<std::string>* trace) {
  CTask<> awaited = WaitOnResumer(resumer, trace);
  co_await awaited;
  trace->push_back("outer resumed");
}

TEST_F(TaskTest, ContinuationsRunInsideTheCallThatCompletesTheWait) {
  std::vector<std::string> trace;
  IResumer<>* resumer = RoutineBase::GetResumer();
  CTaskHandle handle = manager.Run(AwaitWaiter(resumer, &trace));
  EXPECT_EQ(trace, std::vector<std::string>{"waiting"});
  EXPECT_FALSE(handle.IsDead());
  resumer->Resume();
  trace.push_back("Resume returned");
  EXPECT_EQ(trace, (std::vector<std::string>{"waiting", "resumed", "outer resumed", "Resume returned"}));
  EXPECT_TRUE(handle.IsDead());
  RoutineBase::ReleaseResumer(resumer);
}

CTask<> CountFrames(int* frames) {
  for (;;) {
    CTask<> frame = RoutineBase::WaitForNextFrame();
    co_await frame;
    ++*frames;
  }
}

CTask<> StartAndForget(int* frames, CTask<>* forgotten) {
  *forgotten = CountFrames(frames);
  (*forgotten)->Start();  // runs to its first wait, then nobody awaits it
  CTask<> first = RoutineBase::WaitForNextFrame();
  co_await first;
  CTask<> second = RoutineBase::WaitForNextFrame();
  co_await second;
}

TEST_F(TaskTest, AChildThatIsNotAwaitedIsStoppedWhenItsParentResumes) {
  int frames = 0;
  CTask<> forgotten;
  manager.Run(StartAndForget(&frames, &forgotten));
  EXPECT_FALSE(forgotten->IsDead());
  Frame();  // the child's wait was registered first, so it runs once before the parent resumes
  EXPECT_EQ(frames, 1);
  EXPECT_TRUE(forgotten->IsDead() || !forgotten.IsValid());
  Frame();
  Frame();
  EXPECT_EQ(frames, 1);
}

CTask<> Thrower() {
  CTask<> frame = RoutineBase::WaitForNextFrame();
  co_await frame;
  throw std::runtime_error("three levels down");
}
CTask<> Middle(int* waitersResumed) {
  CTask<> awaited = Thrower();
  co_await awaited;
  ++*waitersResumed;
}
CTask<> Top(int* waitersResumed, int* siblingFrames) {
  CTask<> sibling = CountFrames(siblingFrames);
  sibling->Start();
  CTask<> awaited = Middle(waitersResumed);
  co_await awaited;
  ++*waitersResumed;
}

TEST_F(TaskTest, AnExceptionStopsTheWholeTreeAndReachesTheRootHandlerOnce) {
  StopRecorder stops;
  int waitersResumed = 0, siblingFrames = 0;
  const int bodyHoldersAtStart = RoutineBase::StateMachinePool().LiveCount();
  CTaskHandle handle = manager.Run(Top(&waitersResumed, &siblingFrames), stops.Handler());
  EXPECT_GT(LiveTasks(), 3);
  Frame();  // the sibling's wait comes first and counts once, then the leaf throws
  EXPECT_EQ(stops.calls, 1);
  EXPECT_EQ(stops.messages, std::vector<std::string>{"three levels down"});
  EXPECT_EQ(waitersResumed, 0);
  EXPECT_TRUE(handle.IsDead());
  // The exception came inside Update, whose root sweep then released the dead root as well.
  EXPECT_EQ(LiveTasks(), 0);
  EXPECT_EQ(RoutineBase::StateMachinePool().LiveCount(), bodyHoldersAtStart);
  Frame();
  Frame();
  EXPECT_EQ(siblingFrames, 1);
  EXPECT_EQ(stops.calls, 1);
}

TEST_F(TaskTest, TheDefaultStopHandlerLogsTheException) {
  int waitersResumed = 0, siblingFrames = 0;
  manager.Run(Top(&waitersResumed, &siblingFrames));
  Frame();
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0].type, Engine::LogType::Exception);
  EXPECT_EQ(logs[0].text, "three levels down");
}

TEST_F(TaskTest, ReusedObjectsGetNewIds) {
  CTask<> first = Record(nullptr, "a");
  RoutineBase* object = first.Routine();
  const uint64_t firstId = first->Id();
  RoutineBase::Release(object);
  CTask<> second = Record(nullptr, "b");
  EXPECT_EQ(second.Routine(), object);  // the same pooled object...
  EXPECT_NE(second->Id(), firstId);     // ...with a new identity
  EXPECT_FALSE(first.IsValid());
  RoutineBase::Release(second.Routine());
}

CTask<> WaitForever(std::vector<std::string>* trace) {
  static int ignoredFrames = 0;
  CTask<> child = CountFrames(&ignoredFrames);
  child->Start();
  co_await child;
  trace->push_back("must not resume");
}

CTask<> AwaitStoppable(CTask<>* inner, std::vector<std::string>* trace) {
  *inner = WaitForever(trace);
  co_await *inner;
  trace->push_back("outer must not resume");
}

TEST_F(TaskTest, StoppingATaskReleasesItsChildrenAndDropsItsContinuation) {
  std::vector<std::string> trace;
  StopRecorder stops;
  CTask<> inner;
  manager.Run(AwaitStoppable(&inner, &trace), stops.Handler());
  const int liveBefore = LiveTasks();
  inner->Stop();
  EXPECT_TRUE(inner->IsDead());
  EXPECT_TRUE(inner->Children().empty());
  EXPECT_LT(LiveTasks(), liveBefore);  // the grandchild and its wait went back to the pool
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(stops.calls, 0);  // the root was not stopped, it simply never resumes
  CTaskHandle rootHandle(CTask<>(static_cast<TaskRoutine<>*>(inner->Parent())));
  rootHandle.Stop();
  EXPECT_EQ(stops.messages, std::vector<std::string>{""});
}

CTask<> StopOwnTreeThenCreate(CTaskHandle* self, std::vector<std::string>* trace) {
  CTask<> frame = RoutineBase::WaitForNextFrame();
  co_await frame;
  self->Stop();
  try {
    CTask<> late = Record(trace, "late");
    trace->push_back(late.IsValid() ? "created" : "invalid");
  } catch (const RoutineException& error) {
    trace->push_back(error.what());
  }
}

TEST_F(TaskTest, CreatingATaskInADeadBodyThrows) {
  std::vector<std::string> trace;
  CTaskHandle handle;
  handle = manager.Run(StopOwnTreeThenCreate(&handle, &trace));
  Frame();
  EXPECT_EQ(trace, std::vector<std::string>{"Routine is dead!"});
  Frame();
  EXPECT_EQ(LiveTasks(), 0);
}

CTask<> AwaitUnregistered(CTask<>* outsider) { co_await *outsider; }

TEST_F(TaskTest, AwaitingATaskWithoutAManagerFailsTheAwaitingTree) {
  std::vector<std::string> trace;
  CTask<> outsider = Record(&trace, "outsider");  // created outside any body
  StopRecorder stops;
  manager.Run(AwaitUnregistered(&outsider), stops.Handler());
  EXPECT_EQ(stops.messages, std::vector<std::string>{"Routine is not associated with a manager!"});
  EXPECT_TRUE(trace.empty());
  RoutineBase::Release(outsider.Routine());
}

CTask<> AwaitStopped(CTask<>* target) { co_await *target; }

TEST_F(TaskTest, AwaitingATaskStoppedBeforeItFinishedIsReportedNotLeftHanging) {
  CTask<> victim;
  StopRecorder victimStops, waiterStops;
  int frames = 0;
  victim = CountFrames(&frames);
  manager.Run(victim, victimStops.Handler());
  victim->Stop();
  manager.Run(AwaitStopped(&victim), waiterStops.Handler());
  ASSERT_EQ(waiterStops.calls, 1);
  EXPECT_NE(waiterStops.messages[0].find("stopped before it finished"), std::string::npos);
}

TEST_F(TaskTest, AwaitingAHandleWhoseTaskWasReusedIsReported) {
  CTask<> stale = Record(nullptr, "x");
  RoutineBase::Release(stale.Routine());
  CTask<> reuse = Record(nullptr, "y");  // takes the same object
  StopRecorder stops;
  manager.Run(AwaitStopped(&stale), stops.Handler());
  ASSERT_EQ(stops.calls, 1);
  EXPECT_NE(stops.messages[0].find("went back to its pool"), std::string::npos);
  RoutineBase::Release(reuse.Routine());
}

CTask<std::string> TextAfterAFrame() {
  CTask<> frame = RoutineBase::WaitForNextFrame();
  co_await frame;
  co_return std::string(100, 'x');
}

// Task nodes sit in recycled blocks whose headers are never freed: whatever reuses a block, a
// stale handle reads an id there and answers "dead", and nothing reads the rest of a released
// block (under AddressSanitizer that part is poisoned, so such a read would be reported).
TEST_F(TaskTest, StaleHandlesStayAnswerableWhileTheirBlocksAreReused) {
  CTask<int> staleValue = Immediate(1);
  RoutineBase::Release(staleValue.Routine());
  int frames = 0;
  CTaskHandle staleRoot = manager.Run(CountFrames(&frames));
  staleRoot.Stop();
  Frame();  // swept: its block is free again
  // Other kinds of tasks, of other frame sizes, take the freed blocks.
  std::vector<CTask<std::string>> texts;
  std::vector<CTaskHandle> roots;
  for (int i = 0; i < 50; ++i) roots.push_back(manager.Run(CountFrames(&frames)));
  struct Body {
    static CTask<> Run(std::vector<CTask<std::string>>* texts) {
      for (int i = 0; i < 50; ++i) texts->push_back(TextAfterAFrame());
      CTask<std::vector<std::string>> all = RoutineBase::WaitForAll<std::string>(*texts);
      std::vector<std::string> got = co_await all;
      (void)got;
    }
  };
  manager.Run(Body::Run(&texts));
  EXPECT_FALSE(staleValue.IsValid());  // its block may hold a live task now, under another use id
  EXPECT_TRUE(staleRoot.IsDead());
  staleRoot.Stop();  // does nothing to whatever task now lives there
  for (const CTaskHandle& root : roots) EXPECT_FALSE(root.IsDead());
  Frame();
  EXPECT_EQ(frames, 50);
  for (const CTask<std::string>& text : texts) EXPECT_FALSE(text.IsValid());  // finished and swept
}

#if defined(__SANITIZE_ADDRESS__)
TEST_F(TaskTest, AReleasedTasksResultIsPoisoned) {
  CTask<int> task = Immediate(7);
  RoutineBase::Release(task.Routine());
  EXPECT_DEATH(
      {
        volatile int result = task.Routine()->GetResult();
        (void)result;
      },
      "use-after-poison");
}
#endif

TEST(Pools, ReportLiveAndPooledCounts) {
  Internal::TypedPool<IResumerBase> pool;
  EXPECT_EQ(pool.Report(), "0/0");
  auto* resumer = pool.Get<Internal::Resumer<>>();
  EXPECT_EQ(pool.Report(), "1/0");
  pool.Release(resumer);
  EXPECT_EQ(pool.Report(), "0/1");
  EXPECT_EQ(pool.Get<Internal::Resumer<>>(), resumer);
  pool.Release(resumer);

  Internal::Pool<std::string> strings;
  std::string* text = strings.Get();
  strings.Release(text);
  EXPECT_EQ(strings.Report(), "0/1");
  strings.Release(new std::string("not from the pool"));
  EXPECT_EQ(strings.Report(), "-1/2");
}

TEST_F(TaskTest, ReportWritesTheThreePools) {
  RoutineBase::Report();
  ASSERT_EQ(logs.size(), 3u);
  EXPECT_EQ(logs[0].text.rfind("stateMachinePool = ", 0), 0u);
  EXPECT_EQ(logs[1].text.rfind("pool = ", 0), 0u);
  EXPECT_EQ(logs[2].text.rfind("resumerPool = ", 0), 0u);
}

}  // namespace
}  // namespace Veltra::Tasks::Testing
