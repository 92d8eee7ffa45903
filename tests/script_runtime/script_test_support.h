#pragma once
// Shared pieces of the script runtime tests: the runtime started once per test binary, the test
// assemblies (two builds of HotFix_Tests, the second with a changed Version class), and a look at
// which TCP ports this process listens on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "script_runtime/script_domain.h"
#include "script_runtime/script_runtime.h"

namespace Veltra::Scripting {

// Readable values in failure messages.
inline void PrintTo(const ScriptValue& value, std::ostream* out) {
  *out << KindName(value.Kind());
  std::visit(
      [out](const auto& held) {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, std::string>) *out << " \"" << held << "\"";
        else if constexpr (std::is_arithmetic_v<T>) *out << " " << held;
      },
      value.Get());
}

}  // namespace Veltra::Scripting

namespace Veltra::Scripting::Testing {

// Starts the runtime with `options` before the first test, with Mono's crash reporting (gdb,
// crash files) kept out of test runs.
class RuntimeEnvironment : public testing::Environment {
 public:
  explicit RuntimeEnvironment(RuntimeOptions options) : options_(options) {}
  void SetUp() override;

 private:
  RuntimeOptions options_;
};

enum class Build { First, Changed };

struct AssemblyFiles {
  std::vector<uint8_t> dll;
  std::vector<uint8_t> symbols;
};

AssemblyFiles ReadAssembly(Build build);
// A domain of the test assembly, with its symbols unless `withSymbols` is false.
std::unique_ptr<ScriptDomain> LoadTestDomain(Build build = Build::First, bool withSymbols = true);
std::vector<ScriptValue> Args(std::initializer_list<ScriptValue> values);

// Expects `call` to throw a ScriptError whose message contains `part`.
template <class Call>
void ExpectScriptError(Call call, const std::string& part) {
  EXPECT_THAT(call, testing::ThrowsMessage<ScriptError>(testing::HasSubstr(part)));
}

// The 1-based line of the first line of `file` (in the C# test sources) containing `marker`.
int LineOf(const std::string& file, const std::string& marker);

// Whether this process holds a TCP socket listening on `port`, on any address.
bool ProcessListensOn(int port);

}  // namespace Veltra::Scripting::Testing
