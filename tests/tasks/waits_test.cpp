// The waits and resumers: when each one finishes, and what happens to the tasks it waits on.
#include <array>
#include <memory>

#include "engine/core/async_operation.h"
#include "task_test_support.h"

namespace Veltra::Tasks::Testing {
namespace {

// Each test starts a coroutine body with manager.Run, which runs it as far as its first unfinished
// wait, then steps time with Frame() and checks what the body wrote through a pointer. Those
// markers hold a resume count, a delivered value, or the frame count plus one. Frame counting
// starts at 0, so a marker of 1 means the body got through inside Run itself. The locals behind
// these pointers must outlive the tasks that write to them. A test that takes a resumer from the
// pool releases it at its end, once no task waits on it.
CTask<> AwaitAndMark(CTask<> wait, int* done) {
  co_await wait;
  *done = Engine::Time::FrameCount() + 1;  // 1 + the frame it resumed in; 0 means never
}

TEST_F(TaskTest, WaitsThatAreAlreadyOverFinishWithoutSuspending) {
  struct Case {
    const char* name;
    CTask<> (*make)();
  };
  const Case cases[] = {
      {"WaitForSeconds(0)", [] { return RoutineBase::WaitForSeconds(0); }},
      {"WaitForSeconds(-1)", [] { return RoutineBase::WaitForSeconds(-1); }},
      {"WaitForRealSeconds(0)", [] { return RoutineBase::WaitForRealSeconds(0); }},
      {"WaitUntil(true)", [] { return RoutineBase::WaitUntil([] { return true; }); }},
      {"Continue()", [] { return RoutineBase::Continue(); }},
  };
  for (const Case& c : cases) {
    int done = 0;
    // The wait is made by calling make inside a running body, not in the test's loop, so it is
    // created under the same conditions as in real task code.
    struct Holder {
      static CTask<> Body(CTask<> (*make)(), int* done) {
        CTask<> wait = make();
        CTask<> awaited = AwaitAndMark(wait, done);
        co_await awaited;
      }
    };
    manager.Run(Holder::Body(c.make, &done));
    // No Frame() has run, so the frame count is still 0 and the marker is 0 + 1. A wait that
    // suspended even once would leave done at 0 here.
    EXPECT_EQ(done, 1) << c.name;
  }
}

CTask<> WaitSeconds(float seconds, bool real, int* done) {
  CTask<> wait = real ? RoutineBase::WaitForRealSeconds(seconds) : RoutineBase::WaitForSeconds(seconds);
  CTask<> awaited = AwaitAndMark(wait, done);
  co_await awaited;
}

TEST_F(TaskTest, WaitForSecondsEndsInTheFirstFrameAtOrPastItsEndTime) {
  int done = 0;
  manager.Run(WaitSeconds(0.5f, false, &done));
  Frame(0.25f);  // game time 0.25
  Frame(0.20f);  // 0.45
  EXPECT_EQ(done, 0);
  Frame(0.05f);  // 0.5: at the end time
  // The wait began at time 0, so it ends at 0.5, which the third frame reaches exactly: 3 + 1 = 4.
  // The end time itself counts as over; a strict comparison would leave done at 0.
  EXPECT_EQ(done, 4);
}

TEST_F(TaskTest, GameTimeWaitsStopAtTimeScaleZeroButRealTimeWaitsGoOn) {
  Engine::Time::SetTimeScale(0);
  int gameDone = 0, realDone = 0;
  manager.Run(WaitSeconds(0.1f, false, &gameDone));
  manager.Run(WaitSeconds(0.1f, true, &realDone));
  // Twenty frames of 0.05 give a full second of real time, ten times the wait, while game time
  // stands still. The real wait ends at 0.10, in frame 2, hence the marker of 3 below.
  for (int i = 0; i < 20; ++i) Frame(0.05f);
  EXPECT_EQ(gameDone, 0);
  EXPECT_EQ(realDone, 3);
}

CTask<> NextFrameLoop(int* resumes, int64_t* lastFrame, bool* twiceInAFrame) {
  for (;;) {
    CTask<> frame = RoutineBase::WaitForNextFrame();
    co_await frame;
    // The comparison must come before lastFrame is overwritten, or it would report a double resume
    // on each pass. Callers start lastFrame at -1, which no frame count equals, so the first
    // resume is not mistaken for a repeat.
    if (*lastFrame == Engine::Time::FrameCount()) *twiceInAFrame = true;
    *lastFrame = Engine::Time::FrameCount();
    ++*resumes;
  }
}

// The loop registers its next wait while it is being resumed from the last one. That new wait must
// go to the following frame; if the running update also served it, the loop would spin within one
// frame. It never returns, so TearDown's StopAll ends it.
TEST_F(TaskTest, ANextFrameLoopResumesExactlyOncePerFrame) {
  int resumes = 0;
  int64_t lastFrame = -1;
  bool twice = false;
  manager.Run(NextFrameLoop(&resumes, &lastFrame, &twice));
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(resumes, 10);
  EXPECT_FALSE(twice);
}

TEST_F(TaskTest, AWaitRegisteredAfterTheFlushWaitsOneMoreFrame) {
  int resumes = 0;
  int64_t lastFrame = -1;
  bool twice = false;
  manager.Flush();  // this frame's late update already ran
  manager.Run(NextFrameLoop(&resumes, &lastFrame, &twice));
  // The frame is advanced by hand because Frame() would flush first and pick up the wait just
  // registered. Without that flush this update finds nothing due, and the resume comes only after
  // the Frame() further down.
  Engine::Time::BeginFrame(0.016f);
  manager.Update();
  EXPECT_EQ(resumes, 0);
  Frame();
  EXPECT_EQ(resumes, 1);
}

CTask<> WaitForAllOfFrames(int* done) {
  std::array<CTask<>, 3> frames = {RoutineBase::WaitForNextFrame(), RoutineBase::WaitForNextFrame(),
                                   RoutineBase::WaitForNextFrame()};
  CTask<> all = RoutineBase::WaitForAll(std::span<const CTask<>>(frames));
  co_await all;
  *done = Engine::Time::FrameCount() + 1;
}

// Awaited directly, a next-frame wait is no task at all; used as one (here as WaitForAll members)
// it becomes a leaf that the next update finishes.
TEST_F(TaskTest, NextFrameWaitsUsedAsTasksFinishInTheNextFrame) {
  int done = 0;
  manager.Run(WaitForAllOfFrames(&done));
  // WaitForAll has started its three members within Run, and each is queued on its own. One
  // Frame() then finishes them together in frame 1, so the marker is 2 and no task stays alive.
  EXPECT_EQ(manager.PendingNextFrameCount(), 3u);
  EXPECT_EQ(done, 0);
  Frame();
  EXPECT_EQ(done, 2);
  EXPECT_EQ(LiveTasks(), 0);
}

// The predicate is first asked during Run, then once in each of two frames, which makes three
// calls. It turns true on the third, in frame 2, so the marker is 2 + 1 = 3.
TEST_F(TaskTest, WaitUntilTestsOncePerFrame) {
  int calls = 0, done = 0;
  struct Body {
    static CTask<> Run(int* calls, int* done) {
      CTask<> wait = RoutineBase::WaitUntil([calls] { return ++*calls == 3; });
      CTask<> awaited = AwaitAndMark(wait, done);
      co_await awaited;
    }
  };
  manager.Run(Body::Run(&calls, &done));
  EXPECT_EQ(calls, 1);
  Frame();
  Frame();
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(done, 3);
}

// [SECTION] Resumers.

CTask<> AwaitResumer(IResumer<>* resumer, int* done) {
  CTask<> signal = RoutineExtensions::GetAwaiter(*resumer);
  co_await signal;
  ++*done;
}

CTask<> AwaitTypedResumer(IResumer<std::string>* resumer, std::string* got) {
  CTask<std::string> signal = RoutineExtensions::GetAwaiter(*resumer);
  std::string value = co_await signal;
  *got = value;
}

// A resume with no waiter is stored, and the next wait uses it up without suspending. WasResumed
// is false afterwards, so one early resume lets just one wait through. The typed resumer keeps a
// single value and not a queue: "last" replaces "first".
TEST_F(TaskTest, AResumerRemembersAResumeThatCameBeforeTheWait) {
  IResumer<>* plain = RoutineBase::GetResumer();
  plain->Resume();
  int done = 0;
  manager.Run(AwaitResumer(plain, &done));
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(static_cast<Internal::Resumer<>*>(plain)->WasResumed());

  IResumer<std::string>* typed = RoutineBase::GetResumer<std::string>();
  typed->Resume("first");
  typed->Resume("last");
  std::string got;
  manager.Run(AwaitTypedResumer(typed, &got));
  EXPECT_EQ(got, "last");

  typed->Resume("after");  // nobody waits: stored again
  manager.Run(AwaitTypedResumer(typed, &got));
  EXPECT_EQ(got, "after");
  RoutineBase::ReleaseResumer(plain);
  RoutineBase::ReleaseResumer(typed);
}

TEST_F(TaskTest, AResumeForAStoppedWaiterResumesNobody) {
  IResumer<>* resumer = RoutineBase::GetResumer();
  int done = 0;
  CTaskHandle handle = manager.Run(AwaitResumer(resumer, &done));
  // Stopping the task also detaches it from the resumer, so the Resume that follows must not reach
  // the stopped body. The resumer itself stays usable and is still the test's to release.
  handle.Stop();
  resumer->Resume();
  EXPECT_EQ(done, 0);
  RoutineBase::ReleaseResumer(resumer);
}

TEST_F(TaskTest, ASecondWaiterOnAResumerFailsTheDisplacedOne) {
  IResumer<>* resumer = RoutineBase::GetResumer();
  StopRecorder first, second;
  // Both bodies add to the same counter, so a final value of 1 proves that one of them resumed and
  // the other did not. The first body's handler gets the error as soon as the second starts
  // waiting, while the second ends normally and records an empty message.
  int done = 0;
  manager.Run(AwaitResumer(resumer, &done), first.Handler());
  manager.Run(AwaitResumer(resumer, &done), second.Handler());
  ASSERT_EQ(first.calls, 1);
  EXPECT_NE(first.messages[0].find("already had a waiter"), std::string::npos);
  resumer->Resume();
  EXPECT_EQ(done, 1);  // the newest waiter
  EXPECT_EQ(second.messages, std::vector<std::string>{""});
  RoutineBase::ReleaseResumer(resumer);
}

CTask<> WaitResumerTask(IResumer<int>* resumer, int* got) {
  CTask<int> wait = RoutineBase::WaitForResumer(resumer);
  const int value = co_await wait;
  *got = value;
}

TEST_F(TaskTest, WaitForResumerFinishesWithTheDeliveredValue) {
  IResumer<int>* resumer = RoutineBase::GetResumer<int>();
  int got = 0;
  manager.Run(WaitResumerTask(resumer, &got));
  // Resume runs the waiter before it returns, so the value can be checked without a Frame().
  resumer->Resume(41);
  EXPECT_EQ(got, 41);
  RoutineBase::ReleaseResumer(resumer);
}

// [SECTION] Engine operations and custom waits.

class TestOperation : public Engine::AsyncOperation {
 public:
  using Engine::AsyncOperation::Complete;
};

class Countdown : public Engine::CustomWait {
 public:
  explicit Countdown(int frames) : m_frames(frames) {}
  // The counter is tested before it is lowered. Countdown(2) answers true, true, false: once in
  // Run, once in frame 1 and once in frame 2, where the wait ends and the marker becomes 3.
  bool KeepWaiting() override { return m_frames-- > 0; }

 private:
  int m_frames;
};

CTask<> AwaitOperation(std::shared_ptr<TestOperation> operation, int* done) {
  CTask<> wait = RoutineExtensions::GetAwaiter(std::shared_ptr<Engine::AsyncOperation>(operation));
  co_await wait;
  ++*done;
}

TEST_F(TaskTest, AnAsyncOperationResumesItsWaiterInsideItsCompletionEvent) {
  auto operation = std::make_shared<TestOperation>();
  int done = 0;
  // The pool may already have resumers in use, so the test compares against this count and not
  // against zero. The count must be back to it right after Complete(), with no further frame to
  // tidy up.
  const int resumersInUse = RoutineBase::ResumerPool().LiveCount();
  manager.Run(AwaitOperation(operation, &done));
  Frame();
  EXPECT_EQ(done, 0);
  operation->Complete();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(RoutineBase::ResumerPool().LiveCount(), resumersInUse);

  manager.Run(AwaitOperation(operation, &done));  // already done: no wait at all
  EXPECT_EQ(done, 2);
}

TEST_F(TaskTest, ACustomWaitIsAskedOncePerFrame) {
  int done = 0;
  struct Body {
    static CTask<> Run(int* done) {
      CTask<> wait = RoutineExtensions::GetAwaiter(std::shared_ptr<Engine::CustomWait>(std::make_shared<Countdown>(2)));
      CTask<> awaited = AwaitAndMark(wait, done);
      co_await awaited;
    }
  };
  manager.Run(Body::Run(&done));
  Frame();
  EXPECT_EQ(done, 0);
  Frame();
  EXPECT_EQ(done, 3);
}

// [SECTION] Combined waits.

CTask<int> ValueAfterFrames(int value, int frames) {
  // With frames at 0 the loop is skipped and the task finishes during its start, which lets
  // callers mix instant and delayed members.
  for (int i = 0; i < frames; ++i) {
    CTask<> frame = RoutineBase::WaitForNextFrame();
    co_await frame;
  }
  co_return value;
}

CTask<> WaitAllValues(std::vector<int>* got, int* done) {
  // The members finish in the reverse of their array order: 3 at once, 2 in frame 1 and 1 in frame
  // 3. The result must still read 1, 2, 3, so each value has to be stored by its member's position
  // and not by its arrival.
  std::array<CTask<int>, 3> parts = {ValueAfterFrames(1, 3), ValueAfterFrames(2, 1), ValueAfterFrames(3, 0)};
  CTask<std::vector<int>> all = RoutineBase::WaitForAll<int>(parts);
  std::vector<int> values = co_await all;
  *got = values;
  *done = Engine::Time::FrameCount() + 1;
}

TEST_F(TaskTest, WaitForAllResultsFollowTheOrderOfTheTasks) {
  std::vector<int> got;
  int done = 0;
  manager.Run(WaitAllValues(&got, &done));
  Frame();
  Frame();
  EXPECT_EQ(done, 0);
  Frame();
  EXPECT_EQ(done, 4);
  EXPECT_EQ(got, (std::vector<int>{1, 2, 3}));
}

CTask<> WaitEmpty(int* allDone, int* anyDone, int* anyValue) {
  CTask<> all = RoutineBase::WaitForAll(std::span<const CTask<>>());
  co_await all;
  ++*allDone;
  CTask<std::vector<int>> allTyped = RoutineBase::WaitForAll<int>(std::span<const CTask<int>>());
  // An empty vector adds 1 and anything else adds 100, so allDone ends at 2 only if both the
  // untyped and the typed wait finished and the typed one delivered no elements.
  std::vector<int> none = co_await allTyped;
  *allDone += none.empty() ? 1 : 100;
  CTask<> any = RoutineBase::WaitForAny(std::span<const CTask<>>());
  co_await any;
  ++*anyDone;
  CTask<int> anyTyped = RoutineBase::WaitForAny<int>(std::span<const CTask<int>>());
  const int value = co_await anyTyped;
  *anyValue = value;
}

TEST_F(TaskTest, CombinedWaitsOfNothingFinishAtOnce) {
  // anyValue starts at -1 so that the expected 0 can be told from a wait that never finished. With
  // no task to take a value from, the typed wait gives a default int.
  int allDone = 0, anyDone = 0, anyValue = -1;
  manager.Run(WaitEmpty(&allDone, &anyDone, &anyValue));
  EXPECT_EQ(allDone, 2);
  EXPECT_EQ(anyDone, 1);
  EXPECT_EQ(anyValue, 0);
}

CTask<int> Counted(int value, int frames, int* started) {
  // This counts bodies that began to run, not tasks that were created: calling Counted builds the
  // task, but its body waits until something starts it.
  ++*started;
  for (int i = 0; i < frames; ++i) {
    CTask<> frame = RoutineBase::WaitForNextFrame();
    co_await frame;
  }
  co_return value;
}

CTask<> WaitAnyOfThree(CTask<int>* first, int* started, int* winner) {
  std::array<CTask<int>, 3> parts = {Counted(1, 5, started), Counted(2, 0, started), Counted(3, 0, started)};
  *first = parts[0];
  CTask<int> any = RoutineBase::WaitForAny<int>(parts);
  const int value = co_await any;
  *winner = value;
}

TEST_F(TaskTest, WaitForAnyWhoseSecondTaskFinishesDuringItsStart) {
  CTask<int> first;
  int started = 0, winner = 0;
  manager.Run(WaitAnyOfThree(&first, &started, &winner));
  EXPECT_EQ(winner, 2);
  EXPECT_EQ(started, 2);  // the third was attached but never started
  // The copied handle may be invalid by now or may still refer to a dead task, and either is
  // accepted. IsValid comes first so that an invalid handle is never dereferenced.
  EXPECT_FALSE(first.IsValid() && !first->IsDead());  // the first was stopped (and released)
}

CTask<> WaitAnyInOneFrame(int* winner, int* started) {
  std::array<CTask<int>, 3> parts = {Counted(10, 2, started), Counted(20, 1, started), Counted(30, 1, started)};
  CTask<int> any = RoutineBase::WaitForAny<int>(parts);
  const int value = co_await any;
  *winner = value;
}

TEST_F(TaskTest, WaitForAnyTakesTheFirstToFinishAndStopsTheRest) {
  int winner = 0, started = 0;
  manager.Run(WaitAnyInOneFrame(&winner, &started));
  EXPECT_EQ(started, 3);
  Frame();  // the second and third would both finish now; the second comes first
  EXPECT_EQ(winner, 20);
  // Members 20 and 30 are both due in frame 1, and array order decides. Two more frames go past
  // frame 2, where member 10 would have finished, to show that the losers neither change the
  // winner nor raise the live count.
  const int live = LiveTasks();
  Frame();
  Frame();
  EXPECT_EQ(winner, 20);
  EXPECT_LE(LiveTasks(), live);
}

CTask<> WaitAllWithAStoppedMember(CTask<int>* member, int* resumed) {
  std::array<CTask<int>, 2> parts = {ValueAfterFrames(1, 1), ValueAfterFrames(2, 5)};
  *member = parts[1];
  CTask<std::vector<int>> all = RoutineBase::WaitForAll<int>(parts);
  std::vector<int> values = co_await all;
  *resumed = static_cast<int>(values.size());
}

CTask<> ResumeThenFinish(IResumer<>* resumer) {
  resumer->Resume();
  co_return;
}

CTask<> WaitAllWhoseFirstMemberEndsDuringTheSecondsStart(IResumer<>* resumer, int* done) {
  // The second member's body resumes the resumer that the first waits on, so the first ends while
  // WaitForAll is still starting the second. That early finish must be counted, or the wait would
  // never end.
  std::array<CTask<>, 2> parts = {RoutineBase::WaitForResumer(resumer), ResumeThenFinish(resumer)};
  CTask<> all = RoutineBase::WaitForAll(std::span<const CTask<>>(parts));
  co_await all;
  ++*done;
}

TEST_F(TaskTest, WaitForAllFinishesWhenAnEarlierMemberEndsWhileALaterOneStarts) {
  IResumer<>* resumer = RoutineBase::GetResumer();
  int done = 0;
  manager.Run(WaitAllWhoseFirstMemberEndsDuringTheSecondsStart(resumer, &done));
  EXPECT_EQ(done, 1);
  RoutineBase::ReleaseResumer(resumer);
}

TEST_F(TaskTest, AWaitForAllMemberStoppedBeforeItFinishesFailsTheWaitInsteadOfHanging) {
  StopRecorder stops;
  CTask<int> member;
  int resumed = -1;
  manager.Run(WaitAllWithAStoppedMember(&member, &resumed), stops.Handler());
  Frame();
  // The first member finished in frame 1, while this one needs five frames. Its stop must reach
  // the root's handler at once, since no later event would complete the wait.
  member->Stop();
  ASSERT_EQ(stops.calls, 1);
  EXPECT_NE(stops.messages[0].find("stopped before it finished"), std::string::npos);
  EXPECT_EQ(resumed, -1);
}

TEST_F(TaskTest, AnExceptionInAWaitedTaskStopsTheWholeTreeWithoutTheEarlyStopReport) {
  struct Body {
    static CTask<int> Fails() {
      CTask<> frame = RoutineBase::WaitForNextFrame();
      co_await frame;
      throw std::runtime_error("member failed");
    }
    static CTask<> Run(int* resumed) {
      std::array<CTask<int>, 2> parts = {Fails(), ValueAfterFrames(2, 3)};
      CTask<std::vector<int>> all = RoutineBase::WaitForAll<int>(parts);
      std::vector<int> values = co_await all;
      *resumed = static_cast<int>(values.size());
    }
  };
  StopRecorder stops;
  int resumed = -1;
  manager.Run(Body::Run(&resumed), stops.Handler());
  Frame();
  // Comparing the whole list rules out a second message: the sibling, stopped because of the
  // exception, must not add its own "stopped before it finished" report.
  EXPECT_EQ(stops.messages, std::vector<std::string>{"member failed"});
  EXPECT_EQ(resumed, -1);
  Frame();
  EXPECT_EQ(LiveTasks(), 0);
}

TEST_F(TaskTest, WaitForNextFrameOutsideABodyLogsAndFinishes) {
  CTask<> wait = RoutineBase::WaitForNextFrame();
  EXPECT_TRUE(wait->IsCompleted());
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0].type, Engine::LogType::Error);
  // No manager runs this task and nothing awaits it, so the test has to give it back to the pool
  // itself.
  RoutineBase::Release(wait.Routine());
}

}  // namespace
}  // namespace Veltra::Tasks::Testing
