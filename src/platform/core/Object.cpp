/*
 * Gives each Object a slot in a shared table for as long as it lives and turns handles back into
 * pointers. The constructor takes a slot, the destructor frees it, and resolve compares
 * generations so that a reused slot does not answer to old handles. Nothing here locks the table.
 */
#include "platform/core/Object.h"

namespace lp {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used
    std::vector<std::uint32_t> free;
};

Table& table() {
    static Table t;
    return t;
}

} // namespace

Object::Object() {
    auto& t = table();
    std::uint32_t index;
    if (!t.free.empty()) {
        // The most recently freed slot is reused first.
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = this;
    handle_ = {index, t.slots[index].generation};
}

Object::~Object() {
    auto& t = table();
    Slot& s = t.slots[handle_.index];
    s.object = nullptr;
    // A handle {5, 1} stops resolving here, because slot 5 moves to generation 2 before anyone can
    // take it again.
    ++s.generation;
    t.free.push_back(handle_.index);
}

Object* Object::resolve(HandleId id) {
    auto& t = table();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

} // namespace lp
