#pragma once
// The helicopters' unguided rocket: flies straight along its nose (local up) at `rocket_speed`
// from the moment it is created. Explodes on a building or the ground; shot down it counts as a
// missile.
//
// Template: a kinematic Rigidbody2D without gravity, a trigger collider, a SpriteRenderer and the
// tag "missile".
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/physics2d.h"

class EnemyunGuildedRocket : public eng::Component {
public:
    float rocket_speed = 0;
    eng::Ref<eng::GameObject> explosionEffect;

    void start() override;
    void update() override;
    void on_trigger_enter(eng::Collider2D& other) override;
    void on_became_invisible() override;

    bool spent() const { return spent_; }

private:
    void Halt();
    eng::Ref<eng::Rigidbody2D> rb_;
    bool spent_ = false;
};
