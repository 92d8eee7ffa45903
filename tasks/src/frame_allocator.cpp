/*
 * Recycles memory blocks through one free list per 64-byte size class, while zero and oversized
 * requests go straight to the heap. Free must get the size given to Allocate, because the size
 * alone picks the list or the heap.
 */
#include "tasks/internal/frame_allocator.h"

#include <new>

namespace Veltra::Tasks::Internal {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClassCount = 32;  // frames up to 2 KiB are pooled; larger ones are rare
constexpr std::size_t kLargest = kGranule * kClassCount;

struct FreeBlock {
  FreeBlock* next;
};

FreeBlock* g_freeLists[kClassCount] = {};

// Sizes 1 to 64 give class 0 and 2048 gives 31; zero would wrap round, so callers test it first.
std::size_t ClassOf(std::size_t size) { return (size - 1) / kGranule; }

}  // namespace

void* FrameAllocator::Allocate(std::size_t size) {
  if (size == 0 || size > kLargest) return ::operator new(size);
  const std::size_t sizeClass = ClassOf(size);
  if (FreeBlock* block = g_freeLists[sizeClass]) {
    g_freeLists[sizeClass] = block->next;
    return block;
  }
  // The full class size, so any later request of this class fits the block.
  return ::operator new((sizeClass + 1) * kGranule);
}

void FrameAllocator::Free(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  if (size == 0 || size > kLargest) {
    ::operator delete(block);
    return;
  }
  auto* freed = static_cast<FreeBlock*>(block);
  const std::size_t sizeClass = ClassOf(size);
  freed->next = g_freeLists[sizeClass];
  g_freeLists[sizeClass] = freed;
}

}  // namespace Veltra::Tasks::Internal
