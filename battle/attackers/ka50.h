#pragma once
// The twin-rotor gunship: flies and attacks like the other gunship, but its programme may also be
// a series of missiles besides the gun burst and the rockets. May release flares. Shot down it
// counts as an aircraft.
//
// Template: a kinematic Rigidbody2D without gravity, a trigger collider, a SpriteRenderer, the
// tag "jet", and children for the rotor, the launch point, the muzzle, the case ejector and the
// flare point.
#include "engine/core/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/particles.h"
#include "engine/core/physics2d.h"
#include "engine/core/routine.h"

class KA50 : public eng::Component {
public:
    eng::Ref<eng::AudioSource> gunfire;
    eng::Ref<eng::ParticleSystem> minigun_flame;
    eng::Ref<eng::ParticleSystem> minigun_smoke;
    eng::Ref<eng::GameObject> explosionEffect;
    eng::Ref<eng::GameObject> top_blade;
    eng::Ref<eng::GameObject> missile;  // its missile
    eng::Ref<eng::GameObject> rocket;   // its rocket
    eng::Ref<eng::GameObject> bullet;
    eng::Ref<eng::GameObject> bullet_case;
    eng::Ref<eng::GameObject> launch_point;
    eng::Ref<eng::GameObject> bullet_point;
    eng::Ref<eng::GameObject> case_ejector_point;
    bool hasFlare = false;
    eng::Ref<eng::GameObject> flare;
    eng::Ref<eng::GameObject> flarePoint;
    int number_of_missiles_to_launch = 0;
    int number_of_rounds_to_fire = 0;
    int gun_or_rocket_or_missile = 0;  // 1 gun, 2 rockets, 3 missiles
    float fire_time = 0;
    float chopper_speed = 0;
    float dive_angle = 0;

    void awake() override;
    void start() override;
    void update() override;
    void on_trigger_enter(eng::Collider2D& other) override;
    void on_became_invisible() override;

    eng::Routine FireBullets();
    eng::Routine FireRockets();
    eng::Routine FireMissiles();
    eng::Routine DropFlare();

    bool spent() const { return spent_; }

private:
    // Rockets or missiles, one every 1.2 s after the dive.
    eng::Routine FireSeries(eng::Ref<eng::GameObject> munition);
    eng::Ref<eng::Rigidbody2D> rb_;
    bool spent_ = false;
};
