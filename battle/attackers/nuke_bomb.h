#pragma once
// Every nuclear munition, configured on its template by three independent flags:
//  - IsFreeFall: the bomb of the nuclear bomber; falls and slowly turns nose-down.
//  - IsGuided: falls for a second, flies along its nose under power for two, then dives.
//  - IsICBM: the multi-warhead missile the aircraft routine sends in high above the city; sheds
//    its booster after 3 s and releases two to four warheads (clones of `warhead`) after 4 s.
// On a building or the ground it leaves the nuclear blast and shakes the camera; in the air only
// the laser or the kill layer brings it down (counted in GM.nukehit and paid).
//
// Template: a Rigidbody2D, a trigger collider, a SpriteRenderer (leaving the view removes it),
// the templates below and, for the missile, its booster and warhead spawn points as children.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/physics2d.h"
#include "engine/core/routine.h"

class NukeBomb : public eng::Component {
public:
    eng::Ref<eng::Rigidbody2D> rb;
    eng::Ref<eng::GameObject> nukeExplosion;        // ground blast; its own y is the blast height
    eng::Ref<eng::GameObject> midAirNukeExplosion;  // left when shot down in the air
    std::vector<eng::Ref<eng::GameObject>> warhead_spawn_points;  // by index, children
    eng::Ref<eng::GameObject> warhead_detach_explosion;  // puff at separation and release
    eng::Ref<eng::GameObject> booster;                   // child part that drifts away
    eng::Ref<eng::GameObject> warhead;                   // template cloned at release
    bool IsICBM = false;
    bool IsGuided = false;
    bool IsFreeFall = false;
    float dive_angle = 0;     // degrees, drawn before the first frame of a guided bomb
    float missile_speed = 0;  // powered speed of a guided bomb
    bool StartManuever = false;

    void start() override;
    void update() override;
    void on_trigger_enter(eng::Collider2D& other) override;
    void on_became_invisible() override;

    // Guided bomb: drop, powered level flight, dive.
    eng::Routine Maneuver();
    // Multi-warhead missile: boost, booster separation, warhead release.
    eng::Routine ICBMDeploy();

private:
    // Leaves the blast at the ground, shakes the camera and goes (nothing counted or paid).
    void Detonate();
    // Spent: no more flight, routines or tweens until the object goes at the frame's end.
    void Halt();
    bool spent_ = false;
};
