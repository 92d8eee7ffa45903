#pragma once
// A weak handle to an engine object. It answers "does the object still exist and is it not
// destroyed" without ever dangling, which makes it the only safe way for scripts and long-lived
// systems to hold on to scene objects and components.
#include <concepts>
#include <cstddef>

#include "engine/core/object.h"

namespace Engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  // Object::Id by its full name: a component may have a field of its own called Id.
  Ref(T* object) : m_id(object ? object->Object::Id() : ObjectId{}) {}  // NOLINT: implicit like a pointer
  template <class U>
    requires std::convertible_to<U*, T*>
  Ref(const Ref<U>& other) : m_id(other.Id()) {}  // NOLINT: derived to base, like a pointer

  // The object, or nullptr when the handle is null or the object has been destroyed.
  // Checked here rather than on the class, so that a Ref, like a pointer, can name a type that is
  // only declared yet.
  [[nodiscard]] T* Get() const {
    static_assert(std::derived_from<T, Object>, "Ref<T> refers to engine objects only");
    return static_cast<T*>(Object::Resolve(m_id));
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  [[nodiscard]] ObjectId Id() const noexcept { return m_id; }

  // Two handles are equal when they name the same object, whether or not it still lives.
  friend bool operator==(const Ref& a, const Ref& b) { return a.m_id == b.m_id; }
  // Comparing with nullptr asks the same question as the bool conversion: is there a live object.
  friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

 private:
  ObjectId m_id;
};

}  // namespace Engine
