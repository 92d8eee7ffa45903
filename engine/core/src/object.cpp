/*
 * Registers each object in a shared handle table under a slot index and a generation, and frees
 * the slot when the object dies.
 */
#include "engine/core/object.h"

namespace Engine {

Object::Object() {
  Internal::HandleTable& table = Internal::handleTable;
  uint32_t index;
  if (table.free.empty()) {
    index = static_cast<uint32_t>(table.slots.size());
    table.slots.emplace_back();
  } else {
    index = table.free.back();
    table.free.pop_back();
  }
  Internal::HandleSlot& slot = table.slots[index];
  slot.object = this;
  m_id = {index, slot.generation};
}

Object::~Object() {
  Internal::HandleTable& table = Internal::handleTable;
  Internal::HandleSlot& slot = table.slots[m_id.index];
  slot.object = nullptr;
  // An id {3, 0} stops matching once slot 3 moves to generation 1, even after a new object reuses
  // it.
  ++slot.generation;
  table.free.push_back(m_id.index);
}

}  // namespace Engine
