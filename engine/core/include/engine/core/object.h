#pragma once
// Base of every engine object that scripts and other systems may refer to (scene objects and
// components). Each object owns one slot of a global handle table; an ObjectId names the slot and
// the generation it had when the object was made, so a stale id never reaches a newer object.
#include <compare>
#include <cstdint>

namespace Engine {

namespace Internal {
struct Lifecycle;
}

struct ObjectId {
  // Slot 0 is never used, so that a zero index can represent null.
  uint32_t index = 0;
  uint32_t generation = 0;

  bool IsNull() const { return index == 0; }
  friend auto operator<=>(const ObjectId&, const ObjectId&) = default;
};

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId Id() const { return m_id; }
  // True from the moment the object is destroyed, although its memory lives to the end of the frame.
  bool IsDestroyed() const { return m_destroyed; }

  // The live object named by `id`, or nullptr once it has been destroyed or released.
  static Object* Resolve(ObjectId id);

 protected:
  Object();

 private:
  friend struct Internal::Lifecycle;

  ObjectId m_id;
  bool m_destroyed = false;
};

}  // namespace Engine
