// Scripts that misbehave: a frame update that never returns, one that throws every frame, a value
// log of every kind. The test hot-fix (cs/test_hotfix) is loaded from the code folder.
#include "engine/core/log.h"
#include "engine/core/stored_settings.h"
#include "script_runtime/watchdog.h"
#include "scripthost_test_support.h"
#include "shell/mgr_setup.h"
#include "shell/repeated_error_log.h"

namespace Veltra::Testing {
namespace {

using Scripting::ScriptException;
using Scripting::ScriptValue;
using ::testing::AllOf;
using ::testing::HasSubstr;

class BadScriptTest : public ScriptHostTest {
 protected:
  void LoadTestHotFix(const char* mode) {
    UseCodeFolder(TEST_HOTFIX_ASSEMBLY);
    Mgr::Initialize();
    Tasks::CTask<> load = Mgr::ILR->Initialize();
    ASSERT_EQ(RunToEnd(load), nullptr);
    const ScriptValue value = mode;
    Mgr::ILR->Invoke("HotFix_Tarvik.Main", "SetMode", std::span(&value, 1));
  }
};

// The log handler stands in for Ctrl-C: it asks the process to stop when the watchdog warns that
// the frame update runs long, so the test waits for nothing but the watchdog itself.
// The frame update goes through a thunk, which Mono cannot abort; the player test of
// tests/scripthost/stuck_script_test.sh shows that case, which ends the process.
TEST_F(BadScriptTest, ACallThatNeverReturnsIsReportedThenStoppedWhenThePlayerIsAskedToStop) {
  ILRMgr::SlowScriptCallSeconds = 0.2;
  Engine::StoredSettings::SetInt(ILRMgr::DebugSettingKey, 1);  // with symbols: stacks name lines
  LoadTestHotFix("");
  // However long a busy machine takes to deliver the abort, the process is not to end.
  Scripting::Watchdog::Start({.slowCallSeconds = 0.2, .giveUpSeconds = 60});
  std::vector<std::pair<Engine::LogType, std::string>> lines;
  Engine::Log::Handler previous = Engine::Log::SetHandler([&](Engine::LogType type, std::string_view message) {
    lines.emplace_back(type, std::string(message));
    if (type == Engine::LogType::Warning) Scripting::Watchdog::RequestStop();
  });
  try {
    Mgr::ILR->Invoke("HotFix_Tarvik.Main", "Spin");
    ADD_FAILURE() << "the spinning call returned by itself";
  } catch (const ScriptException& exception) {
    EXPECT_EQ(exception.Type(), "System.Threading.ThreadAbortException");
  }
  // The script runs normally after the stop: the quit call reaches it.
  Mgr::ILR->CallHotFix("OnApplicationQuit");
  Engine::Log::SetHandler(std::move(previous));

  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0].second, "<color=#FF8000>[SYS:]test hot-fix spinning</color>");
  EXPECT_EQ(lines[1].first, Engine::LogType::Warning);
  EXPECT_THAT(lines[1].second, AllOf(HasSubstr("script call HotFix_Tarvik.Main.Spin has run for 0."),
                                     HasSubstr("at HotFix_Tarvik.Main.Spin ()"), HasSubstr("Main.cs:")));
  EXPECT_EQ(lines[2].first, Engine::LogType::Error);
  EXPECT_THAT(lines[2].second,
              AllOf(HasSubstr("script call HotFix_Tarvik.Main.Spin did not end when the player was asked to stop; "
                              "stopping it where it is:\n"),
                    HasSubstr("at HotFix_Tarvik.Main.Spin ()")));
  EXPECT_EQ(lines.back().second, "<color=#FF8000>[SYS:]test hot-fix: quit after 0 frames</color>");
}

TEST_F(BadScriptTest, BoxedValuesAreLoggedAsTheirOwnText) {
  LoadTestHotFix("");
  LogCapture log;
  Mgr::ILR->Invoke("HotFix_Tarvik.Main", "LogValues");
  EXPECT_THAT(log.Lines(), testing::ElementsAre(std::pair(
                               Engine::LogType::Info,
                               std::string("<color=#FF8000>[SYS:]box:, 42, True, 3.5, c, 7, 01/02/2020 00:00:00, text, "
                                           "null, Friday</color>"))));
}

// Awaits resume in frames, on the main thread, at the drain before Update: one step per frame
// while each awaited thing is ready, whatever thread finished it.
TEST_F(BadScriptTest, StandardAwaitsContinueOnTheMainThreadInsideFrames) {
  LoadTestHotFix("");
  Mgr::ILR->Invoke("HotFix_Tarvik.AsyncTests", "StartAwaits");
  auto steps = [] { return Mgr::ILR->Invoke("HotFix_Tarvik.AsyncTests", "Steps").As<std::string>(); };
  EXPECT_EQ(steps(), "start on main");
  Mgr::ILR->CallHotFixMainUpdate(0.016f);
  EXPECT_EQ(steps(), "start on main; after Yield on main");
  // Task.Delay and Task.Run finish on pool threads; the continuations still wait for a frame.
  for (int frame = 0; frame < 100000 && !Mgr::ILR->Invoke("HotFix_Tarvik.AsyncTests", "Done").As<bool>(); ++frame) {
    Mgr::ILR->CallHotFixMainUpdate(0.016f);
    std::this_thread::yield();
  }
  EXPECT_EQ(steps(), "start on main; after Yield on main; after Delay on main; after Run 42 on main");
}

TEST_F(BadScriptTest, AnUnhandledExceptionOnAScriptsOwnThreadIsLoggedAndEndsOnlyThatThread) {
  LoadTestHotFix("");
  LogCapture log;
  Mgr::ILR->Invoke("HotFix_Tarvik.AsyncTests", "ThrowOnOwnThread");  // returns once the thread is gone
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_THAT(log.Errors()[0], AllOf(testing::StartsWith("unhandled exception on script thread "),
                                     HasSubstr("System.InvalidOperationException: thread failed on purpose"),
                                     HasSubstr("HotFix_Tarvik.AsyncTests")));
  EXPECT_EQ(Mgr::ILR->CallHotFixGetLang("Title", -1), "[Title]");
}

TEST_F(BadScriptTest, TheHotFixBuildGivesCSharp72AndPackageAssemblies) {
  LoadTestHotFix("");
  EXPECT_EQ(Mgr::ILR->Invoke("HotFix_Tarvik.LanguageTests", "Features").As<std::string>(), "0 3 tuple 5 int 7");
  EXPECT_EQ(Mgr::ILR->Invoke("HotFix_Tarvik.LanguageTests", "Json").As<std::string>(), R"({"Name":"test","Count":2})");
}

// Occurrences at the given times: the first three in full, then one counting line a second.
TEST(RepeatedErrorLogTest, ReportsTheFirstFewInFullThenCountsOnceASecond) {
  LogCapture log;
  RepeatedErrorLog errors("Update");
  for (const double now : {0.0, 0.1, 0.2, 0.3, 0.5, 1.1, 1.2, 1.9, 2.2}) errors.Report("boom\n  at Frame", now);
  EXPECT_THAT(log.Errors(), testing::ElementsAre("Update threw: boom\n  at Frame", "Update threw: boom\n  at Frame",
                                                 "Update threw: boom\n  at Frame",
                                                 "Update threw 4 more times in the last 1.0 s; the last time: boom",
                                                 "Update threw 2 more times in the last 1.0 s; the last time: boom"));
}

}  // namespace
}  // namespace Veltra::Testing
