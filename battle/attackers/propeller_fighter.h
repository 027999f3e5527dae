#pragma once
// A propeller fighter. It flies along its nose with a spinning propeller, dips into a short dive
// and fires its one burst of enemy bullets while it levels out again. Created at x = ±40 by the
// aircraft routine; one from the right faces and flies left. The two kinds (Luftwaffe, SpitFire)
// differ only in their draws of speed, timing and rounds.
//
// Template: a kinematic Rigidbody2D, a trigger collider, a SpriteRenderer (leaving the view
// removes it), the tag "jet", `explosionEffect`, children `front_blade`, `bullet_point`
// (with `minigun_flame`, `minigun_smoke`) and `case_ejector_point`, a looped `gunfire`.
#include <string_view>

#include "battle/attackers/attacker_contract.h"
#include "engine/core/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/particles.h"
#include "engine/core/physics2d.h"
#include "engine/core/routine.h"

class PropellerFighter : public eng::Component {
public:
    // A kind's draws: speed and seconds before the dive inclusive, rounds max excluded.
    struct Draws {
        float speed_min, speed_max;
        float fire_min, fire_max;
        int rounds_min, rounds_max;
    };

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

protected:
    PropellerFighter(const attackers::Kind& kind, const Draws& draws)
        : kind_(&kind), draws_(draws) {}

private:
    const attackers::Kind* kind_;
    Draws draws_;
    eng::Ref<eng::Rigidbody2D> body_;
    bool spent_ = false;  // brought down: no more contacts
};
