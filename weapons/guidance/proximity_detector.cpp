/*
 * Trips once on the marker or the locked attacker, sets IsTargetClose on the missile and removes
 * itself.
 */
#include "weapons/guidance/proximity_detector.h"

#include "engine/core/game_object.h"
#include "engine/core/physics2d.h"
#include "engine/core/world.h"
#include "weapons/guidance/starstreak_missile.h"

void ProximityDetector::on_trigger_enter(eng::Collider2D& other) {
    if (tripped_) return;
    const eng::GameObject* hit = &other.game_object();
    // hit is never null, so a reference that is still unset matches nothing.
    if (hit != radar.get() && hit != target.get()) return;
    tripped_ = true;
    if (eng::GameObject* m = missile.get())
        if (auto* s = m->get_component<StarstreakMissile>()) s->IsTargetClose = true;
    eng::destroy(game_object());
}
