#pragma once
// The stand-alone homing missiles that a scene or template places with their settings filled
// in: each flies at a fixed point and destroys one given object. They steer as the guided
// interceptors do, powered from their first physics step, with no marker. The four kinds differ
// only in their turn gain; `speed` is shared by all missiles of one kind.
//
// Template: a dynamic Rigidbody2D (the nose is local up), a trigger collider, an AudioSource.
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/physics2d.h"
#include "engine/core/world.h"
#include "weapons/guidance/guided_flight.h"

template <class Kind, int TurnGain>
class HomingMissile : public eng::Component {
public:
    static constexpr float kStartSpeed = 500.0f;
    static constexpr float kLifeTime = 9.0f;

    eng::Ref<eng::Rigidbody2D> ms;
    static inline float speed = 0;  // set whenever a missile of the kind starts

private:
    float rotateSpeed = float(TurnGain);

public:
    eng::Ref<eng::GameObject> missileExp;
    eng::Vec3 destiny{};             // the point it steers at; a scene setting
    eng::Ref<eng::GameObject> Target;  // what it destroys

    void start() override;
    void fixed_update() override;
    void on_trigger_enter(eng::Collider2D& other) override;

    float turn_gain() const { return rotateSpeed; }

private:
    bool hit_ = false;
};

template <class Kind, int TurnGain>
void HomingMissile<Kind, TurnGain>::start() {
    guidance::play_own_sound(game_object());
    ms = game_object().get_component<eng::Rigidbody2D>();
    speed = kStartSpeed;
}

template <class Kind, int TurnGain>
void HomingMissile<Kind, TurnGain>::fixed_update() {
    if (hit_) return;
    const eng::Transform& self = transform();
    guidance::Aim aim = guidance::aim_at(self, destiny);
    guidance::drive(ms.get(), self, guidance::turn_of(self, aim), speed, rotateSpeed, aim.close);
    // Asked every step; the first request's deadline stands, for the missile and its target.
    eng::destroy(game_object(), kLifeTime);
    eng::destroy(Target.get(), kLifeTime);
}

template <class Kind, int TurnGain>
void HomingMissile<Kind, TurnGain>::on_trigger_enter(eng::Collider2D& other) {
    eng::GameObject* target = Target.get();
    if (hit_ || !target) return;
    // The target's collider may sit on one of its parts.
    const eng::Transform* touched = &other.game_object().transform();
    while (touched && &touched->game_object() != target) touched = touched->parent();
    if (!touched) return;
    hit_ = true;
    guidance::leave_explosion(missileExp, target->transform().position());
    eng::destroy(*target);
    eng::destroy(game_object());
}
