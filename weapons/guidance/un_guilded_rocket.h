#pragma once
// A Starstreak dart. It rides on its missile until released, then flies straight on without
// steering. It bursts on an attacker ("missile", "jet", "Bomber", "ClusterSubmunition", "Bomb"
// — decoy flares are ignored) or on `radar`, leaving its burst at `explosion_point` with the
// dart's own rotation and the scale `explosion_scale`. It goes when it leaves the view; it has
// no life time of its own.
//
// Template: a kill tag ("Antimissile"), a Rigidbody2D, a trigger collider, a SpriteRenderer
// (for leaving the view), `missileExp` and `explosion_point`.
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

class UnGuildedRocket : public eng::Component {
public:
    eng::Ref<eng::GameObject> radar;  // copied from the missile at the launch sequence's start
    eng::Ref<eng::GameObject> missileExp;
    eng::Vec3 explosion_scale{1, 1, 1};
    eng::Ref<eng::GameObject> explosion_point;

    void on_trigger_enter(eng::Collider2D& other) override;
    void on_became_invisible() override;

    // What a dart bursts on: attackers and their munitions, not decoys.
    static bool is_dart_target(const eng::GameObject& other);
    // Burst already (it goes at the end of the frame).
    bool burst() const { return exploded_; }

private:
    bool exploded_ = false;
};
