#pragma once
// An exploding gun shell. Like a bullet it counts nothing itself (the attacker it touches counts
// the kill by the tag "Player_Shell"); it bursts into `explosion` on an attacker, on the ground or
// above the sky ceiling, flies on through enemy rounds, and leaves quietly out of view or after
// 5 s of game time.
//
// Template: the tag "Player_Shell", a dynamic Rigidbody2D, a trigger collider, a SpriteRenderer
// (leaving the view removes it) and `explosion`, a self-removing effect template.
#include "engine/core/component.h"
#include "engine/core/object.h"

class Shell : public eng::Component {
public:
    eng::Ref<eng::GameObject> explosion;

    static constexpr float kCeiling = 13.0f;
    static constexpr float kLifeTime = 5.0f;

    void update() override;
    void on_trigger_enter(eng::Collider2D& other) override;
    void on_became_invisible() override;

private:
    void burst();
};
