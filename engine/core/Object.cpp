/*
 * Gives each live object a slot in a process-wide table and resolves handles by comparing
 * generations. Construction reuses a freed slot or appends one; destruction empties the slot,
 * advances its generation and queues it for reuse.
 */
#include "engine/core/Object.h"

#include <vector>

#include "engine/core/SmallBlocks.h"

namespace Engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};

struct ObjectTable {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    std::uint64_t created = 0;
    std::size_t live = 0;
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

} // namespace

Object::Object() {
    auto& t = Table();
    std::uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    Slot& slot = t.slots[index];
    // Generations start at 1 so that a zero handle never resolves.
    if (++slot.generation == 0) slot.generation = 1;
    slot.object = this;
    // The first object in slot 0 gets {0, 1}. Its destruction moves the slot to 2 and the next
    // occupant gets {0, 3}, so the old handle matches neither.
    handle = {index, slot.generation};
    creationIndex = ++t.created;
    ++t.live;
}

Object::~Object() {
    auto& t = Table();
    Slot& slot = t.slots[handle.index];
    slot.object = nullptr;
    // Bump the generation now, so that every handle to this object stops resolving at once.
    if (++slot.generation == 0) slot.generation = 1;
    t.freeSlots.push_back(handle.index);
    --t.live;
}

Object* Object::Resolve(ObjectHandle h) {
    if (h.generation == 0) return nullptr;
    auto& t = Table();
    // FromPacked can build a handle from any integer, so the index is checked before use.
    if (h.index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[h.index];
    return slot.generation == h.generation ? slot.object : nullptr;
}

std::size_t Object::LiveCount() { return Table().live; }

void* Object::operator new(std::size_t bytes) { return SmallBlocks::Allocate(bytes); }
// The virtual destructor makes bytes the size of the full derived type, matching what was
// allocated.
void Object::operator delete(void* block, std::size_t bytes) noexcept { SmallBlocks::Free(block, bytes); }
// Over-aligned types bypass the small blocks; this pair must keep using the same global allocator.
void* Object::operator new(std::size_t bytes, std::align_val_t alignment) { return ::operator new(bytes, alignment); }
void Object::operator delete(void* block, std::size_t bytes, std::align_val_t alignment) noexcept {
    ::operator delete(block, bytes, alignment);
}

} // namespace Engine
