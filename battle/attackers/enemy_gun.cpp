/*
 * Provides the steps of a gun attack as free functions that hold no state of their own. A caller
 * runs begin_burst(), then fire_round() once per round with its own waits between, then
 * end_burst(). The two motion helpers start tweens and return at once. Parts that are not wired up
 * are skipped.
 */
#include "battle/attackers/enemy_gun.h"

#include "engine/base/random.h"
#include "engine/core/physics2d.h"
#include "engine/core/transform.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"

namespace attackers {

namespace {
constexpr eng::Vec3 kCaseScale{0.5f, 0.5f, 0.5f};

eng::Vec2 flat(eng::Vec3 v) { return {v.x, v.y}; }
}  // namespace

void begin_burst(const eng::Ref<eng::AudioSource>& sound, int rounds) {
    if (rounds <= 0) return;
    // A sound that is already playing is left alone, so a burst that overlaps another does not
    // restart the loop.
    if (eng::AudioSource* s = sound.get(); s && !s->is_playing()) s->play();
}

void fire_round(const GunParts& gun) {
    if (eng::ParticleSystem* flame = gun.flame.get()) {
        // Stopping first restarts the flame for this round even if the previous one is still
        // playing.
        flame->stop();
        flame->play();
    }
    if (const eng::GameObject* tmpl = gun.bullet.get()) {
        if (const eng::GameObject* muzzle = gun.muzzle.get()) {
            const eng::Transform& at = muzzle->transform();
            eng::GameObject& round = eng::instantiate(*tmpl, at.position(), at.rotation());
            // The round takes its speed from this impulse alone: at 40, a body of mass 2 leaves at
            // 20 units per second.
            if (auto* body = round.get_component<eng::Rigidbody2D>())
                body->add_force(flat(at.right()) * kRoundImpulse, eng::ForceMode::Impulse);
        }
    }
    if (const eng::GameObject* tmpl = gun.bullet_case.get()) {
        if (const eng::GameObject* ejector = gun.case_ejector.get()) {
            const eng::Transform& at = ejector->transform();
            eng::GameObject& c = eng::instantiate(*tmpl, at.position(), at.rotation());
            if (auto* body = c.get_component<eng::Rigidbody2D>()) {
                // Whole-number draws leave out the upper bound, so the push is 100 to 179 up and
                // 10 to 79 sideways, which scatters the cases.
                float up = float(eng::game_random().range(100, 180));
                float side = float(eng::game_random().range(10, 80));
                body->add_force(flat(at.up()) * up);
                body->add_force(flat(at.right()) * side);
            }
            c.transform().set_local_scale(kCaseScale);
        }
    }
}

// Smoke does not depend on the number of rounds, so it plays after an empty burst too.
void end_burst(const eng::Ref<eng::AudioSource>& sound,
               const eng::Ref<eng::ParticleSystem>& smoke) {
    if (eng::AudioSource* s = sound.get()) s->stop();
    if (eng::ParticleSystem* p = smoke.get()) p->play();
}

void dive_and_level(eng::GameObject& aircraft, float dive_angle, float dive_seconds,
                    float level_seconds) {
    // The callback runs after the dive, when the aircraft may be gone; the Ref then yields null,
    // where a plain reference would dangle.
    eng::Ref<eng::GameObject> ref(aircraft);
    // The angle is added about the aircraft's own axis, so the same call works for either facing.
    // A dive of 20 turns by -20 and then by +20, back to the starting attitude.
    eng::tween_local_rotate(aircraft.transform(), {0, 0, -dive_angle}, dive_seconds,
                            eng::RotateMode::LocalAxisAdd)
        .ease(eng::Ease::Linear)
        .on_complete([ref, dive_angle, level_seconds] {
            eng::GameObject* a = ref.get();
            if (!a) return;
            eng::tween_local_rotate(a->transform(), {0, 0, dive_angle}, level_seconds,
                                    eng::RotateMode::LocalAxisAdd)
                .ease(eng::Ease::Linear);
        });
}

void spin_propeller(const eng::Ref<eng::GameObject>& blade, float half_turn_seconds) {
    eng::GameObject* b = blade.get();
    if (!b) return;
    // Incremental loops start each half turn where the last one ended; restarting from the first
    // angle would make the blade snap back.
    eng::tween_local_rotate(b->transform(), {180, 0, 0}, half_turn_seconds,
                            eng::RotateMode::LocalAxisAdd)
        .ease(eng::Ease::Linear)
        .loops(-1, eng::LoopType::Incremental);
}

}  // namespace attackers
