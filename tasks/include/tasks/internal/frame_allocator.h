#pragma once
// Coroutine frames of task bodies come from here: size classes of 64 bytes with free lists, so a
// body that is created and finished every frame reuses the same memory. Main thread only.
#include <cstddef>

namespace Veltra::Tasks::Internal {

class FrameAllocator {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* block, std::size_t size) noexcept;
};

}  // namespace Veltra::Tasks::Internal
