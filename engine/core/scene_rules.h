#pragma once
// Two rules scene objects share:
//  - managers kept across scene loads keep their first instance: a copy that a later scene
//    brings removes itself as it is created;
//  - a reference a component needs but the scene left unset is reported once, not every frame.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {

class GameObject;

namespace detail {
bool keep_first(Component& self, bool is_first);
void warn_unset(const Component& self, std::string_view type, std::string_view field);
}  // namespace detail

// Call from awake. Sets `instance` to `self` and keeps its object across loads when no instance
// is alive; otherwise destroys `self`'s object. True when `self` is the instance kept.
template <class T>
bool keep_first_instance(T& self, Ref<T>& instance) {
    const bool first = !instance || instance.get() == &self;
    if (!instance) instance = Ref<T>(&self);
    return detail::keep_first(self, first);
}

// The same by tag: `self` stays unless another active object already carries `tag`.
bool keep_first_tagged(Component& self, std::string_view tag);

// True when `ref` is set. Otherwise logs one warning per component type and field for the run
// ("<type>.<field> is not set in scene <name>") and returns false: the caller returns without
// effect, as it would for a missing reference.
template <class R>
bool require_set(const Component& self, const R& ref, std::string_view type,
                 std::string_view field) {
    if (ref) return true;
    detail::warn_unset(self, type, field);
    return false;
}

// Forgets which warnings were given (a new run in the same process: tests).
void reset_unset_warnings();

}  // namespace eng
