#pragma once
// Recycling pools. Objects taken from a pool are never freed while the program runs: they go back
// to their pool and come out again, so steady-state work allocates nothing.
#include <cstdint>
#include <string>
#include <vector>

namespace Veltra::Tasks::Internal {

template <class T>
class TypedPool;

// Base of everything a TypedPool hands out: the object remembers which stack it returns to.
class Pooled {
 public:
  virtual ~Pooled() = default;

 private:
  template <class>
  friend class TypedPool;
  uint32_t m_poolSlot = 0;  // 0: not made by a pool; such objects are kept but never handed out
};

uint32_t NewPoolSlot();

// A small number per concrete type: the index of that type's stack in every TypedPool. Numbered
// during static initialisation, before any task runs, so reading it needs no guard.
template <class U>
inline const uint32_t kPoolSlot = NewPoolSlot();

std::string FormatPoolReport(int32_t liveCount, std::size_t pooledCount);

// One stack of recycled objects per concrete type derived from T.
template <class T>
class TypedPool {
 public:
  TypedPool() = default;
  TypedPool(const TypedPool&) = delete;
  TypedPool& operator=(const TypedPool&) = delete;
  ~TypedPool() { Clear(); }

  template <class U>
  U* Get() {
    ++liveCount;
    const uint32_t slot = kPoolSlot<U>;
    std::vector<T*>& stack = StackFor(slot);
    if (stack.empty()) {
      U* made = new U();
      made->m_poolSlot = slot;
      return made;
    }
    T* pooled = stack.back();
    stack.pop_back();
    return static_cast<U*>(pooled);
  }

  void Release(T* object) {
    --liveCount;
    StackFor(object->m_poolSlot).push_back(object);
  }

  // Frees every pooled object; objects in use are not touched.
  void Clear() {
    for (auto& stack : pools) {
      for (T* object : stack) delete object;
      stack.clear();
    }
  }

  [[nodiscard]] int32_t LiveCount() const noexcept { return liveCount; }
  [[nodiscard]] std::size_t PooledCount() const noexcept {
    std::size_t count = 0;
    for (const auto& stack : pools) count += stack.size();
    return count;
  }
  // "live/pooled".
  [[nodiscard]] std::string Report() const { return FormatPoolReport(liveCount, PooledCount()); }

 private:
  std::vector<T*>& StackFor(uint32_t slot) {
    if (slot >= stackCount) [[unlikely]]
      Grow(slot);
    return pools[slot];
  }
  void Grow(uint32_t slot) {
    pools.resize(slot + 1);
    stackCount = slot + 1;
  }

  std::vector<std::vector<T*>> pools;  // indexed by kPoolSlot<type>
  uint32_t stackCount = 0;             // pools.size(), kept apart: the hot path skips a division
  int32_t liveCount = 0;
};

// A pool of one type.
template <class T>
class Pool {
 public:
  Pool() = default;
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;
  ~Pool() { Clear(); }

  T* Get() {
    ++liveCount;
    if (pool.empty()) return new T();
    T* object = pool.back();
    pool.pop_back();
    return object;
  }
  void Release(T* object) {
    --liveCount;
    pool.push_back(object);
  }
  void Clear() {
    for (T* object : pool) delete object;
    pool.clear();
  }
  [[nodiscard]] int32_t LiveCount() const noexcept { return liveCount; }
  [[nodiscard]] std::size_t PooledCount() const noexcept { return pool.size(); }
  [[nodiscard]] std::string Report() const { return FormatPoolReport(liveCount, pool.size()); }

 private:
  std::vector<T*> pool;
  int32_t liveCount = 0;
};

}  // namespace Veltra::Tasks::Internal
