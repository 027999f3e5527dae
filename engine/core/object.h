#pragma once
// Everything that can be destroyed (objects, components) is an Object with a slot in one registry;
// game code reaches it through Ref<T>, which reads as null once the target is gone.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace eng {

class Object {
public:
    Object();
    Object(const Object& other);  // a clone gets its own slot (see CloneScope)
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return gen_; }

private:
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

namespace detail {
struct RegistryEntry {
    Object* ptr = nullptr;
    uint32_t gen = 1;
};
// Slot 0 is never used, so a zero Ref is null.
std::vector<RegistryEntry>& registry();

// While a template is being cloned, references into the template are redirected to the
// matching parts of the clone, the way a designer's wiring inside a template would be.
struct CloneMap {
    std::vector<uint32_t> from_slot, to_slot, to_gen;
    bool lookup(uint32_t slot, uint32_t& new_slot, uint32_t& new_gen) const;
};
extern const CloneMap* g_clone_map;
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* target) {
        if (target) {
            slot_ = static_cast<const Object*>(target)->slot();
            gen_ = static_cast<const Object*>(target)->generation();
        }
    }
    Ref(const T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}
    Ref(const Ref& other) : slot_(other.slot_), gen_(other.gen_) {
        if (detail::g_clone_map && slot_) detail::g_clone_map->lookup(slot_, slot_, gen_);
    }
    Ref& operator=(const Ref& other) = default;

    T* get() const {
        if (!slot_) return nullptr;
        const auto& e = detail::registry()[slot_];
        return e.gen == gen_ ? static_cast<T*>(e.ptr) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }
    void reset() { slot_ = gen_ = 0; }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

// Cast a handle to a derived type; null when the target is gone or of another type.
template <class T, class U>
Ref<T> ref_cast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace eng
