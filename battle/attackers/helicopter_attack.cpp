/*
 * Holds the behaviour that helicopters share: rotor spin, flight along the nose, two kinds of
 * attack run, and the ways out by a kill or by leaving the view. Both runs wait, start a dive that
 * plays out on its own, and begin firing while that motion is under way. State such as the spent
 * flag and the body stays with the calling component and is passed in.
 */
#include "battle/attackers/helicopter_attack.h"

#include "engine/core/tween.h"
#include "engine/core/world.h"

namespace attackers::helicopter {

namespace {

void spin(const eng::Ref<eng::GameObject>& part, eng::Vec3 turn, float period, eng::Ease ease) {
    eng::GameObject* p = part.get();
    if (!p) return;
    eng::tween_local_rotate(p->transform(), turn, period, eng::RotateMode::LocalAxisAdd)
        .ease(ease)
        .loops(-1, eng::LoopType::Incremental);
}

}  // namespace

void spin_rotors(const eng::Ref<eng::GameObject>& top, const eng::Ref<eng::GameObject>& back) {
    // Both rotors make five turns a second: half a turn in 0.1 seconds and a full one in 0.2. The
    // easing makes the top one speed up and slow down within each half turn.
    spin(top, {0, 180, 0}, 0.1f, eng::Ease::InOutQuad);
    spin(back, {0, 0, 360}, 0.2f, eng::Ease::Linear);
}

// Sets the velocity for the current heading only, so it has to be called again as the dive turns
// the aircraft.
void fly_along_nose(eng::Rigidbody2D* body, const eng::GameObject& aircraft, float speed) {
    if (!body) return;
    eng::Vec3 nose = aircraft.transform().right();
    body->set_velocity(eng::Vec2{nose.x, nose.y} * speed);
}

eng::GameObject* launch_at(const eng::Ref<eng::GameObject>& munition,
                           const eng::Ref<eng::GameObject>& point) {
    const eng::GameObject* tmpl = munition.get();
    const eng::GameObject* at = point.get();
    if (!tmpl || !at || !eng::World::has_current()) return nullptr;
    return &eng::World::current().instantiate(*tmpl, at->transform().position(),
                                               at->transform().rotation());
}

// The aircraft is held by reference across the waits, so the routine must not outlive it; the
// other parts are copied into the routine.
eng::Routine gun_run(eng::GameObject& aircraft, float wait, float dive_angle, int rounds,
                     GunParts gun, eng::Ref<eng::AudioSource> gunfire,
                     eng::Ref<eng::ParticleSystem> smoke) {
    co_await eng::wait_seconds(wait);
    dive_and_level(aircraft, dive_angle, kDiveSeconds, kLevelSeconds);
    // Counted from the start of the dive, not its end, because dive_and_level() returns at once.
    co_await eng::wait_seconds(0.8f);
    begin_burst(gunfire, rounds);
    // A wait follows the last round too: ten rounds go out over 0.36 seconds and the sound stops
    // at about 0.4.
    for (int i = 0; i < rounds; ++i) {
        fire_round(gun);
        co_await eng::wait_seconds(kRoundInterval);
    }
    end_burst(gunfire, smoke);
}

eng::Routine launch_run(eng::GameObject& aircraft, float wait, float dive_angle, int count,
                        eng::Ref<eng::GameObject> munition, eng::Ref<eng::GameObject> point) {
    co_await eng::wait_seconds(wait);
    dive_and_level(aircraft, dive_angle, kDiveSeconds, kLevelSeconds);
    co_await eng::wait_seconds(0.8f);
    // Three munitions leave at 0, 1.2 and 2.4 seconds; a missing template or point skips the
    // launch but keeps the rhythm.
    for (int i = 0; i < count; ++i) {
        launch_at(munition, point);
        co_await eng::wait_seconds(1.2f);
    }
}

void on_contact(eng::Component& helicopter, const Kind& kind, eng::Collider2D& other,
                const eng::Ref<eng::GameObject>& explosion, bool& spent, eng::Rigidbody2D* body) {
    eng::GameObject& self = helicopter.game_object();
    if (spent || self.destroy_requested()) return;
    if (!is_kill_contact(other.game_object(), kind.kills)) return;
    // When kill() returns false the attack run and the flight go on untouched.
    if (!kill(kind, self, explosion, spent)) return;
    helicopter.stop_all_routines();
    if (body) body->set_velocity({});
}

void leave_view(eng::GameObject& helicopter) {
    // Tweens are stopped first so that an unfinished dive does not go on turning a helicopter that
    // is being removed.
    stop_tweens(helicopter);
    eng::destroy(helicopter);
}

}  // namespace attackers::helicopter
