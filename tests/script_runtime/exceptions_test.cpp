// Script exceptions reaching C++ as ScriptException, with file:line exactly when symbols were loaded.
#include <gtest/gtest.h>

#include "script_test_support.h"

namespace Veltra::Scripting::Testing {
namespace {

using testing::HasSubstr;
using testing::Not;

// Hands the exception out of the catch block so a test can check its parts one by one. Other
// exception types pass through unchanged, and a call that throws nothing ends in a runtime_error,
// which gtest reports as a failure.
ScriptException CatchScriptException(const std::function<void()>& call) {
  try {
    call();
  } catch (const ScriptException& e) {
    return e;
  }
  throw std::runtime_error("no ScriptException was thrown");
}

TEST(ExceptionsTest, CarriesTypeMessageAndStackWithSourceLine) {
  const auto domain = LoadTestDomain();
  const ScriptException e =
      CatchScriptException([&] { domain->InvokeStatic("HotFix.Tests.Thrower", "Throw", Args({"bad things"})); });
  EXPECT_EQ(e.Type(), "System.InvalidOperationException");
  EXPECT_EQ(e.Message(), "bad things");
  // The expected line is looked up by its marker comment, so lines added to or removed from
  // Thrower.cs do not break the test.
  const std::string throwSite = "Thrower.cs:" + std::to_string(LineOf("Thrower.cs", "// throw-site"));
  EXPECT_THAT(e.StackTrace(), HasSubstr("HotFix.Tests.Thrower.Helper"));
  EXPECT_THAT(e.StackTrace(), HasSubstr(throwSite));
  EXPECT_THAT(e.what(), testing::StartsWith("System.InvalidOperationException: bad things"));
  EXPECT_THAT(e.what(), HasSubstr(throwSite));
}

TEST(ExceptionsTest, NoSourceLinesWithoutMatchingSymbols) {
  const AssemblyFiles first = ReadAssembly(Build::First);
  const AssemblyFiles changed = ReadAssembly(Build::Changed);
  // Symbols of the changed build must be ignored, not used: they would give line numbers that
  // belong to other code.
  const struct {
    const char* name;
    std::vector<uint8_t> symbols;
  } cases[] = {{"no symbols", {}}, {"symbols of another build", changed.symbols}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop so that it is destroyed before the next case loads its domain.
    const auto domain = ScriptDomain::Load(first.dll, c.symbols, "HotFix_Tests");
    const ScriptException e =
        CatchScriptException([&] { domain->InvokeStatic("HotFix.Tests.Thrower", "Throw", Args({"x"})); });
    EXPECT_THAT(e.StackTrace(), HasSubstr("HotFix.Tests.Thrower.Helper"));
    EXPECT_THAT(e.StackTrace(), Not(HasSubstr(".cs:")));
  }
}

TEST(ExceptionsTest, ThunkCallsThrowScriptExceptions) {
  const auto domain = LoadTestDomain();
  const auto update =
      domain->Thunk<void(float)>(domain->FindMethod(domain->FindClass("HotFix.Tests.Thrower"), "ThrowInUpdate", 1));
  // The call goes through a thunk and not InvokeStatic. The "frame 0.5" in the message also shows
  // that the float argument arrived.
  const ScriptException e = CatchScriptException([&] { update(0.5f); });
  EXPECT_EQ(e.Type(), "System.ArgumentException");
  EXPECT_EQ(e.Message(), "frame 0.5");
}

TEST(ExceptionsTest, AThrowingToStringStillGivesAnException) {
  const auto domain = LoadTestDomain();
  const ScriptException e = CatchScriptException([&] { domain->InvokeStatic("HotFix.Tests.Thrower", "ThrowRude"); });
  EXPECT_EQ(e.Type(), "HotFix.Tests.RudeError");
  // The text of what() comes from the script's ToString. When that throws as well, the text names
  // both exception types, and Type() still gives the original one.
  EXPECT_STREQ(e.what(), "(HotFix.Tests.RudeError.ToString threw System.NotSupportedException)");
}

}  // namespace
}  // namespace Veltra::Scripting::Testing
