#pragma once
// Counts the global heap allocations of a test binary, so a test can prove that steady-state work
// allocates nothing. It replaces the global operator new and delete: include it in exactly one
// source file of a binary, and keep such tests in a binary of their own (GoogleTest itself
// allocates between tests).
#include <cstdlib>
#include <new>

struct TestAllocations {
  static inline bool counting = false;
  static inline long count = 0;
};

inline void* CountedAllocate(std::size_t size) {
  if (TestAllocations::counting) ++TestAllocations::count;
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (TestAllocations::counting) ++TestAllocations::count;
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
