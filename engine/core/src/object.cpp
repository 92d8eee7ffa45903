#include "engine/core/object.h"

#include <vector>

namespace Engine {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// The table is never reset, not even between players: generations only grow, so a handle kept
// from an earlier player can never resolve to an object of a later one.
struct HandleTable {
  std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays empty: index 0 is null
  std::vector<uint32_t> free;
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

}  // namespace

Object::Object() {
  HandleTable& table = Table();
  uint32_t index;
  if (table.free.empty()) {
    index = static_cast<uint32_t>(table.slots.size());
    table.slots.emplace_back();
  } else {
    index = table.free.back();
    table.free.pop_back();
  }
  Slot& slot = table.slots[index];
  slot.object = this;
  m_id = {index, slot.generation};
}

Object::~Object() {
  HandleTable& table = Table();
  Slot& slot = table.slots[m_id.index];
  slot.object = nullptr;
  ++slot.generation;
  table.free.push_back(m_id.index);
}

Object* Object::Resolve(ObjectId id) {
  const HandleTable& table = Table();
  if (id.IsNull() || id.index >= table.slots.size()) return nullptr;
  const Slot& slot = table.slots[id.index];
  if (slot.generation != id.generation || !slot.object || slot.object->m_destroyed) return nullptr;
  return slot.object;
}

}  // namespace Engine
