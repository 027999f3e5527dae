#pragma once
// The enemy gun round of fighters and helicopters. Flies on the impulse it was fired with;
// buildings count it by its tag "EnemyBullet". It is never shot down for a reward: it just
// disappears with a small hit effect on a building, the ground, a player's round or a nuclear
// blast.
//
// Template: a dynamic Rigidbody2D, a trigger collider, a SpriteRenderer (leaving the view removes
// it), the tag "EnemyBullet", `bullet_hit_effect` (self-removing).
#include "engine/core/component.h"
#include "engine/core/object.h"

class EnemyBullet : public eng::Component {
public:
    eng::Ref<eng::GameObject> bullet_hit_effect;

    void on_trigger_enter(eng::Collider2D& other) override;
    void on_became_invisible() override;

private:
    bool spent_ = false;
};
