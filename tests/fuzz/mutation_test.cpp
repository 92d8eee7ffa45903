// The fuzz harnesses over deterministic mutations of valid inputs, in every run of the suite (the
// libFuzzer programs explore further on demand: scripts/fuzz.sh). An input that breaks a promise
// or escapes with another exception than the reader's refusal fails the test, printed in full.
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <ostream>
#include <sstream>

#include "harnesses.h"
#include "mutations.h"

namespace Veltra::Fuzz {
namespace {

constexpr int kMutants = 20000;

// The input as a C string literal, to paste into a regression test.
std::string Escaped(const std::vector<uint8_t>& bytes) {
  std::ostringstream text;
  text << '"';
  for (uint8_t byte : bytes) {
    if (byte >= 0x20 && byte < 0x7f && byte != '"' && byte != '\\')
      text << static_cast<char>(byte);
    else
      text << '\\' << static_cast<char>('0' + (byte >> 6)) << static_cast<char>('0' + ((byte >> 3) & 7))
           << static_cast<char>('0' + (byte & 7));
  }
  text << '"';
  return text.str();
}

struct HarnessCase {
  const char* name;
  std::function<bool(Input)> harness;
  std::function<Seeds()> seeds;
};

void PrintTo(const HarnessCase& harness, std::ostream* out) { *out << harness.name; }

class MutationTest : public ::testing::TestWithParam<HarnessCase> {};

TEST_P(MutationTest, NoMutantBreaksAPromiseOrEscapesTheReadersRefusal) {
  const HarnessCase& harness = GetParam();
  const Seeds seeds = harness.seeds();
  for (const std::vector<uint8_t>& seed : seeds) ASSERT_TRUE(harness.harness(seed)) << "a seed is refused: " << Escaped(seed);
  Mutator mutator(20261230, seeds);
  int accepted = 0;
  for (int round = 0; round < kMutants; ++round) {
    const std::vector<uint8_t> mutant = mutator.Next();
    try {
      accepted += harness.harness(mutant) ? 1 : 0;
    } catch (const std::exception& error) {
      FAIL() << "mutant " << round << ": " << error.what() << "\n" << Escaped(mutant);
    }
  }
  // Mutations must reach both sides of the reader, or they test nothing.
  EXPECT_GT(accepted, kMutants / 20);
  EXPECT_LT(accepted, kMutants - kMutants / 20);
}

INSTANTIATE_TEST_SUITE_P(Readers, MutationTest,
                         ::testing::Values(HarnessCase{"BundleReader", BundleReader, BundleReaderSeeds},
                                           HarnessCase{"Manifest", Manifest, ManifestSeeds},
                                           HarnessCase{"VersionAnswer", VersionAnswer, VersionAnswerSeeds}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Veltra::Fuzz
