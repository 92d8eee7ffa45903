#pragma once
// Deterministic mutations of valid inputs, the first steps a fuzzer takes without its coverage
// feedback: bit flips, bytes of special meaning to the formats (separators, quotes, digits), bytes
// inserted and removed, slices copied, cuts, little-endian integers at their limits, numbers of
// every awkward shape, and splices of two seeds. The same seed number gives the same inputs.
#include <cstdint>
#include <random>
#include <vector>

#include "harnesses.h"

namespace Veltra::Fuzz {

class Mutator {
 public:
  Mutator(uint32_t seed, Seeds seeds);
  // One of the seeds with one to four mutations.
  std::vector<uint8_t> Next();

 private:
  void MutateOnce(std::vector<uint8_t>& bytes);
  size_t Below(size_t limit);

  std::mt19937 m_random;
  Seeds m_seeds;
};

}  // namespace Veltra::Fuzz
