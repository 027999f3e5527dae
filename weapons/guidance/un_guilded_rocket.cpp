/*
 * Ends a dart's flight, either by a burst on contact or by removal once out of view. The first
 * accepted contact sets `exploded_`, which turns away later ones.
 */
#include "weapons/guidance/un_guilded_rocket.h"

#include "game/ids.h"
#include "engine/core/game_object.h"
#include "engine/core/physics2d.h"
#include "engine/core/world.h"
#include "weapons/guidance/guided_flight.h"

bool UnGuildedRocket::is_dart_target(const eng::GameObject& other) {
    namespace tag = ids::tag;
    return other.compare_tag(tag::kMissile) || other.compare_tag(tag::kJet) ||
           other.compare_tag(tag::kBomber) || other.compare_tag(tag::kClusterSubmunition) ||
           other.compare_tag(tag::kBomb);
}

void UnGuildedRocket::on_trigger_enter(eng::Collider2D& other) {
    eng::GameObject& self = game_object();
    if (exploded_ || self.destroy_requested()) return;
    const eng::GameObject& hit = other.game_object();
    // With `radar` unset this compares null with a real address, so only the tags decide.
    const bool own_marker = radar.get() == &hit;
    if (!own_marker && !is_dart_target(hit)) return;
    // Set even when `missileExp` is null: such a dart shows no burst but still halts and goes.
    exploded_ = true;
    if (const eng::GameObject* boom = missileExp.get()) {
        const eng::GameObject* point = explosion_point.get();
        const eng::Vec3 at = point ? point->transform().position() : transform().position();
        eng::GameObject& burst = eng::instantiate(*boom, at, transform().rotation());
        burst.transform().set_local_scale(explosion_scale);
    }
    guidance::halt(self.get_component<eng::Rigidbody2D>());
    guidance::remove_after_contacts(self);
}

// No burst here: a dart out of view simply vanishes.
void UnGuildedRocket::on_became_invisible() { eng::destroy(game_object()); }
