// Loading, unloading and reloading script domains.
#include <gtest/gtest.h>

#include "script_test_support.h"

namespace Veltra::Scripting::Testing {
namespace {

TEST(DomainTest, ReloadRunsTheChangedCodeWithFreshStatics) {
  auto first = LoadTestDomain(Build::First);
  EXPECT_EQ(first->InvokeStatic("HotFix.Tests.Version", "Number"), 1);
  EXPECT_EQ(first->InvokeStatic("HotFix.Tests.Version", "CountCalls"), 1);
  EXPECT_EQ(first->InvokeStatic("HotFix.Tests.Version", "CountCalls"), 2);
  // Only one script domain may be loaded at a time, so the first has to be destroyed before the
  // changed build is loaded.
  first.reset();

  const auto changed = LoadTestDomain(Build::Changed);
  EXPECT_EQ(changed->InvokeStatic("HotFix.Tests.Version", "Number"), 2);
  // The counter stood at 2 when the first domain went, so a 1 here shows that statics start afresh
  // with each load.
  EXPECT_EQ(changed->InvokeStatic("HotFix.Tests.Version", "CountCalls"), 1);
}

TEST(DomainTest, HandlesOfAnUnloadedDomainAreRefused) {
  auto first = LoadTestDomain(Build::First);
  const ScriptClass oldClass = first->FindClass("HotFix.Tests.Version");
  const ScriptMethod oldMethod = first->FindMethod(oldClass, "Number", 0);
  const ScriptClass calls = first->FindClass("HotFix.Tests.Calls");
  const auto oldThunk = first->Thunk<void(float)>(first->FindMethod(calls, "Update", 1));
  const ScriptObject oldBox = first->InvokeStatic("HotFix.Tests.Calls", "MakeBox", Args({3})).As<ScriptObject>();
  // Proves the box was alive before the unload, so the null target further down comes from the
  // unload and not from a failed MakeBox.
  ASSERT_NE(oldBox.Target(), nullptr);
  first.reset();

  const auto changed = LoadTestDomain(Build::Changed);
  ExpectScriptError([&] { changed->Invoke(oldMethod); }, "handle from another load");
  ExpectScriptError([&] { (void)changed->FindMethod(oldClass, "Number", 0); }, "handle from another load");
  ExpectScriptError([&] { oldThunk(0.1f); }, "thunk whose script domain was unloaded");
  EXPECT_EQ(oldBox.Target(), nullptr);
  // A box whose object went with its domain can still be passed as an argument: the script
  // receives null instead of the call being refused, unlike the stale method, class and thunk
  // above.
  EXPECT_EQ(changed->InvokeStatic("HotFix.Tests.Calls", "Describe", Args({oldBox})), "null");
}

TEST(DomainTest, OneDomainAtATime) {
  const auto domain = LoadTestDomain();
  ExpectScriptError([] { LoadTestDomain(); }, "another script domain is loaded; destroy it first");
  // The refused second load must leave the loaded domain usable.
  EXPECT_EQ(domain->InvokeStatic("HotFix.Tests.Version", "Number"), 1);
}

TEST(DomainTest, BytesThatAreNoAssemblyAreRefused) {
  const std::vector<uint8_t> garbage(512, 0x5A);
  // Messages are matched as substrings. The garbage case therefore checks only the prefix naming
  // the assembly, whatever reason the runtime gives after it.
  const struct {
    const char* name;
    std::span<const uint8_t> dll;
    const char* message;
  } cases[] = {{"empty", {}, "load of HotFix_Tests: the assembly is empty"},
               {"garbage", garbage, "load of HotFix_Tests: "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectScriptError([&] { ScriptDomain::Load(c.dll, {}, "HotFix_Tests"); }, c.message);
  }
  // A failed load leaves no domain behind.
  EXPECT_EQ(LoadTestDomain()->InvokeStatic("HotFix.Tests.Version", "Number"), 1);
}

}  // namespace
}  // namespace Veltra::Scripting::Testing
