#pragma once
// The flight model the guided interceptors share. Each interceptor component keeps its own
// fields and calls these from its hooks; nothing here holds state.
#include "engine/base/math.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/particles.h"
#include "engine/core/physics2d.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace guidance {

// Game seconds an interceptor lives after its first physics step (rail missiles: after ignition).
inline constexpr float kLifeTime = 9.0f;
inline constexpr float kRailLifeTime = 8.0f;
inline constexpr float kTurnGain = 500.0f;
inline constexpr float kRailTurnGain = 300.0f;
// Close to the aim point the missile slows to this speed so it can circle until the marker arms.
inline constexpr float kCloseRange = 2.0f;
inline constexpr float kCloseSpeed = 200.0f;

// What a guided missile and the target marker react to: attackers, their munitions and decoys.
bool is_guided_target(const eng::GameObject& other);

// The launch rotation of a missile leaving a firing point: a turn about z only, nose along `up`.
// A missile must never inherit a mirrored weapon's half turn about y: under a mirrored frame the
// physics turns the picture against the steering, and the missile would turn away.
eng::Quat upright_along(eng::Vec3 up);

// Unit direction from the missile to its aim point (zero when it is already there) and whether
// it is within close range.
struct Aim {
    eng::Vec3 dir{};
    bool close = false;
};
Aim aim_at(const eng::Transform& missile, eng::Vec3 destiny);

// c of the steering: positive when the aim point lies to the right of the nose.
float turn_of(const eng::Transform& missile, const Aim& aim);

// Drives a powered missile one physics step: turn by -c * gain, fly nose first.
void drive(eng::Rigidbody2D* body, const eng::Transform& missile, float c, float speed,
           float gain, bool close);

// The one side jet of a powered missile, chosen by the turn and the side of the screen.
void fire_side_jet(float c, float x, const eng::Ref<eng::ParticleSystem>& right,
                   const eng::Ref<eng::ParticleSystem>& left);

void play(const eng::Ref<eng::ParticleSystem>& effect);
void play_own_sound(eng::GameObject& missile);

// Clones the explosion at `at` with its template's own rotation; nothing without a template.
void leave_explosion(const eng::Ref<eng::GameObject>& explosion, eng::Vec3 at);

// Takes the missile away at the end of this frame. The touched attacker still hears this
// contact (it counts its own kill by the tag "Antimissile"); an immediate removal would hide it.
void remove_after_contacts(eng::GameObject& missile);

// Stops a missile that has burst, so it drifts onto nothing else before it goes.
void halt(eng::Rigidbody2D* body);


// Where an interceptor's burst is left.
enum class BurstAt {
    Self,            // at the missile
    ExplosionPoint,  // at its explosion_point child (at the missile without one)
    TargetHit,       // at what it struck; striking its own marker also removes the marker
};

// The hook bodies the interceptors share. Each interceptor class names this a friend; the
// functions read the fields every interceptor has under the same names.
struct Interceptor {
    // A powered missile: ignites at its first step, steers once the motor burns, and asks for
    // its end every step (the first request's deadline stands). side_jet: fires its adjustment
    // jet once, at the first steered step.
    template <class M>
    static void powered_step(M& m, bool side_jet = false) {
        if (m.exploded_) return;
        if (!m.rocket_fired_called) {
            m.rocket_fired_called = true;
            m.start_routine(m.FireRocket());
        }
        // Before ignition the missile only coasts on its launch impulse.
        if (m.isRocketFired) {
            Aim aim = aim_at(m.transform(), m.destiny);
            float c = turn_of(m.transform(), aim);
            if constexpr (requires { m.IsAdjustmentJetFlameFired; }) {
                if (side_jet && !m.IsAdjustmentJetFlameFired) {
                    fire_side_jet(c, m.transform().position().x, m.right_adjustment_jetFlame,
                                  m.left_adjustment_jetFlame);
                    m.IsAdjustmentJetFlameFired = true;
                }
            }
            drive(m.ms.get(), m.transform(), c, m.speed, m.rotateSpeed, aim.close);
        }
        eng::destroy(m.game_object(), kLifeTime);
    }

    // A rail missile steers only once its engine has lit.
    template <class M>
    static void rail_step(M& m) {
        if (!m.isMissileFlying || m.exploded_) return;
        Aim aim = aim_at(m.transform(), m.destiny);
        float c = turn_of(m.transform(), aim);
        drive(m.ms.get(), m.transform(), c, m.speed, m.rotateSpeed, aim.close);
    }

    // Bursts on an attacker it hunts or on its own marker; everything else (other interceptors,
    // foreign markers, buildings, the ground) is flown through.
    template <class M>
    static void burst(M& m, eng::Collider2D& other, BurstAt where) {
        eng::GameObject& self = m.game_object();
        if (m.exploded_ || self.destroy_requested()) return;
        eng::GameObject& hit = other.game_object();
        const bool own_marker = m.radar.get() == &hit;
        if (!own_marker && !is_guided_target(hit)) return;
        m.exploded_ = true;
        halt(m.ms.get());
        eng::Vec3 at = m.transform().position();
        if (where == BurstAt::TargetHit) at = hit.transform().position();
        if constexpr (requires { m.explosion_point; }) {
            if (where == BurstAt::ExplosionPoint)
                if (const eng::GameObject* point = m.explosion_point.get())
                    at = point->transform().position();
        }
        leave_explosion(m.missileExp, at);
        if (where == BurstAt::TargetHit && own_marker) eng::destroy(hit);
        remove_after_contacts(self);
    }
};

}  // namespace guidance
