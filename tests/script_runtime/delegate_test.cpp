// Script delegates held by C++ as std::function: calls of every shape the shell uses, exceptions,
// release with the holder, and the domain going away under a holder.
#include <gtest/gtest.h>

#include "script_runtime/interop.h"
#include "script_runtime/script_delegate.h"
#include "script_test_support.h"

namespace Veltra::Scripting::Testing {
struct Spot {
  float x, y;
};
}  // namespace Veltra::Scripting::Testing

template <>
struct Veltra::Scripting::ScriptType<Veltra::Scripting::Testing::Spot> {
  static constexpr ManagedParam Param{"HotFix.Tests.Spot"};
};

namespace Veltra::Scripting::Testing {
namespace {

using testing::HasSubstr;

struct Held {
  std::function<void()> action;
  std::function<void(int32_t)> withInt;
  std::function<void(bool)> withBool;
  std::function<void(float)> withFloat;
  std::function<float()> getter;
  std::function<void(Spot)> withPoint;  // structs go through mono_runtime_invoke
  std::function<Spot(Spot)> mirror;
} held;

// Converts `delegate` into `into`; a delegate of another shape is the script's ArgumentException.
template <class Signature>
void Hold(MonoObject* delegate, std::function<Signature>& into) {
  try {
    into = ToFunction<Signature>(delegate);
  } catch (const ScriptError& error) {
    Interop::RaiseException("System.ArgumentException", error.what());
  }
}

void HoldAction(MonoObject* d) { Hold(d, held.action); }

std::vector<std::function<void()>> many;
void HoldMany(MonoObject* d) {
  many.emplace_back();
  Hold(d, many.back());
}
void HoldInt(MonoObject* d) { Hold(d, held.withInt); }
void HoldBool(MonoObject* d) { Hold(d, held.withBool); }
void HoldFloat(MonoObject* d) { Hold(d, held.withFloat); }
void HoldGetter(MonoObject* d) { Hold(d, held.getter); }
void HoldPoint(MonoObject* d) { Hold(d, held.withPoint); }
void HoldMirror(MonoObject* d) { Hold(d, held.mirror); }

const bool registered = [] {
  const InternalCall calls[] = {
      Bind<&HoldAction>("HotFix.Tests.Delegates::HoldAction"), Bind<&HoldInt>("HotFix.Tests.Delegates::HoldInt"),
      Bind<&HoldBool>("HotFix.Tests.Delegates::HoldBool"), Bind<&HoldFloat>("HotFix.Tests.Delegates::HoldFloat"),
      Bind<&HoldGetter>("HotFix.Tests.Delegates::HoldGetter"), Bind<&HoldPoint>("HotFix.Tests.Delegates::HoldPoint"),
      Bind<&HoldMirror>("HotFix.Tests.Delegates::HoldMirror"),
      Bind<&HoldInt>("HotFix.Tests.Delegates::HoldWrongShape"), Bind<&HoldMany>("HotFix.Tests.Delegates::HoldMany")};
  ScriptRuntime::RegisterInternalCalls(calls);
  return true;
}();

class DelegateTest : public testing::Test {
 protected:
  void TearDown() override {
    held = {};
    many.clear();
  }
  ScriptValue Call(const char* method) { return domain->InvokeStatic("HotFix.Tests.Delegates", method); }

  std::unique_ptr<ScriptDomain> domain = LoadTestDomain();
};

TEST_F(DelegateTest, HeldDelegatesOfEveryShapeCallTheScript) {
  Call("HandOver");
  held.action();
  held.withInt(7);
  held.withBool(true);
  held.withFloat(1.5f);
  held.withPoint({3, 4});
  EXPECT_EQ(Call("Calls"), "action;int 7;bool True;float 1.5;point 3,4;");
  EXPECT_EQ(held.getter(), 2.5f);
  const Spot mirrored = held.mirror({1, 2});
  EXPECT_EQ(mirrored.x, 2);
  EXPECT_EQ(mirrored.y, 1);
  const std::function<void(int32_t)> copy = held.withInt;  // copies share the delegate
  held.withInt = {};
  copy(8);
  EXPECT_EQ(Call("Calls"), "action;int 7;bool True;float 1.5;point 3,4;int 8;");
}

TEST_F(DelegateTest, ADelegateOfAnotherShapeIsRefusedByName) {
  EXPECT_THAT(Call("HandOverWrongShape").As<std::string>(),
              testing::AllOf(HasSubstr("does not match"), HasSubstr("System.Action`1<string>:Invoke (string)")));
}

TEST_F(DelegateTest, AnExceptionOfTheDelegateReachesTheCaller) {
  Call("HandOverThrowing");
  EXPECT_THAT([] { held.action(); },
              testing::ThrowsMessage<ScriptException>(HasSubstr("System.InvalidOperationException: the delegate failed")));
}

// The collector scans stacks conservatively, so a stray word may keep one or two alive: of 100
// released delegates nearly all must go, and none while held.
TEST_F(DelegateTest, DelegatesAreReleasedWithTheirLastHolder) {
  Call("HandOverWatched");
  EXPECT_EQ(Call("WatchedAlive"), ScriptValue(100));
  many.clear();
  EXPECT_LE(Call("WatchedAlive").As<int32_t>(), 5);
}

TEST_F(DelegateTest, ACallAfterItsDomainIsUnloadedIsAClearError) {
  Call("HandOver");
  domain.reset();
  ExpectScriptError([] { held.action(); }, "call of a script delegate whose script domain was unloaded");
  domain = LoadTestDomain();  // a new load does not bring the old delegate back
  ExpectScriptError([] { held.withInt(1); }, "whose script domain was unloaded");
}

}  // namespace
}  // namespace Veltra::Scripting::Testing
