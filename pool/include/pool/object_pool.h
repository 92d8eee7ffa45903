#pragma once
// A pool of reusable elements of any type. It never makes elements: they enter only through
// Release, and Get hands back the one released last. Optional actions run on each element as it
// is taken and as it is given back.
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace Veltra {

// What the pool manager keeps of every typed pool, so that it can tell their element types apart.
class ObjectPoolBase {
 public:
  virtual ~ObjectPoolBase() = default;
};

template <class T>
class ObjectPool final : public ObjectPoolBase {
 public:
  using Action = std::function<void(T)>;

  ObjectPool(Action actionOnGet, Action actionOnRelease)
      : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)) {}

  // The element released last, after the get action ran on it. Throws std::out_of_range when
  // nothing is parked.
  T Get() {
    if (m_Stack.empty()) throw std::out_of_range("Stack empty.");
    T element = std::move(m_Stack.back());
    m_Stack.pop_back();
    ++m_handedOut;
    if (m_ActionOnGet) m_ActionOnGet(element);
    return element;
  }

  // Parks `element` after the release action ran on it. Releasing the element that is already on
  // top is reported, and it is then parked twice.
  void Release(T element) {
    if constexpr (std::equality_comparable<T>) {
      if (!m_Stack.empty() && m_Stack.back() == element) {
        Engine::Log::Error("Internal error. Trying to destroy object that is already released to pool.");
      }
    }
    // An element given back that the pool did not hand out is new to it.
    if (m_handedOut > 0) {
      --m_handedOut;
    } else {
      ++m_countAll;
    }
    if (m_ActionOnRelease) m_ActionOnRelease(element);
    m_Stack.push_back(std::move(element));
  }

  // Every element the pool accounts for: the parked ones and those it handed out.
  int countAll() const { return m_countAll; }
  int countInactive() const { return static_cast<int>(m_Stack.size()); }
  int countActive() const { return countAll() - countInactive(); }

 private:
  // The top of the stack is the back. Its capacity only grows, so a pool that has held n elements
  // takes and parks up to n again without allocating.
  std::vector<T> m_Stack;
  Action m_ActionOnGet;
  Action m_ActionOnRelease;
  int m_countAll = 0;
  int m_handedOut = 0;
};

}  // namespace Veltra
