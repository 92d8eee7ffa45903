#pragma once
// Base of every engine object that scripts and other systems may refer to (scene objects and
// components). Each object owns one slot of a global handle table; an ObjectId names the slot and
// the generation it had when the object was made, so a stale id never reaches a newer object.
#include <compare>
#include <cstdint>
#include <vector>

namespace Engine {

class Object;

namespace Internal {
struct Lifecycle;

// The handle table behind ObjectId: one slot per live object. Slots are reused with a new
// generation, and the table is never reset, not even between players, so a handle kept from an
// earlier player can never resolve to an object of a later one. Inline, since every Ref
// dereference reads it; never destroyed, so objects that outlive static destruction still find it.
struct HandleSlot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
struct HandleTable {
  std::vector<HandleSlot> slots = std::vector<HandleSlot>(1);  // slot 0 stays empty: index 0 is null
  std::vector<uint32_t> free;
};
inline HandleTable& handleTable = *new HandleTable;
}  // namespace Internal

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
  static Object* Resolve(ObjectId id) {
    const Internal::HandleTable& table = Internal::handleTable;
    if (id.IsNull() || id.index >= table.slots.size()) return nullptr;
    const Internal::HandleSlot& slot = table.slots[id.index];
    if (slot.generation != id.generation || !slot.object || slot.object->m_destroyed) return nullptr;
    return slot.object;
  }

 protected:
  Object();

 private:
  friend struct Internal::Lifecycle;

  ObjectId m_id;
  bool m_destroyed = false;
};

}  // namespace Engine
