/*
 * Supplies new aligned blocks, carving small ones in turn from 64 KiB chunks and taking larger
 * ones singly from the heap. Under AddressSanitizer it can also close the part of a block behind
 * its header and open the whole block again.
 */
#include "tasks/internal/node_blocks.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace Veltra::Tasks::Internal {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

// The chunk that small blocks are being carved from.
char* g_chunk = nullptr;
std::size_t g_chunkLeft = 0;

}  // namespace

void* NodeBlocks::Fresh(uint32_t sizeClass) {
  const std::size_t size = SizeOf(sizeClass);
  if (size > kGranule * kGranuleClasses) return ::operator new(size, std::align_val_t{kGranule});
  if (g_chunkLeft < size) {
    g_chunk = static_cast<char*>(::operator new(kChunk, std::align_val_t{kGranule}));
    g_chunkLeft = kChunk;  // the tail of the previous chunk is left unused
  }
  void* block = g_chunk;
  g_chunk += size;
  g_chunkLeft -= size;
  return block;
}

#if defined(__SANITIZE_ADDRESS__)
void NodeBlocks::PoisonBehindHeader(void* block, std::size_t headerSize, uint32_t sizeClass) noexcept {
  // The header stays readable, because holders of an old reference still compare the id in it.
  ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + headerSize, SizeOf(sizeClass) - headerSize);
}
void NodeBlocks::UnpoisonBlock(void* block, uint32_t sizeClass) noexcept {
  ASAN_UNPOISON_MEMORY_REGION(block, SizeOf(sizeClass));
}
#endif

}  // namespace Veltra::Tasks::Internal
