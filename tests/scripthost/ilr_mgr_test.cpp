// ILRMgr against the sample hot-fix assembly: where it reads the assembly from, the debug switch,
// the calls into the script and what their failures look like, and the script's stack-trace log.
#include "engine/core/stored_settings.h"
#include "script_runtime/script_runtime.h"
#include "scriptapi/script_api.h"
#include "scripthost/ilr_helper.h"
#include "scripthost_test_support.h"
#include "sdk_calls.h"
#include "shell/mgr_setup.h"
#include "update/version_check_mgr.h"

namespace Veltra::Testing {
namespace {

using Scripting::ScriptError;
using Scripting::ScriptException;
using Scripting::ScriptValue;
using ::testing::AllOf;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The server paths of the two hot-fix bundles; the bundle extension is a package setting, read
// once a player runs.
std::string AssemblyFile() { return "/" + SampleBundleFile(ILRMgr::BundlePath(false)); }
// Requested only with debugging on, as the symbols are a bundle of their own.
std::string SymbolsFile() { return "/" + SampleBundleFile(ILRMgr::BundlePath(true)); }

// Tests load the script in one of two ways: from bundles on the test server through
// LoadFromBundles, or from a folder by calling UseCodeFolder, Mgr::Initialize and the load
// themselves.
class ILRMgrTest : public ScriptHostTest {
 protected:
  // Loads the sample from bundles with the stored debug switch `stored` (none when < 0).
  void LoadFromBundles(int stored) {
    if (stored >= 0) Engine::StoredSettings::SetInt(ILRMgr::DebugSettingKey, stored);
    PrepareBundleLoad();
    Tasks::CTask<> load = Mgr::ILR->Initialize();
    // A failed ASSERT returns from this helper only; the calling test goes on without a loaded
    // script.
    ASSERT_EQ(RunToEnd(load), nullptr);
  }
  ScriptValue CallScript(const char* type, const char* method) { return Mgr::ILR->Invoke(type, method); }
};

struct DebugCase {
  int stored;  // < 0: nothing stored
  bool debug;
};

class DebugSwitchTest : public ILRMgrTest, public testing::WithParamInterface<DebugCase> {};

TEST_P(DebugSwitchTest, DecidesSymbolsAndBothLogSwitchesAndIsWrittenBack) {
  const DebugCase c = GetParam();
  // Set up before the load, since the line about debugging is written during it.
  LogCapture log;
  LoadFromBundles(c.stored);
  EXPECT_EQ(server->RequestCount(AssemblyFile()), 1);
  EXPECT_EQ(server->RequestCount(SymbolsFile()), c.debug ? 1 : 0);
  // The default of -1 can't be mistaken for a stored 0, so this shows that something was written:
  // with nothing stored the key becomes 0, and a stored 2 becomes 0 too.
  EXPECT_EQ(Engine::StoredSettings::GetInt(ILRMgr::DebugSettingKey, -1), c.debug ? 1 : 0);
  EXPECT_EQ(CLog::isShowLog, c.debug);
  // get_IsShowLog is the getter behind the C# property IsShowLog; the script has a log switch of
  // its own beside the shell's.
  EXPECT_EQ(CallScript("HotFix_Tarvik.CLog", "get_IsShowLog"), ScriptValue(c.debug));
  // The one error line is the bundle system's own start-up note.
  EXPECT_THAT(log.Errors(), testing::ElementsAre("Initialize"));
  // The two texts say that debugging is on, or that it is off and logs are not shown.
  const std::string debugLine = c.debug ? "是否启用调试:是" : "是否启用调试:否(并且不显示日志)";
  EXPECT_THAT(log.Lines(), testing::Contains(std::pair(Engine::LogType::Info, debugLine)));
}

// Only 1 turns debugging on; 2 is there to show that another non-zero value doesn't.
INSTANTIATE_TEST_SUITE_P(StoredValues, DebugSwitchTest,
                         testing::Values(DebugCase{-1, false}, DebugCase{0, false}, DebugCase{1, true},
                                         DebugCase{2, false}),
                         [](const testing::TestParamInfo<DebugCase>& info) {
                           // A gtest name can't contain the minus sign of -1, so that case becomes
                           // None; the others read Stored0, Stored1 and Stored2.
                           return info.param.stored < 0 ? std::string("None") : "Stored" + std::to_string(info.param.stored);
                         });

TEST_F(ILRMgrTest, SetIsDebugSwitchesTheLoadedScriptAndStoresTheChoice) {
  // Starts from off, so each value checked below comes from SetIsDebug.
  LoadFromBundles(0);
  Mgr::ILR->SetIsDebug(true);
  EXPECT_EQ(CallScript("HotFix_Tarvik.CLog", "get_IsShowLog"), ScriptValue(true));
  EXPECT_TRUE(CLog::isShowLog);
  EXPECT_EQ(Engine::StoredSettings::GetInt(ILRMgr::DebugSettingKey, -1), 1);
}

TEST_F(ILRMgrTest, ARunsOwnDebugChoiceWinsOverTheStoredSwitchAndLeavesIt) {
  Engine::StoredSettings::SetInt(ILRMgr::DebugSettingKey, 0);
  // Has to be set before the load, which would otherwise follow the stored 0 and leave debugging
  // off.
  ILRMgr::debugForThisRun = true;
  LoadFromBundles(0);
  EXPECT_EQ(CallScript("HotFix_Tarvik.CLog", "get_IsShowLog"), ScriptValue(true));
  EXPECT_TRUE(CLog::isShowLog);
  // A load without this choice writes its result back; here debugging was on, so a 1 would mean
  // the run's own choice had been stored.
  EXPECT_EQ(Engine::StoredSettings::GetInt(ILRMgr::DebugSettingKey, -1), 0);
}

TEST_F(ILRMgrTest, DevelopmentModeReadsTheLocalCodeFolderNotTheBundles) {
  UseCodeFolder(std::filesystem::path(SAMPLE_ILR_DIR) / "HotFix_Tarvik.dll");
  // Debugging is on so that the symbols are loaded too and the stack below can name
  // ILRMainCall.cs.
  Engine::StoredSettings::SetInt(ILRMgr::DebugSettingKey, 1);
  Mgr::Initialize();
  LogCapture log;
  Tasks::CTask<> load = Mgr::ILR->Initialize();
  ASSERT_EQ(RunToEnd(load), nullptr);
  EXPECT_EQ(server->RequestCount(AssemblyFile()), 0);
  EXPECT_TRUE(log.Errors().empty());
  // The symbols came along: the script's stack names its source lines.
  Mgr::ILR->CallHotFix("OnVideoRewardFail", std::vector<ScriptValue>{"ad"});
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_THAT(log.Errors()[0], HasSubstr("ILRMainCall.cs:"));
}

TEST_F(ILRMgrTest, ReleaseModeWithTheCodeFolderSwitchReadsTheCodeFolder) {
  UseCodeFolder(std::filesystem::path(SAMPLE_ILR_DIR) / "HotFix_Tarvik.dll", /*withSymbols=*/false);
  // Both switches are set before Mgr::Initialize; with ILRNotABTest on, a release run reads the
  // folder instead of the bundles.
  AppSetting::IsRelease = true;
  AppSetting::ILRNotABTest = true;
  Mgr::Initialize();
  Tasks::CTask<> load = Mgr::ILR->Initialize();
  ASSERT_EQ(RunToEnd(load), nullptr);
  EXPECT_EQ(server->RequestCount(AssemblyFile()), 0);
  // An answer from the script shows that the folder's assembly was really loaded.
  EXPECT_EQ(Mgr::ILR->CallHotFixGetLang("Title", -1), "[Title]");
}

TEST_F(ILRMgrTest, AMissingLocalAssemblyIsLoggedWithItsPathAndFailsTheLoad) {
  UseCodeFolder(std::filesystem::path(SAMPLE_ILR_DIR) / "HotFix_Tarvik.dll");
  // Removed after the folder is set up, so the folder is in use and just the assembly is missing.
  std::filesystem::remove(AppSetting::ILRCodeDir() + "HotFix_Tarvik.dll");
  Mgr::Initialize();
  LogCapture log;
  Tasks::CTask<> load = Mgr::ILR->Initialize();
  const std::exception_ptr error = RunToEnd(load);
  ASSERT_NE(error, nullptr);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_THAT(log.Errors()[0], HasSubstr(" URL:" + AppSetting::ILRCodeDir() + "HotFix_Tarvik.dll"));
  EXPECT_EQ(Mgr::ILR->appdomain(), nullptr);
}

TEST_F(ILRMgrTest, AnAssemblyWithoutHotFixMainFailsTheLoadAndLeavesNoDomain) {
  UseCodeFolder(NO_MAIN_ASSEMBLY);
  Mgr::Initialize();
  Tasks::CTask<> load = Mgr::ILR->Initialize();
  const std::exception_ptr error = RunToEnd(load);
  ASSERT_NE(error, nullptr);
  // The load hands back its failure as an exception_ptr; rethrowing it lets the matcher check both
  // type and message.
  EXPECT_THAT([&] { std::rethrow_exception(error); },
              testing::ThrowsMessage<ScriptError>(HasSubstr("HotFix_Tarvik.Main not found")));
  // The assembly file was there to be read; even so, no domain may remain after the failure.
  EXPECT_EQ(Mgr::ILR->appdomain(), nullptr);
}

TEST_F(ILRMgrTest, EveryInternalCallTheSdkDeclaresIsBoundByTheShellAndNoOtherIs) {
  LoadFromBundles(0);
  std::vector<std::string> bound;
  for (const Scripting::InternalCall& call : ScriptSdk::InternalCalls()) bound.emplace_back(call.name);
  for (const Scripting::InternalCall& call : ScriptApi::InternalCalls()) bound.emplace_back(call.name);
  // Compares both ways and regardless of order: a declaration nobody binds fails, and so does a
  // binding nobody declares or a name bound twice.
  EXPECT_THAT(Mgr::ILR->appdomain()->DeclaredInternalCalls(), testing::UnorderedElementsAreArray(bound));
  EXPECT_NO_THROW(Mgr::ILR->appdomain()->CheckInternalCalls());
}

TEST_F(ILRMgrTest, AnSdkDeclarationTheShellDoesNotBindFailsTheLoadByName) {
  UseCodeFolder(UNBOUND_CALL_ASSEMBLY);
  Mgr::Initialize();
  Tasks::CTask<> load = Mgr::ILR->Initialize();
  const std::exception_ptr error = RunToEnd(load);
  ASSERT_NE(error, nullptr);
  // The full stop right after Call ends the list, so no second name may follow.
  EXPECT_THAT([&] { std::rethrow_exception(error); },
              testing::ThrowsMessage<ScriptError>(HasSubstr("internal calls without a binding: Veltra.NotInTheShell::Call.")));
  EXPECT_EQ(Mgr::ILR->appdomain(), nullptr);
}

TEST_F(ILRMgrTest, AMissingHotFixBundleFailsTheLoad) {
  PrepareBundleLoad();
  server->SetStatus(AssemblyFile(), 404);
  Tasks::CTask<> load = Mgr::ILR->Initialize();
  EXPECT_NE(RunToEnd(load), nullptr);
  EXPECT_EQ(Mgr::ILR->appdomain(), nullptr);
}

TEST_F(ILRMgrTest, CallsBeforeTheLoadFailWithAnError) {
  // Creates the managers without loading a script, so there is no domain to call into.
  Mgr::Initialize();
  EXPECT_THROW(Mgr::ILR->CallHotFixGetLang("Title", -1), ScriptError);
  EXPECT_THROW(Mgr::ILR->CallHotFixMainUpdate(0.016f), ScriptError);
  EXPECT_THROW(Mgr::ILR->StartMain(), ScriptError);
}

TEST_F(ILRMgrTest, CallsReachTheScript) {
  LoadFromBundles(0);
  EXPECT_EQ(Mgr::ILR->CallHotFixGetLang("Title", -1), "[Title]");
  EXPECT_EQ(Mgr::ILR->CallHotFixGetLang("Other", -1), "[Other]");  // the cached handle, new arguments
  Mgr::ILR->StartMain();
  Mgr::ILR->CallHotFixMainUpdate(0.25f);
  Mgr::ILR->CallHotFixMainUpdate(0.5f);
  EXPECT_EQ(CallScript("HotFix_Tarvik.Main", "FrameCount"), ScriptValue(2));
  // 0.25 + 0.5 is exact in binary floating point, so the sum can be compared for equality.
  EXPECT_EQ(CallScript("HotFix_Tarvik.Main", "ElapsedSeconds"), ScriptValue(0.75));
}

TEST_F(ILRMgrTest, ScriptExceptionsReachTheCallerWithTheScriptsMessageAndStackAndNoReportWithoutTheDebugService) {
  LoadFromBundles(1);  // debug mode, but this process's runtime started without the agent
  LogCapture log;
  try {
    Mgr::ILR->CallHotFix("OnRewarded", std::vector<ScriptValue>{""});
    // FAIL returns from the test without throwing a ScriptException, so the catch below doesn't
    // hide it.
    FAIL() << "OnRewarded with no id should throw";
  } catch (const ScriptException& exception) {
    EXPECT_EQ(exception.Type(), "System.ArgumentException");
    EXPECT_EQ(exception.Message(), "OnRewarded needs the reward id the host reported");
    EXPECT_THAT(exception.StackTrace(),
                AllOf(HasSubstr("HotFix_Tarvik.ILRMainCall.OnRewarded"), ContainsRegex("ILRMainCall\\.cs:[0-9]+")));
  }
  // The caller reports it; the hook has nothing to add without the debug service.
  EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(ILRMgrTest, ScriptStackTraceLinesAreWrittenWhateverTheLogSwitch) {
  // Debugging is on for the symbols, which give the source lines; the load also switches the log
  // on, so it is turned off only afterwards.
  LoadFromBundles(1);
  CLog::SetIsShowLog(false);
  LogCapture log;
  Mgr::ILR->CallHotFix("OnVideoRewardFail", std::vector<ScriptValue>{"ad7"});
  ASSERT_EQ(log.Errors().size(), 1u);
  const std::vector<std::string> lines = Split(log.Errors()[0], '\n');
  // lines[1] is read below, and a failed EXPECT would go on to read past the end.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "HotFix_Tarvik: video reward failed: ad7");
  // The innermost script frame first, with its source line; no frame of the shell's own.
  EXPECT_THAT(lines[1], AllOf(HasSubstr("HotFix_Tarvik.ILRMainCall.OnVideoRewardFail"),
                              ContainsRegex("ILRMainCall\\.cs:[0-9]+")));
}

TEST_F(ILRMgrTest, SdkCallsSeeTheShellsValues) {
  LoadFromBundles(0);
  // Set after the load and before StartMain, as the script puts the number into its start line.
  Mgr::VersionCheck->ResVersion = 7;
  LogCapture log;
  Mgr::ILR->StartMain();
  EXPECT_THAT(log.Lines(), testing::Contains(std::pair(
                               Engine::LogType::Info,
                               std::string("<color=#FF8000>[SYS:]HotFix_Tarvik started on resource version 7</color>"))));
}

}  // namespace
}  // namespace Veltra::Testing
