/*
 * Turns a missile's pose and aim point into motion for one physics step, and supplies the effects
 * and the ending of a burst. Steering runs in order: the aim gives a unit direction, the turn is
 * its cross product with the nose, and the drive sets both velocities from that. A missing body,
 * effect, sound or explosion just skips its part.
 */
#include "weapons/guidance/guided_flight.h"

#include <cmath>

#include "game/ids.h"
#include "engine/core/audio_source.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace guidance {

bool is_guided_target(const eng::GameObject& other) {
    namespace tag = ids::tag;
    return other.compare_tag(tag::kMissile) || other.compare_tag(tag::kJet) ||
           other.compare_tag(tag::kBomber) || other.compare_tag(tag::kClusterSubmunition) ||
           other.compare_tag(tag::kBomb) || other.compare_tag(tag::kFlare);
}

Aim aim_at(const eng::Transform& missile, eng::Vec3 destiny) {
    eng::Vec3 d = destiny - missile.position();
    float r = d.length();
    Aim aim;
    aim.close = r < kCloseRange;
    // Avoids dividing by a near-zero distance; the zero direction makes the turn 0, so the missile
    // flies straight on.
    aim.dir = r > 0.00001f ? d / r : eng::Vec3{};
    return aim;
}

float turn_of(const eng::Transform& missile, const Aim& aim) {
    eng::Vec3 up = missile.up();
    // Nose (0,1) and direction (1,0) give 1, a right turn. Straight ahead gives 0, and so does
    // straight behind.
    return aim.dir.x * up.y - aim.dir.y * up.x;
}

eng::Quat upright_along(eng::Vec3 up) {
    // An up of (1,0) gives atan2(-1, 0), which is -90 degrees, a clockwise turn from upright.
    const float degrees = std::atan2(-up.x, up.y) * eng::kRad2Deg;
    return eng::Quat::euler(0, 0, degrees);
}

void drive(eng::Rigidbody2D* body, const eng::Transform& missile, float c, float speed,
           float gain, bool close) {
    if (!body) return;
    float step_speed = close ? kCloseSpeed : speed;
    eng::Vec3 up = missile.up();
    // Positive rotation is counter-clockwise, hence the minus: c of 1 with gain 500 gives -500,
    // towards the right.
    body->set_angular_velocity(-c * gain);
    // The speed is per physics step, as the launchers' statistics are tuned.
    body->set_velocity(eng::Vec2{up.x, up.y} * (step_speed * eng::Time::fixed_delta_time()));
}

void fire_side_jet(float c, float x, const eng::Ref<eng::ParticleSystem>& right,
                   const eng::Ref<eng::ParticleSystem>& left) {
    // A right turn (c of 0 included) fires the right jet where x is below 0 and the left jet
    // elsewhere; a left turn swaps them.
    bool right_jet = c >= 0 ? x < 0 : x >= 0;
    play(right_jet ? right : left);
}

void play(const eng::Ref<eng::ParticleSystem>& effect) {
    if (eng::ParticleSystem* p = effect.get()) p->play();
}

void play_own_sound(eng::GameObject& missile) {
    if (auto* sound = missile.get_component<eng::AudioSource>()) sound->play();
}

void leave_explosion(const eng::Ref<eng::GameObject>& explosion, eng::Vec3 at) {
    if (const eng::GameObject* boom = explosion.get())
        eng::World::current().instantiate(*boom, at, boom->transform().rotation());
}

void remove_after_contacts(eng::GameObject& missile) {
    // Any positive delay comes due at this frame's end.
    eng::destroy(missile, 1e-6f);
}

void halt(eng::Rigidbody2D* body) {
    if (!body) return;
    body->set_velocity({});
    body->set_angular_velocity(0);
}

}  // namespace guidance
