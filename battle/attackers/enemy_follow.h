#pragma once
// The salvo missile: cloned high above the city by the salvo launchers, which write the point it
// must hit into `target`. Steers nose first at constant speed every physics step; a guided one
// first swings out sideways for a few seconds so a salvo fans out across the sky before it dives.
//
// Template: a Rigidbody2D (the nose is local up), a trigger collider, a SpriteRenderer (leaving
// the view removes the missile), the tag "missile", and `explosionEffect`.
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/physics2d.h"
#include "engine/core/routine.h"

class EnemyFollow : public eng::Component {
public:
    bool isRocket = false;  // flies straight at `target`, no sideways swing
    float speed = 0;        // world units per second
    eng::Vec2 target{};     // written by the launcher right after cloning
    float rotateSpeed = 200;
    eng::Ref<eng::GameObject> explosionEffect;  // left on impact, on arrival and on a kill
    eng::Ref<eng::Rigidbody2D> rb;
    eng::Vec2 direction{};
    float x_Manuever_Adjustment = 0;
    float manuever_Time = 0;
    eng::Vec2 mainTarget{};

    void start() override;
    void fixed_update() override;
    void on_trigger_enter(eng::Collider2D& other) override;
    void on_became_invisible() override;

    // Aims at the swung-out point for `manuever_Time` seconds, then back at the real target.
    eng::Routine Maneuver();

private:
    // Leaves the explosion and goes at the end of the frame (see attackers::remove_after_contacts).
    void Explode(eng::Quat rotation);
    void Halt();
    bool spent_ = false;  // detonated or brought down: no more steering or contacts
};
