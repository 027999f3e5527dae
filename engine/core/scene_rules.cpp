/*
 * Settles which copy of a persistent object survives and logs each missing reference once. The
 * keep functions either mark self's object to outlive scene loads or destroy it, while warn_unset
 * remembers what it has logged until reset_unset_warnings empties the set.
 */
#include "engine/core/scene_rules.h"

#include <set>
#include <string>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace eng {

namespace {
std::set<std::string, std::less<>>& given() {
    static std::set<std::string, std::less<>> warnings;
    return warnings;
}
}  // namespace

bool detail::keep_first(Component& self, bool is_first) {
    if (is_first) {
        World::current().dont_destroy_on_load(self.game_object());
        return true;
    }
    destroy(self.game_object());
    return false;
}

bool keep_first_tagged(Component& self, std::string_view tag) {
    // Inactive holders of the tag do not count, so self can stay beside one.
    for (GameObject* other : World::current().find_all_with_tag(tag))
        if (other != &self.game_object() && other->active_in_hierarchy()) {
            destroy(self.game_object());
            return false;
        }
    World::current().dont_destroy_on_load(self.game_object());
    return true;
}

void detail::warn_unset(const Component& self, std::string_view type, std::string_view field) {
    // The key leaves out scene and object, so a second object lacking the same field stays silent.
    std::string key;
    key.reserve(type.size() + field.size() + 1);
    key.append(type).append(".").append(field);
    if (given().count(key)) return;
    std::string scene = World::has_current() ? World::current().active_scene_name() : "";
    log::warning(key + " is not set in scene " + scene + " (object " + self.game_object().name() +
                 ")");
    given().insert(std::move(key));
}

void reset_unset_warnings() { given().clear(); }

}  // namespace eng
