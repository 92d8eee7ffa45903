// Static calls with every argument and result kind, lookups and their errors, and thunks.
#include <gtest/gtest.h>

#include <mono/metadata/mono-gc.h>

#include "script_runtime/interop.h"
#include "script_test_support.h"

namespace Veltra::Scripting::Testing {
namespace {

// GoogleTest builds a fixture for each test, so each loads its own domain and the totals kept by
// script statics do not carry over. Handles held in a test's locals are released before the
// domain, which is a fixture member.
class CallsTest : public testing::Test {
 protected:
  std::unique_ptr<ScriptDomain> domain = LoadTestDomain();
};

// The number of args also picks the method, because InvokeStatic looks it up by name and parameter
// count.
struct CallCase {
  const char* method;
  std::vector<ScriptValue> args;
  ScriptValue expected;
};

TEST_F(CallsTest, InvokeStaticPassesAndReturnsEachKind) {
  // The long case needs more than 32 bits: cut to 32, (1 << 40) + 1 would come back as 1. The
  // accented text checks the string conversion both ways. An empty ScriptValue stands for null as
  // an argument, and for both a null string and a void result on return.
  const CallCase cases[] = {
      {"AddInt", Args({2, 3}), 5},
      {"AddLong", Args({int64_t{1} << 40, int64_t{1}}), (int64_t{1} << 40) + 1},
      {"Half", Args({3.0f}), 1.5f},
      {"Twice", Args({1.25}), 2.5},
      {"Not", Args({true}), false},
      {"Join", Args({"héllo", "✓"}), "héllo|✓"},
      {"Join", Args({ScriptValue(), "x"}), "|x"},
      {"NullString", {}, ScriptValue()},
      {"Describe", Args({"text"}), "String:text"},
      {"Describe", Args({ScriptValue()}), "null"},
      {"Nothing", {}, ScriptValue()},
  };
  for (const CallCase& c : cases) {
    EXPECT_EQ(domain->InvokeStatic("HotFix.Tests.Calls", c.method, c.args), c.expected) << c.method;
  }
}

TEST_F(CallsTest, ObjectsAndBoxedStructsGoBackToScripts) {
  const ScriptValue box = domain->InvokeStatic("HotFix.Tests.Calls", "MakeBox", Args({7}));
  ASSERT_EQ(box.Kind(), ScriptValueKind::Object);
  mono_gc_collect(mono_gc_max_generation());  // the handle keeps the box alive, wherever it moves
  // Target is asked for after the collection, since an object pointer fetched earlier could be out
  // of date once the box has moved.
  EXPECT_EQ(Interop::Describe(box.As<ScriptObject>().Target()), "Box(7)");
  EXPECT_EQ(domain->InvokeStatic("HotFix.Tests.Calls", "Unbox", Args({box})), 7);
  EXPECT_EQ(domain->InvokeStatic("HotFix.Tests.Calls", "Describe", Args({box})), "Box:Box(7)");

  // A struct comes back boxed, so its kind is Object as well. Passing it to SumPoint unboxes it
  // again: 2 + 40 = 42.
  const ScriptValue point = domain->InvokeStatic("HotFix.Tests.Calls", "MakePoint", Args({2, 40}));
  ASSERT_EQ(point.Kind(), ScriptValueKind::Object);
  EXPECT_EQ(domain->InvokeStatic("HotFix.Tests.Calls", "SumPoint", Args({point})), 42);
}

// The message may be just the telling part of the error's text; several cases leave out the
// argument's position and the method.
struct ErrorCase {
  const char* method;
  std::vector<ScriptValue> args;
  const char* message;
};

TEST_F(CallsTest, ArgumentsThatDoNotFitAreRefusedByName) {
  const ScriptValue box = domain->InvokeStatic("HotFix.Tests.Calls", "MakeBox", Args({1}));
  const ScriptValue point = domain->InvokeStatic("HotFix.Tests.Calls", "MakePoint", Args({1, 2}));
  // Types must match exactly, with none of the widening C# would do: an int32 is refused for a
  // long, and the double 0.5 for a float although it would fit without loss. Arguments count from
  // 1, so the same pair fails at argument 1 of AddInt and at argument 2 of AddLong. Null is
  // refused for a struct parameter, while string and object parameters take it.
  const ErrorCase cases[] = {
      {"AddInt", Args({int64_t{1}, 2}), "argument 1 of HotFix.Tests.Calls:AddInt (int,int): int64 does not fit"},
      {"AddLong", Args({int64_t{1}, 2}), "argument 2 of HotFix.Tests.Calls:AddLong (long,long): int32 does not fit"},
      {"Half", Args({0.5}), "double does not fit"},
      {"Unbox", Args({"text"}), "System.String does not fit HotFix.Tests.Box"},
      {"Unbox", Args({point}), "HotFix.Tests.Point does not fit HotFix.Tests.Box"},
      {"SumPoint", Args({box}), "HotFix.Tests.Box does not fit HotFix.Tests.Point"},
      {"SumPoint", Args({ScriptValue()}), "null does not fit HotFix.Tests.Point"},
  };
  for (const ErrorCase& c : cases) {
    ExpectScriptError([&] { domain->InvokeStatic("HotFix.Tests.Calls", c.method, c.args); }, c.message);
  }
}

TEST_F(CallsTest, FindClassTakesNamespacesNestedTypesAndTheGlobalNamespace) {
  // A type without a namespace goes by its bare name, and a nested type follows its outer type
  // after a slash.
  const std::pair<const char*, const char*> cases[] = {
      {"GlobalType", "global"},
      {"HotFix.Tests.Outer/Inner", "inner"},
  };
  for (const auto& [type, name] : cases) {
    EXPECT_EQ(domain->Invoke(domain->FindMethod(domain->FindClass(type), "Name", 0)), name) << type;
  }
}

TEST_F(CallsTest, MissingTypesAndMethodsAreNamed) {
  ExpectScriptError([&] { (void)domain->FindClass("HotFix.Tests.Missing"); },
                    "type HotFix.Tests.Missing not found in HotFix_Tests");
  // The namespace has to be complete; the tail of HotFix.Tests.Calls is not enough.
  ExpectScriptError([&] { (void)domain->FindClass("Tests.Calls"); }, "type Tests.Calls not found");
  // When the name exists with other parameter counts, the error lists them, as in "it has 1, 2"
  // for Overloaded. A name that does not exist at all gets no such list.
  const ErrorCase cases[] = {
      {"Missing", {}, "HotFix.Tests.Calls has no method Missing with 0 parameters"},
      {"AddInt", Args({1}), "has no method AddInt with 1 parameters (it has 2)"},
      {"Overloaded", Args({1, 2, 3}), "has no method Overloaded with 3 parameters (it has 1, 2)"},
  };
  for (const ErrorCase& c : cases) {
    ExpectScriptError([&] { domain->InvokeStatic("HotFix.Tests.Calls", c.method, c.args); }, c.message);
  }
}

TEST_F(CallsTest, InvokeRefusesInstanceMethodsAndOtherArgumentCounts) {
  // FindMethod also returns instance methods; it is Invoke that turns them away, having no object
  // to call them on.
  const ScriptMethod get = domain->FindMethod(domain->FindClass("HotFix.Tests.Box"), "Get", 0);
  ExpectScriptError([&] { domain->Invoke(get); }, "HotFix.Tests.Box:Get () is not static");
  const ScriptMethod addInt = domain->FindMethod(domain->FindClass("HotFix.Tests.Calls"), "AddInt", 2);
  // Invoke gets a method already found, so it checks the count itself. InvokeStatic with one
  // argument would fail earlier, in the lookup, with a different message.
  ExpectScriptError([&] { domain->Invoke(addInt, Args({1})); }, "AddInt (int,int) takes 2 arguments, not 1");
}

TEST_F(CallsTest, UpdateThunkReceivesEachFramesValue) {
  const ScriptClass calls = domain->FindClass("HotFix.Tests.Calls");
  // The method is looked up once, and the thunk is then called like a plain function with unboxed
  // values.
  const auto update = domain->Thunk<void(float)>(domain->FindMethod(calls, "Update", 1));
  update(0.5f);
  update(0.25f);
  // 0.5, 0.25 and their sum are exact in binary, so comparing floats for equality is sound here.
  EXPECT_EQ(domain->InvokeStatic("HotFix.Tests.Calls", "GetTotal"), 0.75f);
  EXPECT_EQ(domain->InvokeStatic("HotFix.Tests.Calls", "GetFrames"), 2);

  const auto square = domain->Thunk<int32_t(int32_t)>(domain->FindMethod(calls, "Square", 1));
  EXPECT_EQ(square(9), 81);
}

TEST_F(CallsTest, InstanceThunkTakesThisFirst) {
  // The handle keeps the box alive for as long as the thunk is used on it; the thunk itself is
  // given only a bare pointer.
  const ScriptObject box = domain->InvokeStatic("HotFix.Tests.Calls", "MakeBox", Args({11})).As<ScriptObject>();
  const ScriptMethod method = domain->FindMethod(domain->FindClass("HotFix.Tests.Box"), "Get", 0);
  // The signature is the object followed by the method's own parameters, of which Get has none.
  const auto get = domain->Thunk<int32_t(MonoObject*)>(method);
  EXPECT_EQ(get(box.Target()), 11);
}

// The signature is checked when the thunk is made, so none of these is ever called. The cases
// cover a wrong parameter type, too few and too many parameters, a wrong result type and a missing
// object.
TEST_F(CallsTest, ThunkOfAnotherSignatureIsRefused) {
  const ScriptClass calls = domain->FindClass("HotFix.Tests.Calls");
  const ScriptMethod update = domain->FindMethod(calls, "Update", 1);
  const ScriptMethod square = domain->FindMethod(calls, "Square", 1);
  const ScriptMethod get = domain->FindMethod(domain->FindClass("HotFix.Tests.Box"), "Get", 0);
  ExpectScriptError([&] { (void)domain->Thunk<void(double)>(update); },
                    "thunk void(double) does not match HotFix.Tests.Calls:Update (single)");
  EXPECT_THROW((void)domain->Thunk<void()>(update), ScriptError);
  EXPECT_THROW((void)domain->Thunk<void(float, float)>(update), ScriptError);
  // The result has to match exactly too: Square returns an int32, and a wider integer is not
  // accepted for it.
  EXPECT_THROW((void)domain->Thunk<int64_t(int32_t)>(square), ScriptError);
  EXPECT_THROW((void)domain->Thunk<int32_t()>(get), ScriptError);  // `this` missing
}

}  // namespace
}  // namespace Veltra::Scripting::Testing
