// The task manager: root slots, the frame cycle, stopping, handles.
#include "task_test_support.h"

namespace Veltra::Tasks::Testing {
namespace {

CTask<> Nothing() { co_return; }

CTask<> Frames(int count, int* resumes) {
  for (int i = 0; i < count; ++i) {
    CTask<> frame = RoutineBase::WaitForNextFrame();
    co_await frame;
    ++*resumes;
  }
}

TEST_F(TaskTest, ARootThatFinishesAtOnceGivesADeadHandleAndKeepsItsSlotUntilUpdate) {
  CTaskHandle handle = manager.Run(Nothing());
  EXPECT_TRUE(handle.IsDead());
  EXPECT_EQ(handle.Id(), 0u);
  ASSERT_EQ(manager.Roots().size(), 1u);
  EXPECT_NE(manager.Roots()[0], nullptr);
  EXPECT_EQ(manager.MaxRoot(), 0);
  manager.Update();
  EXPECT_EQ(manager.Roots()[0], nullptr);
  EXPECT_EQ(manager.MaxRoot(), -1);
}

TEST_F(TaskTest, FreedRootSlotsAreReused) {
  int resumes = 0;
  manager.Run(Frames(1, &resumes));
  manager.Run(Frames(5, &resumes));
  manager.Run(Frames(5, &resumes));
  Frame();  // the first finishes and is swept in the same update
  EXPECT_EQ(manager.Roots()[0], nullptr);
  EXPECT_EQ(manager.MaxRoot(), 2);
  CTask<> fourth = Frames(5, &resumes);
  manager.Run(fourth);
  EXPECT_EQ(manager.Roots()[0], fourth.Routine());
  EXPECT_EQ(manager.Roots().size(), 3u);
}

TEST_F(TaskTest, TheFullCycleOfARootAwaitingOneFrame) {
  int resumes = 0;
  StopRecorder stops;
  CTask<> root = Frames(1, &resumes);
  CTaskHandle handle = manager.Run(root, stops.Handler());
  // The wait is the body itself on the manager's next-frame list, not a task of its own.
  EXPECT_TRUE(root->Children().empty());
  EXPECT_EQ(manager.PendingNextFrameCount(), 1u);
  EXPECT_EQ(LiveTasks(), 1);
  EXPECT_FALSE(handle.IsDead());
  Frame();
  EXPECT_EQ(resumes, 1);
  EXPECT_EQ(stops.messages, std::vector<std::string>{""});  // finished: the handler gets null
  EXPECT_TRUE(handle.IsDead());
  EXPECT_EQ(manager.Roots()[0], nullptr);
  EXPECT_EQ(LiveTasks(), 0);
}

TEST_F(TaskTest, StopAllThenUpdateLeavesPendingWaitsHarmless) {
  int resumes = 0;
  StopRecorder stops;
  CTaskHandle a = manager.Run(Frames(3, &resumes), stops.Handler());
  CTaskHandle b = manager.Run(Frames(3, &resumes), stops.Handler());
  manager.StopAll();
  EXPECT_EQ(stops.calls, 2);
  EXPECT_TRUE(a.IsDead());
  EXPECT_TRUE(b.IsDead());
  Frame();
  Frame();
  EXPECT_EQ(resumes, 0);
  EXPECT_EQ(LiveTasks(), 0);
  // Reused objects do not wake up through the old waits either.
  manager.Run(Frames(3, &resumes));
  Frame();
  EXPECT_EQ(resumes, 1);
}

TEST_F(TaskTest, HandlesOfDeadOrReusedTasksDoNothing) {
  EXPECT_TRUE(CTaskHandle().IsDead());
  CTaskHandle().Stop();

  int resumes = 0;
  CTaskHandle old = manager.Run(Frames(1, &resumes));
  Frame();
  EXPECT_TRUE(old.IsDead());
  CTaskHandle reused = manager.Run(Frames(2, &resumes));  // likely the same object
  old.Stop();
  EXPECT_FALSE(reused.IsDead());
  Frame();
  Frame();
  EXPECT_EQ(resumes, 3);
}

TEST_F(TaskTest, AStoppedRootStaysInItsSlotUntilTheNextUpdate) {
  int resumes = 0;
  CTaskHandle handle = manager.Run(Frames(3, &resumes));
  handle.Stop();
  EXPECT_TRUE(handle.IsDead());
  EXPECT_NE(manager.Roots()[0], nullptr);
  Frame();
  EXPECT_EQ(manager.Roots()[0], nullptr);
  EXPECT_EQ(resumes, 0);
}

}  // namespace
}  // namespace Veltra::Tasks::Testing
