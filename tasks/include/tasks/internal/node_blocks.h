#pragma once
// Memory of task nodes. Every task node sits at the start of a block from here, alone (leaves,
// combined waits, foreign bodies) or followed by its coroutine frame. Blocks are recycled by size
// class and never given back to the system, so the header of a node stays readable after its task
// ended: a stale handle or wait entry reads id 0 or another use's id, never freed memory. Main
// thread only.
#include <bit>
#include <cstddef>
#include <cstdint>

namespace Veltra::Tasks::Internal {

class NodeBlocks {
 public:
  static constexpr std::size_t kGranule = 64;
  static constexpr uint32_t kGranuleClasses = 32;  // up to 2 KiB
  static constexpr uint32_t kClassCount = 64;

  // Size classes: 64-byte steps up to 2 KiB, then powers of two from 4 KiB.
  [[nodiscard]] static constexpr uint32_t ClassOf(std::size_t size) noexcept {
    if (size <= kGranule * kGranuleClasses) return size == 0 ? 0 : static_cast<uint32_t>((size - 1) / kGranule);
    return kGranuleClasses + static_cast<uint32_t>(std::bit_width(size - 1)) - 12;
  }
  [[nodiscard]] static constexpr std::size_t SizeOf(uint32_t sizeClass) noexcept {
    if (sizeClass < kGranuleClasses) return (sizeClass + 1) * kGranule;
    return std::size_t{1} << (sizeClass - kGranuleClasses + 12);
  }
  // Memory that has never held a node; small blocks are carved from larger chunks so that nodes
  // created together lie together.
  [[nodiscard]] static void* Fresh(uint32_t sizeClass);

  // AddressSanitizer: the part of a pooled block behind its header is poisoned, so touching a
  // released task's result or frame is reported.
#if defined(__SANITIZE_ADDRESS__)
  static void PoisonBehindHeader(void* block, std::size_t headerSize, uint32_t sizeClass) noexcept;
  static void UnpoisonBlock(void* block, uint32_t sizeClass) noexcept;
#else
  static void PoisonBehindHeader(void* /*block*/, std::size_t /*headerSize*/, uint32_t /*sizeClass*/) noexcept {}
  static void UnpoisonBlock(void* /*block*/, uint32_t /*sizeClass*/) noexcept {}
#endif
};

}  // namespace Veltra::Tasks::Internal
