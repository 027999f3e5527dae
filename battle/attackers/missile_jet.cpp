/*
 * Flies a jet level across the view while a repeating timer releases its missiles and a routine
 * may drop flares. The signed speed drawn in awake gives the direction and, in start, the release
 * rate, so awake has to run first. The jet goes when it leaves the view, is killed or outlives its
 * time limit.
 */
#include "battle/attackers/missile_jet.h"

#include "battle/attackers/attacker_contract.h"
#include "battle/attackers/census.h"
#include "battle/attackers/flare.h"
#include "engine/base/random.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace {
constexpr int kMissiles = 4;
constexpr float kFirstLaunch = 2.0f;
constexpr float kLifetime = 40.0f;
}  // namespace

void MissileJet::awake() {
    // At exactly x = 0 neither branch runs, and speed and facing stay as they were.
    float x = transform().position().x;
    if (x < 0) {
        speed = eng::game_random().range(8.0f, 15.0f);
    } else if (x > 0) {
        attackers::face_spawn_side(game_object());
        speed = -eng::game_random().range(8.0f, 15.0f);
    }
}

void MissileJet::start() {
    attackers::Census::appeared("MissileJet");
    Launchtimer = kMissiles;
    if (auto* body = game_object().get_component<eng::Rigidbody2D>())
        body->set_velocity({speed, 0});
    // The signed speed decides: a jet from the right always takes the slow rate.
    fireFrequency = speed > 8 ? 0.4f : 1.0f;
    if (hasFlare) start_routine(DropFlare());
    // At speed 12 the releases come at 2.0, 2.4, 2.8 and 3.2 s; at -12 they come at 2, 3, 4 and 5
    // s.
    invoke_repeating("Launch", kFirstLaunch, fireFrequency, [this] { Launch(); });
    eng::destroy(game_object(), kLifetime);
}

void MissileJet::Launch() {
    if (Launchtimer <= 0) return;
    const eng::GameObject* tmpl = Emissile.get();
    const eng::GameObject* point = lauchPoint.get();
    if (tmpl && point) {
        const eng::Transform& at = point->transform();
        eng::instantiate(*tmpl, at.position(), at.rotation());
    }
    // Counted down even when the template or the point is absent.
    --Launchtimer;
}

eng::Routine MissileJet::DropFlare() {
    // The same release sequence as every aircraft with flares.
    co_await Flare::ReleaseSequence(flare, flarePoint);
}

void MissileJet::on_trigger_enter(eng::Collider2D& other) {
    if (spent_) return;
    if (!attackers::is_kill_contact(other.game_object(), attackers::kMissileJet.kills)) return;
    if (!attackers::kill(attackers::kMissileJet, game_object(), explosionEffect, spent_)) return;
    // It goes at the frame's end: nothing more may leave it before then.
    cancel_invoke();
    // Ends the flare routine, which cancelling the timer does not cover.
    stop_all_routines();
}

void MissileJet::on_became_invisible() { eng::destroy(game_object()); }
