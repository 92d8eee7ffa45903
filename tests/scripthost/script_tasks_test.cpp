// Script async methods on the shell's task system, through the real runtime and the test hot-fix
// (cs/test_hotfix/ScriptTasks.cs): both await directions, the script's waits stepped frame by frame,
// handles, stops into and out of script tasks, failures at the root's stop handler, and script
// tasks that outlive their domain.
#include "scripthost/script_tasks.h"

#include "engine/core/time.h"
#include "script_runtime/script_error.h"
#include "scripthost_test_support.h"
#include "shell/mgr_setup.h"
#include "test_support/step_until.h"

namespace Veltra::Testing {
namespace {

using Scripting::ScriptException;
using Scripting::ScriptValue;
using ::testing::HasSubstr;

constexpr const char* kTests = "HotFix_Tarvik.TaskTests";

class ScriptTaskTest : public ScriptHostTest {
 protected:
  void SetUp() override {
    ScriptHostTest::SetUp();
    UseCodeFolder(TEST_HOTFIX_ASSEMBLY);
    Engine::StoredSettings::SetInt(ILRMgr::DebugSettingKey, 1);  // with symbols: stacks name lines
    Mgr::Initialize();
    Tasks::CTask<> load = Mgr::ILR->Initialize();
    ASSERT_EQ(RunToEnd(load), nullptr);
    Call("Reset");
  }

  ScriptValue Call(const char* method, std::span<const ScriptValue> args = {}) {
    return Mgr::ILR->Invoke(kTests, method, args);
  }
  ScriptValue Call(const char* method, const ScriptValue& arg) { return Call(method, std::span(&arg, 1)); }
  int Frames() { return Call("Frames").As<int32_t>(); }
  std::string Note() { return Call("Note").As<std::string>(); }

  // A wait registered between frames, as a test's calls are, is resumed in the second frame: the
  // first one's late update moves it to the list its next update resumes.
  // One frame of `deltaSeconds`, with the drain of the script's main-thread posts that the frame
  // update does.
  void Frame(float deltaSeconds = 1.0f / 60) {
    Mgr::ILR->CallHotFixMainUpdate(deltaSeconds);
    player->Step(deltaSeconds);
  }

  // Runs what the script method returns as a root with a recording stop handler.
  Tasks::CTaskHandle RunScript(const char* method, std::span<const ScriptValue> args = {}) {
    Tasks::CTask<> task = ScriptTasks::TaskOf<void>(Call(method, args));
    return Mgr::Task->Run(task, [this](std::exception_ptr stopped) {
      ++stops;
      stopError = stopped;
    });
  }

  std::string StopMessage() const {
    try {
      if (stopError) std::rethrow_exception(stopError);
    } catch (const ScriptException& exception) {
      return "script: " + exception.Message();
    } catch (const std::exception& exception) {
      return exception.what();
    }
    return "";
  }

  int stops = 0;
  std::exception_ptr stopError;
};

TEST_F(ScriptTaskTest, AScriptAwaitingTheNextFrameResumesOncePerFrame) {
  const ScriptValue count = 5;
  Tasks::CTaskHandle handle = RunScript("CountFrames", std::span(&count, 1));
  EXPECT_EQ(Frames(), 0);  // it runs up to its first wait in Run
  Frame();
  EXPECT_EQ(Frames(), 0);
  for (int frame = 1; frame <= 5; ++frame) {
    Frame();
    EXPECT_EQ(Frames(), frame);
  }
  EXPECT_EQ(Note(), "counted");
  EXPECT_TRUE(handle.IsDead());
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(stopError, nullptr);
  Frame();
  EXPECT_EQ(ScriptTasks::LiveCount(), 0);  // its body went back with its node
}

// The shell awaits a script task, which awaits the shell's timed wait: it ends in the first frame
// whose game time reaches the end.
Tasks::CTask<> AwaitScriptSeconds(float seconds, bool* result) {
  const ScriptValue arg = seconds;
  Tasks::CTask<bool> script = ScriptTasks::TaskOf<bool>(Mgr::ILR->Invoke(kTests, "AfterSeconds", std::span(&arg, 1)));
  const bool value = co_await script;
  *result = value;
}

TEST_F(ScriptTaskTest, TheShellAwaitsAScriptTaskThatAwaitsTheShellsTimedWait) {
  bool result = false;
  Mgr::Task->Run(AwaitScriptSeconds(0.35f, &result), nullptr);
  for (int frame = 1; frame <= 3; ++frame) {
    Frame(0.1f);
    EXPECT_FALSE(result) << "frame " << frame;
  }
  Frame(0.1f);
  EXPECT_TRUE(result);
}

TEST_F(ScriptTaskTest, WaitUntilAsksTheScriptsConditionOncePerFrame) {
  RunScript("UntilFlag");
  Frame();
  Frame();
  EXPECT_EQ(Note(), "");
  Call("SetFlag", ScriptValue(true));
  EXPECT_EQ(Note(), "");  // nothing runs outside the frame
  Frame();
  EXPECT_EQ(Note(), "flag seen");
}

Tasks::CTask<> AwaitScriptBool(const char* method, bool* result) {
  Tasks::CTask<bool> script = ScriptTasks::TaskOf<bool>(Mgr::ILR->Invoke(kTests, method));
  const bool value = co_await script;
  *result = value;
}

TEST_F(ScriptTaskTest, AScriptsCustomWaitIsAskedOncePerFrame) {
  RunScript("UntilCustomWait");
  Frame();
  Frame();
  EXPECT_EQ(Note(), "");
  Call("SetFlag", ScriptValue(true));
  Frame();
  EXPECT_EQ(Note(), "custom wait over");
}

TEST_F(ScriptTaskTest, WaitForRealSecondsEndsWhateverTheGameTime) {
  Engine::Time::SetTimeScale(0);  // game time stands still
  const ScriptValue seconds = 0.05f;
  RunScript("AfterRealSeconds", std::span(&seconds, 1));
  EXPECT_TRUE(Engine::Testing::StepUntil(*player, [&] { return Note() == "real time over"; }, {}, "the real-time wait's end"));
  Engine::Time::SetTimeScale(1);
}

TEST_F(ScriptTaskTest, ScriptTasksAwaitScriptTasksWithResults) {
  bool result = false;
  Tasks::CTaskHandle handle = Mgr::Task->Run(AwaitScriptBool("AwaitsScriptTasks", &result), nullptr);
  EXPECT_EQ(Note(), "");
  Frame();
  Frame();
  EXPECT_EQ(Note(), "True named");
  EXPECT_TRUE(result);
  EXPECT_TRUE(handle.IsDead());
}

TEST_F(ScriptTaskTest, AScriptExceptionReachesTheRootHandlerWithTheScriptsMessageAndStack) {
  RunScript("AwaitsThrowingChild");
  Frame();
  Frame();
  ASSERT_EQ(stops, 1);
  EXPECT_EQ(StopMessage(), "script: script task failed on purpose");
  try {
    std::rethrow_exception(stopError);
  } catch (const ScriptException& exception) {
    EXPECT_EQ(exception.Type(), "System.InvalidOperationException");
    EXPECT_THAT(exception.StackTrace(), HasSubstr("HotFix_Tarvik.TaskTests.Fail"));
    EXPECT_THAT(exception.StackTrace(), HasSubstr("ScriptTasks.cs:"));
  }
  Frame();
  EXPECT_EQ(Note(), "");  // the awaiting script task was never resumed
  EXPECT_EQ(ScriptTasks::LiveCount(), 0);
}

TEST_F(ScriptTaskTest, AScriptsStopHandlerGetsItsRootsExceptionOrNull) {
  Call("RunWithStopHandler", ScriptValue(true));
  Frame();
  Frame();
  EXPECT_EQ(Call("StopSeen"), ScriptValue("System.InvalidOperationException: script task failed on purpose"));
  Call("RunWithStopHandler", ScriptValue(false));
  Frame();
  Frame();
  EXPECT_EQ(Call("StopSeen"), ScriptValue("null"));
  EXPECT_EQ(Frames(), 1);
}

Tasks::CTask<> AwaitScript(const char* method) {
  Tasks::CTask<> script = ScriptTasks::TaskOf<void>(Mgr::ILR->Invoke(kTests, method));
  co_await script;
}

TEST_F(ScriptTaskTest, StopsReachIntoAndOutOfScriptTasks) {
  // Into: the shell's root stops, and the script task it awaits stops with it.
  const int scriptTasks = ScriptTasks::LiveCount();
  Tasks::CTaskHandle shellRoot = Mgr::Task->Run(AwaitScript("WaitsLong"), nullptr);
  const int liveTasks = Tasks::RoutineBase::Pool().LiveCount();
  EXPECT_EQ(ScriptTasks::LiveCount(), scriptTasks + 1);
  shellRoot.Stop();
  Frame();
  EXPECT_EQ(ScriptTasks::LiveCount(), scriptTasks);
  // Out of: a script root stops, and the shell's timed wait it awaits goes back to its pool.
  Tasks::CTaskHandle scriptRoot = RunScript("WaitsLong");
  EXPECT_EQ(Tasks::RoutineBase::Pool().LiveCount(), liveTasks - 1);  // the script root and its wait
  scriptRoot.Stop();
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(stopError, nullptr);
  Frame();
  EXPECT_EQ(Tasks::RoutineBase::Pool().LiveCount(), liveTasks - 3);
  EXPECT_EQ(Note(), "");
}

TEST_F(ScriptTaskTest, AScriptsHandleStopsItsRootAndTurnsDeadAndStaysSafeAfterReuse) {
  Call("RunCounter", ScriptValue(100));
  Frame();
  Frame();
  EXPECT_EQ(Frames(), 1);
  EXPECT_EQ(Call("CounterIsDead"), ScriptValue(false));
  Call("StopCounter");
  EXPECT_EQ(Call("CounterIsDead"), ScriptValue(true));
  Frame();
  Frame();
  EXPECT_EQ(Frames(), 1);
  // The node went back to its pool and serves another task now: the old handle stays dead.
  const ScriptValue count = 3;
  RunScript("CountFrames", std::span(&count, 1));
  EXPECT_EQ(Call("CounterIsDead"), ScriptValue(true));
  Call("StopCounter");
  Frame();
  Frame();
  EXPECT_EQ(Frames(), 2);
}

TEST_F(ScriptTaskTest, AScriptTaskThatIsNeverAwaitedRunsNothing) {
  Call("MakeCold");
  Frame();
  EXPECT_EQ(Call("ColdTaskIsCompleted"), ScriptValue(false));
  EXPECT_EQ(Note(), "");
}

TEST_F(ScriptTaskTest, ForeignAwaitsInsideAScriptTaskResumeOnTheMainThread) {
  RunScript("AwaitsForeign");
  ASSERT_TRUE(Engine::Testing::StepUntil(
      *player,
      [&] {
        Mgr::ILR->CallHotFixMainUpdate(1.0f / 60);
        return !Note().empty();
      },
      {}, "the foreign awaits' end"));
  EXPECT_EQ(Note(), "foreign 42 on main");
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(stopError, nullptr);
}

TEST_F(ScriptTaskTest, ScriptTasksThatOutliveTheirDomainAreStoppedCleanly) {
  const int scriptTasks = ScriptTasks::LiveCount();
  const ScriptValue count = 1000;
  Tasks::CTaskHandle scriptRoot = RunScript("CountFrames", std::span(&count, 1));
  std::exception_ptr shellRootError;
  Mgr::Task->Run(AwaitScript("WaitsLong"), [&](std::exception_ptr stopped) { shellRootError = stopped; });
  Frame();
  EXPECT_EQ(ScriptTasks::LiveCount(), scriptTasks + 2);
  // A reload unloads the domain the two script tasks run in.
  Tasks::CTask<> reload = Mgr::ILR->Initialize();
  ASSERT_EQ(RunToEnd(reload), nullptr);
  EXPECT_TRUE(scriptRoot.IsDead());
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(stopError, nullptr);  // a script root stops quietly
  ASSERT_NE(shellRootError, nullptr);  // a shell task that waited for one can never go on
  try {
    std::rethrow_exception(shellRootError);
  } catch (const Scripting::ScriptError& error) {
    EXPECT_THAT(error.what(), HasSubstr("script domain was unloaded"));
  }
  Frame();
  EXPECT_EQ(ScriptTasks::LiveCount(), 0);  // even the old domain's tasks that never ran
  EXPECT_EQ(Frames(), 0);  // the new domain's statics
}

}  // namespace
}  // namespace Veltra::Testing
