#pragma once
// The transport gunship: flies, waits and dives like the others, carrying two missiles mounted
// under it, and launches one or two of them after the dive. Shot down it counts as an aircraft
// (a nuclear blast does not bring it down); missiles still mounted go with it.
//
// Template: a kinematic Rigidbody2D without gravity, a trigger collider, a SpriteRenderer, the
// tag "jet", children for the rotors and the two mounting points, and `missile` (a template with
// Mi1Missile).
#include <array>
#include <vector>

#include "battle/attackers/mi1_missile.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/physics2d.h"
#include "engine/core/routine.h"

class Mi1Chopper : public eng::Component {
public:
    eng::Ref<eng::GameObject> explosionEffect;
    eng::Ref<eng::GameObject> top_blade;
    eng::Ref<eng::GameObject> back_blade;
    eng::Ref<eng::GameObject> missile;             // template of the mounted missile
    std::vector<eng::Ref<Mi1Missile>> missile_to_launch;  // still on board, in mounting order
    std::array<eng::Ref<eng::GameObject>, 2> launch_point;  // the mounting points
    float fire_time = 0;
    float chopper_speed = 0;
    float dive_angle = 0;
    int number_of_missiles_to_launch = 0;  // 1 or 2

    void awake() override;
    void start() override;
    void update() override;
    void on_trigger_enter(eng::Collider2D& other) override;
    void on_became_invisible() override;

    // After the dive: launches the first mounted missile, and after 1.5 s the next one.
    eng::Routine FireMissiles();

    bool spent() const { return spent_; }

private:
    void MountMissiles();
    eng::Ref<eng::Rigidbody2D> rb_;
    bool spent_ = false;
};
