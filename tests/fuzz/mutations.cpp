/*
 * Derives damaged inputs from valid seeds: each call copies a random seed and applies one to four
 * random edits to it. Every choice draws from one generator, so with the same standard library the
 * same seed number and seeds give the same mutants in the same order. Adding or moving a draw
 * changes the mutants that follow.
 */
#include "mutations.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace Veltra::Fuzz {
namespace {

// The length is explicit because the leading zero byte would otherwise end the string at once; it
// must match the number of characters.
constexpr std::string_view kSpecialBytes = std::string_view("\0\x01\x7f\x80\xff|\n\r\"\\{}[],:.-+e09 /%#?", 27);
constexpr std::array<uint32_t, 7> kLimits = {0, 1, 0x7fffffff, 0x80000000, 0xffffffff, 0xffff, 0x10000};
// Some lie just outside a type's range: 2147483648 is one above the largest signed 32-bit value.
constexpr std::array<std::string_view, 11> kNumbers = {
    "0", "-1", "2147483648", "4294967297", "1e10", "1e99999", "1.9", "18446744073709551616", "-0", "true", "\"7\""};

}  // namespace

Mutator::Mutator(uint32_t seed, Seeds seeds) : m_random(seed), m_seeds(std::move(seeds)) {}

// A limit of 0 is handled apart, since limit - 1 would wrap around.
size_t Mutator::Below(size_t limit) { return limit == 0 ? 0 : std::uniform_int_distribution<size_t>(0, limit - 1)(m_random); }

std::vector<uint8_t> Mutator::Next() {
  // Needs at least one seed.
  std::vector<uint8_t> bytes = m_seeds[Below(m_seeds.size())];
  for (size_t count = 1 + Below(4); count > 0; --count) MutateOnce(bytes);
  return bytes;
}

void Mutator::MutateOnce(std::vector<uint8_t>& bytes) {
  // May equal the size, which lets insertions append; the cases that overwrite a byte check for
  // it.
  const size_t at = Below(bytes.size() + 1);
  switch (Below(9)) {
    case 0:
      if (at < bytes.size()) bytes[at] ^= static_cast<uint8_t>(1u << Below(8));
      break;
    case 1:
      if (at < bytes.size()) bytes[at] = static_cast<uint8_t>(kSpecialBytes[Below(kSpecialBytes.size())]);
      break;
    case 2:
      bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                   Below(2) ? static_cast<uint8_t>(Below(256)) : static_cast<uint8_t>(kSpecialBytes[Below(kSpecialBytes.size())]));
      break;
    case 3: {
      const size_t end = std::min(bytes.size(), at + 1 + Below(8));
      if (at < end) bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(end));
      break;
    }
    case 4: {
      if (bytes.empty()) break;
      const size_t from = Below(bytes.size());
      const size_t length = std::min(bytes.size() - from, 1 + Below(32));
      // Copied out first, because inserting a vector's own range into itself is not allowed.
      const std::vector<uint8_t> slice(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                                       bytes.begin() + static_cast<std::ptrdiff_t>(from + length));
      bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), slice.begin(), slice.end());
      break;
    }
    case 5:
      bytes.resize(at);
      break;
    case 6: {
      // Three times in four a limit, otherwise the size give or take one. It is written low byte
      // first, so 0x10000 becomes 00 00 01 00, and is cut off at the end of the input.
      const uint32_t value = Below(4) ? kLimits[Below(kLimits.size())] : static_cast<uint32_t>(bytes.size() + Below(3) - 1);
      for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
      break;
    }
    case 7: {
      // The next run of digits becomes a number of another shape.
      auto digit = std::find_if(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end(),
                                [](uint8_t byte) { return byte >= '0' && byte <= '9'; });
      // With no digit after the position, both iterators are at the end and the number is
      // appended.
      auto end = std::find_if(digit, bytes.end(), [](uint8_t byte) { return byte < '0' || byte > '9'; });
      const std::string_view number = kNumbers[Below(kNumbers.size())];
      // Taken before the erase, which invalidates the iterator.
      const auto offset = digit - bytes.begin();
      bytes.erase(digit, end);
      bytes.insert(bytes.begin() + offset, number.begin(), number.end());
      break;
    }
    default: {
      // Joins the start of this input to the tail of a seed; either part may be empty.
      const std::vector<uint8_t>& other = m_seeds[Below(m_seeds.size())];
      const size_t from = Below(other.size() + 1);
      bytes.resize(at);
      bytes.insert(bytes.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
      break;
    }
  }
}

}  // namespace Veltra::Fuzz
