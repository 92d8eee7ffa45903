// The runtime's start options: fixed at the first start, later requests only warned about.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "script_test_support.h"

namespace Veltra::Scripting::Testing {
namespace {

using testing::HasSubstr;

TEST(RuntimeTest, LaterStartWithOtherOptionsWarnsAndKeepsTheRuntime) {
  std::vector<std::string> warnings;
  // The handler ignores other log types, so the counts below cover warnings alone.
  const auto previous = Engine::Log::SetHandler([&](Engine::LogType type, std::string_view message) {
    if (type == Engine::LogType::Warning) warnings.emplace_back(message);
  });
  const struct {
    RuntimeOptions options;
    bool warns;
  } cases[] = {
      {{.debuggerAgent = false, .debuggerPort = 56000}, false},
      {{.debuggerAgent = false, .debuggerPort = 1234}, false},  // the port means nothing without the agent
      {{.debuggerAgent = true, .debuggerPort = 56000}, true},
  };
  for (const auto& c : cases) {
    // Each count has to cover a single Start call.
    warnings.clear();
    ScriptRuntime::Start(c.options);
    ASSERT_EQ(warnings.size(), c.warns ? 1u : 0u) << c.options.debuggerPort;
    if (c.warns) {
      EXPECT_THAT(warnings[0], HasSubstr("already running with no debugger agent"));
      EXPECT_THAT(warnings[0], HasSubstr("the debugger agent on port 56000 is ignored"));
    }
  }
  Engine::Log::SetHandler(previous);

  // Options() still reports the options of the first start, made by the binary's global
  // environment with the agent off, although the last case asked for the agent.
  EXPECT_TRUE(ScriptRuntime::IsStarted());
  EXPECT_FALSE(ScriptRuntime::Options().debuggerAgent);
  EXPECT_EQ(LoadTestDomain()->InvokeStatic("HotFix.Tests.Version", "Number"), 1);
}

TEST(RuntimeTest, NothingListensOnTheDebuggerPortWithTheAgentOff) {
  // This is the port the test above asked for and was refused. Only sockets held by this process
  // count, so another program listening there does not matter.
  EXPECT_FALSE(ProcessListensOn(56000));
}

}  // namespace
}  // namespace Veltra::Scripting::Testing
