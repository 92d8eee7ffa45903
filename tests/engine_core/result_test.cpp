// Result: a value or the reason for an expected failure; reading the value of a failure is misuse.
#include "engine/core/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace Engine {
namespace {

Result<std::unique_ptr<int>> Parse(const std::string& text) {
  if (text.empty()) return Failure("nothing to parse");
  return std::make_unique<int>(std::stoi(text));
}

TEST(ResultTest, HoldsAValueOrTheReasonAndRefusesToHandOutAValueItHasNot) {
  Result<std::unique_ptr<int>> parsed = Parse("42");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed.Error(), "");
  EXPECT_EQ(*std::move(parsed).Value(), 42);  // move-only values move out

  const Result<std::unique_ptr<int>> failed = Parse("");
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.Error(), "nothing to parse");
  EXPECT_THROW((void)failed.Value(), std::logic_error);

  // What a task's result slot holds before the task returns.
  const Result<int> unset;
  EXPECT_FALSE(unset);
  EXPECT_EQ(unset.Error(), "no result");

  const Result<> held;
  EXPECT_TRUE(held);
  const Result<> refused = Failure("the signature does not match");
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.Error(), "the signature does not match");
}

}  // namespace
}  // namespace Engine
