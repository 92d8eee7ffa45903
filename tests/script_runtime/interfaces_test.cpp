// Script objects implementing IDisposable and IAsyncStateMachine, held and called by C++.
#include <gtest/gtest.h>

#include "script_runtime/script_interfaces.h"
#include "script_test_support.h"

namespace Veltra::Scripting::Testing {
namespace {

using testing::HasSubstr;

class InterfacesTest : public testing::Test {
 protected:
  // Returns a raw pointer, so the object is also stored in `kept`, which holds it until the next
  // New call replaces it.
  MonoObject* New(const char* method) {
    kept = domain->InvokeStatic("HotFix.Tests.Interfaces", method).As<ScriptObject>();
    return kept.Target();
  }
  ScriptValue Call(const char* method) { return domain->InvokeStatic("HotFix.Tests.Interfaces", method); }

  std::unique_ptr<ScriptDomain> domain = LoadTestDomain();
  // Declared after `domain`, so it is destroyed before the domain is unloaded.
  ScriptObject kept;
};

TEST_F(InterfacesTest, DisposeReachesTheScriptClass) {
  ScriptDisposable resource(New("NewResource"));
  // The script's count is compared with its earlier value, and both Dispose calls must raise it:
  // the wrapper passes a repeated Dispose on.
  const int32_t before = Call("Disposed").As<int32_t>();
  resource.Dispose();
  resource.Dispose();
  EXPECT_EQ(Call("Disposed"), ScriptValue(before + 2));
  EXPECT_THROW(ScriptDisposable(New("NewFailingResource")).Dispose(), ScriptException);
}

TEST_F(InterfacesTest, TheStateMachineStructAdvancesInPlace) {
  // Needs a holder of its own, because the next New call overwrites `kept`.
  const ScriptObject other(New("NewSteps"));
  ScriptStateMachine steps(New("NewSteps"));
  steps.MoveNext();
  steps.MoveNext();
  steps.SetStateMachine(other.Target());
  steps.MoveNext();
  // The steps count 1, 2, 3 across separate calls. If each call worked on a fresh copy of the
  // struct, the count would begin at 1 again every time.
  EXPECT_EQ(Call("Seen"), ScriptValue("step 1;step 2;attached True;step 3;"));
}

TEST_F(InterfacesTest, ToStringIsTheScriptsOverrideOrTheClassName) {
  EXPECT_EQ(ScriptDisposable(New("NewResource")).ToString(), "HotFix.Tests.Resource");
  EXPECT_EQ(ScriptDisposable(New("NewNamedResource")).ToString(), "a named resource");
}

TEST_F(InterfacesTest, AnObjectWithoutTheInterfaceIsRefusedAndADeadDomainIsAnError) {
  ExpectScriptError([&] { ScriptStateMachine(New("NewResource")); },
                    "HotFix.Tests.Resource does not implement System.Runtime.CompilerServices.IAsyncStateMachine");
  ScriptDisposable resource(New("NewResource"));
  // Drops the fixture's own reference, leaving `resource` as the C++ holder when the domain goes
  // away.
  kept = {};
  domain.reset();
  ExpectScriptError([&] { resource.Dispose(); }, "whose script domain was unloaded");
}

}  // namespace
}  // namespace Veltra::Scripting::Testing
