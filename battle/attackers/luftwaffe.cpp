/*
 * Ties one propeller fighter to the shared fighter functions, handing them its draws, name and
 * kind; no flight logic of its own is kept here.
 */
#include "battle/attackers/luftwaffe.h"

#include "battle/attackers/propeller_fighter.h"

namespace {
// The last bound is exclusive: 21 gives at most 20 rounds.
constexpr attackers::fighter::Draws kDraws{5.0f, 6.0f, 2.0f, 5.0f, 10, 21};
}

void Luftwaffe::awake() { attackers::face_spawn_side(game_object()); }
void Luftwaffe::start() { attackers::fighter::start(*this, "Luftwaffe", kDraws); }
void Luftwaffe::update() { attackers::fighter::update(*this); }
eng::Routine Luftwaffe::FireBullets() { return attackers::fighter::fire_bullets(*this); }
void Luftwaffe::on_trigger_enter(eng::Collider2D& other) {
    attackers::fighter::on_contact(*this, attackers::kLuftwaffe, other);
}
void Luftwaffe::on_became_invisible() { attackers::fighter::leave_view(*this); }
