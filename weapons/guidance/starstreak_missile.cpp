/*
 * Runs a staged launch, then steers at destiny until the fuse or a contact ends the flight. The
 * first physics step starts FireRocket, whose waits lead through sound and smoke to DropBooster
 * and finally to isRocketFired, the flag that lets fixed_update steer. IsTargetClose is polled on
 * the same step and leads to ReleaseDarts, which does not wait for ignition. Both endings go
 * through StopTweens, because the booster's spin has no end of its own.
 */
#include "weapons/guidance/starstreak_missile.h"

#include "engine/base/random.h"
#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "weapons/guidance/guided_flight.h"
#include "weapons/guidance/un_guilded_rocket.h"

void StarstreakMissile::start() {
    GuidedInterceptor::start();
    // Booster and darts ride with the missile until they are let go.
    if (eng::GameObject* b = booster.get())
        if (auto* body = b->get_component<eng::Rigidbody2D>()) body->set_kinematic(true);
    for (const auto& d : dart)
        if (eng::GameObject* o = d.get())
            if (auto* body = o->get_component<eng::Rigidbody2D>()) body->set_kinematic(true);
}

void StarstreakMissile::fixed_update() {
    if (exploded_) return;
    if (!rocket_fired_called) {
        rocket_fired_called = true;
        start_routine(FireRocket());
    }
    if (IsTargetClose) {
        // Cleared before the release, so one trip of the fuse releases the darts once and not
        // again on the following steps.
        IsTargetClose = false;
        ReleaseDarts();
    }
    if (isRocketFired) {
        guidance::Aim aim = guidance::aim_at(transform(), destiny);
        float c = guidance::turn_of(transform(), aim);
        guidance::drive(ms.get(), transform(), c, speed, rotateSpeed, aim.close);
    }
    eng::destroy(game_object(), guidance::kLifeTime);
}

eng::Routine StarstreakMissile::FireRocket() {
    // Done ahead of the first wait, so the darts know their marker even if they are released
    // before the motor burns.
    for (const auto& d : dart)
        if (eng::GameObject* o = d.get())
            if (auto* rocket = o->get_component<UnGuildedRocket>()) rocket->radar = radar;
    co_await eng::wait_seconds(kStageDelay);
    guidance::play_own_sound(game_object());
    guidance::play(initial_smoke);
    co_await eng::wait_seconds(kStageDelay);
    DropBooster();
    co_await eng::wait_seconds(kStageDelay);
    guidance::play(rocket_smoke);
    guidance::play(rocket_smoke2);
    isRocketFired = true;
}

void StarstreakMissile::DropBooster() {
    eng::GameObject* b = booster.get();
    if (!b) return;
    if (auto* body = b->get_component<eng::Rigidbody2D>()) {
        // The body has to be dynamic before the push, because a kinematic one does not respond to
        // forces.
        body->set_kinematic(false);
        // World axes: the spent stage always tumbles off to the left and a little up.
        eng::Random& rng = eng::game_random();
        const float x = float(rng.range(-10, -6));
        const float y = float(rng.range(1, 4));
        body->add_force(eng::Vec2{x, y}, eng::ForceMode::Impulse);
    }
    // One full turn in 5 s is 72 degrees a second; linear easing keeps that rate even where loops
    // join. The loop count of -1 repeats it until StopTweens.
    eng::tween_local_rotate(b->transform(), eng::Vec3{0, 0, 360}, 5.0f,
                            eng::RotateMode::LocalAxisAdd)
        .ease(eng::Ease::Linear)
        .loops(-1, eng::LoopType::Incremental);
}

void StarstreakMissile::ReleaseDarts() {
    eng::Random& rng = eng::game_random();
    for (const auto& d : dart) {
        eng::GameObject* o = d.get();
        if (!o) continue;
        // A dart that burst while riding is already on its way out.
        if (const auto* rocket = o->get_component<UnGuildedRocket>(); rocket && rocket->burst())
            continue;
        if (auto* body = o->get_component<eng::Rigidbody2D>()) {
            body->set_kinematic(false);
            const eng::Vec3 up = o->transform().up();
            // Sets the velocity outright, along the dart's own nose. The speed is drawn for each
            // dart, so they separate: a nose of (0, 1) and a draw of 25 give (0, 25).
            body->set_velocity(eng::Vec2{up.x, up.y} * float(rng.range(20, 30)));
        }
        // Detached so that the missile's removal below does not take the flying dart with it.
        o->transform().set_parent(nullptr, true);
    }
    released_ = true;
    // The emptied missile meets nothing more and goes a moment later.
    if (auto* box = game_object().get_component<eng::BoxCollider2D>()) box->set_enabled(false);
    StopTweens();
    eng::destroy(game_object(), kReleaseEnd);
}

void StarstreakMissile::StopTweens() {
    if (eng::GameObject* b = booster.get()) eng::kill_tweens(*b);
    eng::kill_tweens(game_object());
}

void StarstreakMissile::on_trigger_enter(eng::Collider2D& other) {
    // The shared body decides whether this contact counts, so comparing the flag before and after
    // finds the one contact that caused the burst.
    const bool was = exploded_;
    guidance::Interceptor::burst(*this, other, guidance::BurstAt::ExplosionPoint);
    if (!was && exploded_) StopTweens();
}
