// CLog: how values become text, and which levels the switch silences.
#include <optional>

#include "shell_test_support.h"

namespace Veltra::Testing {
namespace {

using Engine::LogType;
using Line = std::pair<LogType, std::string>;

TEST(CLogText, ValuesAreJoinedWithNullsAndCSharpStyleBooleans) {
  LogCapture log;
  CLog::Log("text", nullptr, 3);
  // An empty optional and a null C string both read as null. The cast gives the null a string
  // pointer's type, a different case from the bare nullptr above.
  CLog::Log(true, false, 0.5f, -2.25, std::optional<int>(), static_cast<const char*>(nullptr), std::string("s"));
  EXPECT_EQ(log.Lines(), (std::vector<Line>{{LogType::Info, "text, null, 3"},
                                            {LogType::Info, "True, False, 0.5, -2.25, null, null, s"}}));
}

TEST(CLogText, ObjectsToStringPutsTheTitleFirstWithoutASeparator) {
  EXPECT_EQ(CLog::ObjectsToString({LogValue("element")}, "Title:"), "Title:element");
  // The separator goes between values only: "T", "1", ", " and "2" join to "T1, 2".
  EXPECT_EQ(CLog::ObjectsToString({LogValue(1), LogValue(2)}, "T"), "T1, 2");
  EXPECT_EQ(CLog::ObjectsToString({}, std::nullopt), "");
  EXPECT_EQ(CLog::ObjectsToString({}, "only"), "only");
}

TEST(CLogLevels, TheSwitchSilencesInformationAndWarningsOnly) {
  for (const bool shown : {true, false}) {
    CLog::SetIsShowLog(shown);
    LogCapture log;
    CLog::Log("log");
    CLog::Warning("warning");
    CLog::LogStackTrace("trace");
    CLog::ErrorStackTrace("error trace");
    // A missing text is still logged, as "null" at Error level.
    CLog::ErrorStackTrace(std::nullopt);
    CLog::Error("error");
    CLog::Sys("sys", 1);
    std::vector<Line> expected;
    // ErrorStackTrace logs at Error level and yet follows the switch, so with logging off only the
    // Error and Sys lines below remain.
    if (shown)
      expected = {{LogType::Info, "log"},
                  {LogType::Warning, "warning"},
                  {LogType::Info, "trace"},
                  {LogType::Error, "error trace"},
                  {LogType::Error, "null"}};
    expected.push_back({LogType::Error, "error"});
    expected.push_back({LogType::Info, "<color=#FF8000>[SYS:]sys, 1</color>"});
    EXPECT_EQ(log.Lines(), expected) << "isShowLog=" << shown;
    EXPECT_EQ(CLog::IsDebug(), shown);
  }
  // The loop ends with the switch off, and a plain TEST has no fixture to turn this process-wide
  // state back on.
  CLog::SetIsShowLog(true);
}

}  // namespace
}  // namespace Veltra::Testing
