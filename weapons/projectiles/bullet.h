#pragma once
// A plain gun round. The gun pushes it and the physics moves it; the attacker it touches counts
// the kill by the round's tag "Player_Shell". The round only takes itself away: on an attacker or
// an enemy round, on the ground, above the sky ceiling, out of view, or after 5 s of game time.
//
// Template: the tag "Player_Shell", a dynamic Rigidbody2D, a trigger collider and a
// SpriteRenderer (leaving the view removes it).
#include "engine/core/component.h"

class Bullet : public eng::Component {
public:
    // Above this height (world y) a round has missed everything and goes.
    static constexpr float kCeiling = 13.0f;
    // Game seconds a round lives after its first frame.
    static constexpr float kLifeTime = 5.0f;

    void update() override;
    void on_trigger_enter(eng::Collider2D& other) override;
    void on_became_invisible() override;
};
