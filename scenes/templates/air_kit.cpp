/*
 * Gives a template the enemy blast's tag and trigger circle.
 */
#include "scenes/templates/air_kit.h"

#include "engine/core/physics2d.h"
#include "game/ids.h"

namespace scenes {

void make_enemy_blast(eng::GameObject& t, float drawn_size) {
    t.set_tag(ids::tag::kEnemySmallExp);
    auto& reach = t.add_component<eng::CircleCollider2D>();
    // A drawn size of 3.4 gives radius 1.7.
    reach.set_radius(drawn_size * kEnemyBlastReach);
    reach.set_trigger(true);
}

}  // namespace scenes
