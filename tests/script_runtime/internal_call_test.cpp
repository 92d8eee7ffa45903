// Internal calls: C++ functions that scripts call, with strings both ways, exceptions raised into
// the script, and the script's call stack as seen from C++.
#include <gtest/gtest.h>

#include "script_runtime/interop.h"
#include "script_test_support.h"

namespace Veltra::Scripting::Testing {
namespace {

using testing::HasSubstr;

// The angle brackets mark both ends of the text, so an empty or null input still gives a visible
// result, "<>".
MonoString* Echo(MonoString* text) {
  std::string echoed = "<";
  echoed += Interop::ToUtf8(text);
  return Interop::ToManaged(echoed += ">");
}

// Set by the destructor of the local in Fail and put back to false by the test before each call.
bool failCleanedUp = false;

void Fail(MonoString* exceptionType, MonoString* message) {
  // The destructor runs when RaiseException leaves Fail by normal C++ unwinding. A jump straight
  // into the runtime would skip it and leave the flag false.
  struct Cleanup {
    ~Cleanup() { failCleanedUp = true; }
  } cleanup;
  Interop::RaiseException(Interop::ToUtf8(exceptionType), Interop::ToUtf8(message));
}

MonoString* StackHere() { return Interop::ToManaged(Interop::CurrentStackTrace()); }

// Echo is registered at static initialisation, before the runtime starts; the others once it runs.
const bool echoRegistered = [] {
  ScriptRuntime::RegisterInternalCall(Bind<&Echo>("HotFix.Tests.Native::Echo"));
  return true;
}();

class InternalCallTest : public testing::Test {
 protected:
  // Runs once, after the global environment has started the runtime and before the first fixture
  // of this suite loads its domain.
  static void SetUpTestSuite() {
    const InternalCall calls[] = {Bind<&Fail>("HotFix.Tests.Native::Fail"),
                                  Bind<&StackHere>("HotFix.Tests.Native::StackHere")};
    ScriptRuntime::RegisterInternalCalls(calls);
  }

  std::unique_ptr<ScriptDomain> domain = LoadTestDomain();
};

TEST_F(InternalCallTest, StringsRoundTripAsUtf8) {
  // The literals around \xFF are split in two because a hex escape would otherwise take the
  // following b as one more digit.
  const std::pair<ScriptValue, std::string> cases[] = {
      {"plain", "<plain>"},
      {"", "<>"},
      {ScriptValue(), "<>"},  // a null script string reads as empty
      {"é ✓ 😀", "<é ✓ 😀>"},
      {"a\xFF" "b", "<a\xEF\xBF\xBD" "b>"},  // malformed UTF-8 arrives as U+FFFD
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(domain->InvokeStatic("HotFix.Tests.NativeCallers", "Echo", Args({text})), expected) << expected;
  }
}

TEST_F(InternalCallTest, RaisedExceptionsAreCaughtByTheScript) {
  // A name that resolves to no type and a type that is no exception, such as System.String, are
  // treated alike: the script gets a plain System.Exception whose message keeps the requested
  // name.
  const std::pair<const char*, const char*> cases[] = {
      {"System.InvalidOperationException", "System.InvalidOperationException: boom"},
      {"System.Collections.Generic.KeyNotFoundException", "System.Collections.Generic.KeyNotFoundException: boom"},
      {"No.Such.Exception", "System.Exception: (unknown exception type No.Such.Exception) boom"},
      {"System.String", "System.Exception: (unknown exception type System.String) boom"},
  };
  for (const auto& [type, expected] : cases) {
    // Without this reset, the first case would leave the flag true and later cases could not fail
    // the check.
    failCleanedUp = false;
    EXPECT_EQ(domain->InvokeStatic("HotFix.Tests.NativeCallers", "CatchFail", Args({type, "boom"})), expected);
    EXPECT_TRUE(failCleanedUp) << type << ": the internal call's destructors did not run";
  }
}

TEST_F(InternalCallTest, AnUncaughtRaisedExceptionReachesTheCaller) {
  // The exception crosses the border twice: raised in C++, it passes through the script uncaught
  // and comes out of InvokeStatic as a ScriptException.
  EXPECT_THAT([&] { domain->InvokeStatic("HotFix.Tests.NativeCallers", "FailUncaught", Args({"from C++"})); },
              testing::ThrowsMessage<ScriptException>(HasSubstr("System.InvalidOperationException: from C++")));
}

TEST_F(InternalCallTest, CurrentStackTraceNamesTheCallingScriptMethods) {
  const std::string stack = domain->InvokeStatic("HotFix.Tests.NativeCallers", "OuterCaller").As<std::string>();
  EXPECT_THAT(stack, testing::StartsWith("  at HotFix.Tests.Native.StackHere"));  // the internal call's own frame
  EXPECT_THAT(stack, HasSubstr("HotFix.Tests.NativeCallers.InnerCaller"));
  EXPECT_THAT(stack, HasSubstr("HotFix.Tests.NativeCallers.OuterCaller"));
  EXPECT_THAT(stack, HasSubstr("Native.cs:"));
}

// The load check compares the signature that Bind derives from this function with the script's
// declaration. The test makes no call to it, so the parameters are unnamed and the result is
// arbitrary.
int32_t EveryKind(bool, int32_t, uint32_t, int64_t, uint64_t, float, double, char16_t, MonoString*, MonoArray*,
                  MonoObject*, int32_t*, double*) {
  return 0;
}

TEST_F(InternalCallTest, TheLoadCheckNamesEveryDeclarationWithoutAFittingBinding) {
  // Echo takes and returns a string, while the script declares OtherSignature as void with an int.
  // This binding is meant to be found but not to fit.
  const InternalCall calls[] = {Bind<&EveryKind>("HotFix.Tests.Bindings::EveryKind"),
                                Bind<&Echo>("HotFix.Tests.Bindings::OtherSignature")};
  // The fixture has already loaded the domain here. Loading succeeds although NeverBound has no
  // binding, and the mismatches are reported by the explicit CheckInternalCalls below.
  ScriptRuntime::RegisterInternalCalls(calls);
  EXPECT_THAT(domain->DeclaredInternalCalls(),
              testing::IsSupersetOf({"HotFix.Tests.Native::Echo", "HotFix.Tests.Bindings::EveryKind",
                                     "HotFix.Tests.Bindings::NeverBound", "HotFix.Tests.Bindings::OtherSignature"}));
  try {
    // The message is compared in full, so every other internal call the assembly declares must be
    // registered with a fitting signature by now, including those bound by other test files of
    // this binary.
    domain->CheckInternalCalls();
    FAIL() << "two declarations have no fitting binding";
  } catch (const ScriptError& error) {
    // Every other declaration, EveryKind with one parameter of each kind among them, fits.
    EXPECT_EQ(std::string(error.what()),
              "HotFix_Tests does not agree with the shell: internal calls without a binding: "
              "HotFix.Tests.Bindings::NeverBound. internal calls whose binding has another signature: "
              "HotFix.Tests.Bindings::OtherSignature: declared System.Void (System.Int32), bound System.String "
              "(System.String).");
  }
}

TEST_F(InternalCallTest, DescribeGivesEveryValueItsOwnText) {
  const ScriptValue values = domain->InvokeStatic("HotFix.Tests.Values", "OfEveryKind");
  // A script array is itself an object, so the held target can be viewed as a MonoArray. `values`
  // must stay in scope while the elements are read, since it holds the array.
  auto* array = reinterpret_cast<MonoArray*>(values.As<ScriptObject>().Target());
  // The order matches the elements of the script's array. A null element reads "null" (index 23)
  // while an empty string stays empty (index 25), so the two can be told apart.
  const std::vector<std::string> expected = {
      "True", "False", "-1", "200", "-3", "4", "42", "5", "7", "8", "3.5", "-2.25", "1.5", "c",
      "9", "01/02/2020 00:00:00", "00:01:30", "Green", "3", "Left, Right", "Named(6)", "HotFix.Tests.Plain", "11",
      "null", "text", "", "00000000-0000-0000-0000-000000000001",
  };
  // An assertion and not an expectation, so that the loop does not read past the end of a shorter
  // array.
  ASSERT_EQ(Interop::ArrayLength(array), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Interop::Describe(Interop::ArrayObject(array, i)), expected[i]) << i;
}

TEST(InternalCallNameTest, NameWithoutTypeSeparatorIsRefused) {
  // Uses '.' where '::' belongs. The name is refused at registration, so no domain is needed.
  ExpectScriptError([] { ScriptRuntime::RegisterInternalCall(Bind<&Echo>("HotFix.Tests.Native.Echo")); },
                    "is not of the form Namespace.Type::Method");
}

}  // namespace
}  // namespace Veltra::Scripting::Testing
