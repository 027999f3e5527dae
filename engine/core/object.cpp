/*
 * Gives every Object a registry slot and a generation, by which a Ref can tell that its target is
 * gone. Construction reuses a free slot or grows the registry; destruction clears the entry,
 * raises its generation and frees the slot. While g_clone_map is set, a copy claims the slot
 * mapped from its source instead. This shared state has no locking.
 */
#include "engine/core/object.h"

#include <algorithm>

namespace eng {
namespace detail {
std::vector<RegistryEntry>& registry() {
    // The one initial entry occupies slot 0, so the first slot handed out is 1.
    static std::vector<RegistryEntry> entries(1);
    return entries;
}
static std::vector<uint32_t>& free_slots() {
    static std::vector<uint32_t> slots;
    return slots;
}
const CloneMap* g_clone_map = nullptr;

bool CloneMap::lookup(uint32_t slot, uint32_t& new_slot, uint32_t& new_gen) const {
    // from_slot has to be sorted ascending, with the other two arrays in matching order. A miss
    // leaves the outputs untouched, so a Ref being copied keeps its original target.
    auto it = std::lower_bound(from_slot.begin(), from_slot.end(), slot);
    if (it == from_slot.end() || *it != slot) return false;
    size_t i = size_t(it - from_slot.begin());
    new_slot = to_slot[i];
    new_gen = to_gen[i];
    return true;
}

// Slots reserved ahead of a clone, claimed by the copies in order.
static bool claim_reserved(const Object* source, uint32_t& slot, uint32_t& gen) {
    if (!g_clone_map) return false;
    return g_clone_map->lookup(source->slot(), slot, gen);
}
}  // namespace detail

namespace detail {
void reserve_slot(uint32_t& slot, uint32_t& gen);
}

static void take_slot(Object* self, uint32_t& slot, uint32_t& gen) {
    detail::reserve_slot(slot, gen);
    // Indexed only after reserve_slot(), because growing the registry can move its entries.
    detail::registry()[slot].ptr = self;
}

Object::Object() { take_slot(this, slot_, gen_); }

Object::Object(const Object& other) {
    if (detail::claim_reserved(&other, slot_, gen_)) {
        detail::registry()[slot_].ptr = this;
    } else {
        take_slot(this, slot_, gen_);
    }
}

Object::~Object() {
    auto& e = detail::registry()[slot_];
    if (e.ptr == this) {
        e.ptr = nullptr;
        // A Ref holding generation 5 no longer matches 6, even once the slot is reused.
        ++e.gen;
        if (e.gen == 0) e.gen = 1;
        detail::free_slots().push_back(slot_);
    }
}

// Reserves a fresh slot (not yet bound) for a clone; used by World::instantiate.
namespace detail {
void reserve_slot(uint32_t& slot, uint32_t& gen) {
    auto& reg = registry();
    auto& fs = free_slots();
    if (!fs.empty()) {
        slot = fs.back();
        fs.pop_back();
    } else {
        slot = uint32_t(reg.size());
        reg.push_back({});
    }
    gen = reg[slot].gen;
}
void release_reserved_slot(uint32_t slot) {
    auto& e = registry()[slot];
    // Only an unclaimed reservation is given back here; a bound slot is freed by its object's
    // destructor.
    if (!e.ptr) {
        ++e.gen;
        free_slots().push_back(slot);
    }
}
}  // namespace detail

}  // namespace eng
