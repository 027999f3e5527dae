#pragma once
// The Starstreak missile's proximity fuse, a child of the missile. It trips once, on touching
// the missile's target marker (`radar`, from the launch on) or the attacker the marker has
// locked (`target`, kept up to date by the marker): it tells the missile to release its darts
// and removes itself. Anything else it touches leaves it untouched.
//
// Template: a trigger collider on the fuse child; `missile` is the missile's object.
#include "engine/core/component.h"
#include "engine/core/object.h"

class ProximityDetector : public eng::Component {
public:
    eng::Ref<eng::GameObject> missile;
    eng::Ref<eng::GameObject> target;  // the locked attacker, written by the marker
    eng::Ref<eng::GameObject> radar;   // the marker, written by the launcher

    void on_trigger_enter(eng::Collider2D& other) override;

private:
    bool tripped_ = false;
};
