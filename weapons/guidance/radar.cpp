/*
 * Pulses a target marker, arms it and keeps the interceptor's aim point current. Completion
 * callbacks chain start to ShrinkBack and then Arm, so arming comes about 0.6 s after the start.
 * Locking does not wait for arming: an attacker touched during the pulse already redirects the
 * missile on the next update.
 */
#include "weapons/guidance/radar.h"

#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "weapons/guidance/guided_flight.h"
#include "weapons/guidance/guided_interceptor.h"
#include "weapons/guidance/proximity_detector.h"
#include "weapons/guidance/starstreak_missile.h"

void Radar::start() {
    eng::tween_scale(transform(), eng::Vec3{kPeakScale, kPeakScale, kPeakScale}, kPulseHalfTime)
        .on_complete([this] { ShrinkBack(); });
}

void Radar::ShrinkBack() {
    eng::tween_scale(transform(), eng::Vec3{kRestScale, kRestScale, kRestScale}, kPulseHalfTime)
        .on_complete([this] { Arm(); });
}

void Radar::Arm() {
    eng::GameObject* m = missile.get();
    // The interceptor may be gone before the pulse ends, and then there is nothing to arm.
    if (!m) return;
    eng::GameObject& self = game_object();
    if (auto* interceptor = m->get_component<GuidedInterceptor>()) interceptor->radar = self;
}

void Radar::update() {
    eng::GameObject* m = missile.get();
    eng::GameObject& self = game_object();
    if (!m) {
        // The tween callbacks capture this marker, so they are stopped before it is destroyed.
        eng::kill_tweens(self);
        eng::destroy(self);
        return;
    }
    // Until the first lock, the aim point the launcher wrote is left as it is.
    if (!target_locked) return;
    // Once the locked attacker is gone, back to the touched point (the marker never moves).
    const eng::GameObject* target = enemy_target.get();
    eng::Vec3 aim = target ? target->transform().position() : transform().position();
    if (auto* interceptor = m->get_component<GuidedInterceptor>()) interceptor->destiny = aim;
    // The Starstreak's fuse also trips on the locked attacker, while the fuse is still there.
    if (!target) return;
    if (auto* starstreak = m->get_component<StarstreakMissile>())
        if (eng::GameObject* fuse = starstreak->proximity_detector.get())
            if (auto* detector = fuse->get_component<ProximityDetector>())
                detector->target = *target;
}

void Radar::on_trigger_enter(eng::Collider2D& other) {
    eng::GameObject& hit = other.game_object();
    if (!guidance::is_guided_target(hit)) return;
    // Stays set after the attacker is gone, so update goes on and writes the marker's own position
    // as the aim point.
    target_locked = true;
    enemy_target = hit;
}
