#pragma once
// The slower of the two propeller fighters: 5 to 6 units per second, a burst of 10 to 20
// rounds 2 to 5 s into its flight. It flies along its nose with a spinning propeller, dips into a
// short dive and fires its one burst of enemy bullets while it levels out again. Created at
// x = ±40 by the aircraft routine; one from the right faces and flies left.
//
// Template: a kinematic Rigidbody2D, a trigger collider, a SpriteRenderer (leaving the view
// removes it), the tag "jet", `explosionEffect`, children `front_blade`, `bullet_point`
// (with `minigun_flame`, `minigun_smoke`) and `case_ejector_point`, a looped `gunfire`.
#include "engine/core/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/particles.h"
#include "engine/core/physics2d.h"
#include "engine/core/routine.h"

class Luftwaffe : public eng::Component {
public:
    eng::Ref<eng::AudioSource> gunfire;           // looped while a burst lasts
    eng::Ref<eng::ParticleSystem> minigun_flame;  // per round
    eng::Ref<eng::ParticleSystem> minigun_smoke;  // when the burst ends
    eng::Ref<eng::GameObject> explosionEffect;    // left on a kill
    eng::Ref<eng::GameObject> front_blade;        // the propeller
    eng::Ref<eng::GameObject> bullet;             // EnemyBullet template
    eng::Ref<eng::GameObject> bullet_case;        // ejected case template
    eng::Ref<eng::GameObject> bullet_point;       // muzzle; its right is the firing direction
    eng::Ref<eng::GameObject> case_ejector_point;
    int number_of_rounds_to_fire = 0;
    float fire_time = 0;       // seconds before the dive
    float aircraft_speed = 0;  // along the nose
    float dive_angle = 0;      // degrees

    void awake() override;
    void start() override;
    void update() override;
    void on_trigger_enter(eng::Collider2D& other) override;
    void on_became_invisible() override;

    // Waits, dives, fires the burst while levelling out.
    eng::Routine FireBullets();

    // Kept by the shared fighter code (battle/attackers/propeller_fighter.h).
    eng::Ref<eng::Rigidbody2D> body_;
    bool spent_ = false;  // brought down: no more contacts
};
