/*
 * Forwards the engine's callbacks to the shared fighter functions, adding what sets this kind
 * apart: its census name, its draws and its kill record.
 */
#include "battle/attackers/spit_fire.h"

#include "battle/attackers/propeller_fighter.h"

namespace {
// In field order: speed, seconds before the dive, rounds; 31 is excluded, so at most 30.
constexpr attackers::fighter::Draws kDraws{6.0f, 7.0f, 1.0f, 6.0f, 20, 31};
}

void SpitFire::awake() { attackers::face_spawn_side(game_object()); }
void SpitFire::start() { attackers::fighter::start(*this, "SpitFire", kDraws); }
void SpitFire::update() { attackers::fighter::update(*this); }
eng::Routine SpitFire::FireBullets() { return attackers::fighter::fire_bullets(*this); }
void SpitFire::on_trigger_enter(eng::Collider2D& other) {
    attackers::fighter::on_contact(*this, attackers::kSpitFire, other);
}
void SpitFire::on_became_invisible() { attackers::fighter::leave_view(*this); }
