#pragma once
// The missile jet's weaving missile. It drops off the rail along its right direction, is kicked
// along its nose 0.2 s later, lights its motor 1 s after that and then steers, nose first at
// constant speed, at two weave points in turn before it dives on a ground point 20 to 30 units
// ahead of where it was released.
//
// Template: a Rigidbody2D with gravity (it falls until the motor lights), a trigger collider, a
// SpriteRenderer (leaving the view removes it), the tag "missile", `explosionEffect`. Its nose is
// its local up.
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/physics2d.h"
#include "engine/core/routine.h"

class HomingEmissile : public eng::Component {
public:
    float speed = 2;  // once the motor burns
    eng::Vec2 target{};
    eng::Vec2 direction{};
    float x_Manuever_Adjustment = 0;  // the last weave term
    float manuever_Time = 0;          // seconds of each weave leg
    eng::Vec2 mainTarget{};           // the ground point, kept while the weave aims elsewhere
    float rotateSpeed = 200;
    bool isRocketFired = false;  // steering runs only once the motor burns
    eng::Ref<eng::GameObject> explosionEffect;  // left on impact, on arrival and on a kill
    eng::Ref<eng::Rigidbody2D> rb;

    void start() override;
    void update() override;
    void on_trigger_enter(eng::Collider2D& other) override;
    void on_became_invisible() override;

    // The kick, the motor and the two weave legs, then the ground point.
    eng::Routine Maneuver();

private:
    // Leaves the explosion and stops; the caller removes the missile.
    void Explode();
    void Halt();
    bool spent_ = false;  // detonated or brought down: no more steering or contacts
};
