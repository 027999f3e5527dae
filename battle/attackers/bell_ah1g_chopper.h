#pragma once
// The gunship: crosses the battle along its nose with spinning rotors, waits, dips into a short
// dive and fires one programme while it levels out: a gun burst of enemy bullets, or a series of
// unguided rockets. May release flares. Shot down it counts as an aircraft.
//
// Template: a kinematic Rigidbody2D without gravity, a trigger collider, a SpriteRenderer, the
// tag "jet", and children for the rotors, the launch point, the muzzle, the case ejector and the
// flare point.
#include "engine/core/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/particles.h"
#include "engine/core/physics2d.h"
#include "engine/core/routine.h"

class BellAH1GChopper : public eng::Component {
public:
    eng::Ref<eng::AudioSource> gunfire;           // looped while a burst lasts
    eng::Ref<eng::ParticleSystem> minigun_flame;  // per shot
    eng::Ref<eng::ParticleSystem> minigun_smoke;  // when a burst ends
    eng::Ref<eng::GameObject> explosionEffect;    // left on a kill
    eng::Ref<eng::GameObject> top_blade;          // main rotor
    eng::Ref<eng::GameObject> back_blade;         // tail rotor
    eng::Ref<eng::GameObject> missile;            // its rocket
    eng::Ref<eng::GameObject> bullet;             // the enemy bullet (a body, pushed on firing)
    eng::Ref<eng::GameObject> bullet_case;        // the ejected case (a body)
    eng::Ref<eng::GameObject> launch_point;       // where rockets appear
    eng::Ref<eng::GameObject> bullet_point;       // muzzle; its right direction is the line of fire
    eng::Ref<eng::GameObject> case_ejector_point;
    bool hasFlare = false;
    eng::Ref<eng::GameObject> flare;
    eng::Ref<eng::GameObject> flarePoint;  // its up direction is the push
    int number_of_missiles_to_launch = 0;
    int number_of_rounds_to_fire = 0;
    int gun_or_rocket = 0;  // 1 gun, 2 rockets
    float fire_time = 0;    // seconds before the dive
    float chopper_speed = 0;
    float dive_angle = 0;

    void awake() override;
    void start() override;
    void update() override;
    void on_trigger_enter(eng::Collider2D& other) override;
    void on_became_invisible() override;

    // The attack programmes; each begins with the wait and the dive.
    eng::Routine FireBullets();
    eng::Routine FireRockets();
    eng::Routine DropFlare();

    // Shot down, and on its way out at the end of the frame.
    bool spent() const { return spent_; }

private:
    eng::Ref<eng::Rigidbody2D> rb_;
    bool spent_ = false;
};
