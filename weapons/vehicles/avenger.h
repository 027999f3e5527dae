#pragma once
// The light vehicle with a minigun and guided rockets on one turret. The battle's gun/missile
// switch chooses what the finger commands: held in gun mode it fires like a held gun, one round
// per `fire_rate` inside the firing window; tapped in missile mode it sends one rocket at a
// marker on the touched point. Bullets and rockets keep their own stocks, magazines and reloads;
// the ammunition bar shows the pair of the mode in use.
#include "engine/audio/audio.h"
#include "engine/base/math.h"
#include "engine/core/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/particles.h"
#include "engine/core/routine.h"
#include "weapons/frame/weapon_frame.h"

class Avenger : public WeaponFrame {
public:
    static constexpr float kBulletMagazine = 20;
    static constexpr float kMissileMagazine = 8;
    static constexpr float kTurnTime = 0.5f;
    static constexpr float kMuzzleImpulse = 80;

    Avenger() : WeaponFrame("Avenger") {}

    eng::Ref<eng::GameObject> turret;  // turns to aim the minigun and tilts for a launch
    eng::Ref<eng::GameObject> _base;   // origin of the gun's touch bearing
    eng::Ref<eng::GameObject> missile_firing_point;  // up axis: the launch direction
    eng::Ref<eng::GameObject> minigun_firing_point;  // rounds fly along its -right
    eng::Ref<eng::GameObject> bullet_case_Ejector;
    eng::Ref<eng::GameObject> bullet;       // round template
    eng::Ref<eng::GameObject> missile;      // rocket template (AvengerMissile)
    eng::Ref<eng::GameObject> radar;        // marker template (Radar)
    eng::Ref<eng::GameObject> bullet_case;  // spent case template (ShellCase)
    eng::Ref<eng::ParticleSystem> minigun_flame, minigun_smoke, missile_smoke;
    eng::Ref<eng::GameObject> switch_weapon_btn;  // found by tag before the first frame
    eng::Ref<eng::AudioSource> missile_pop_sfx;
    std::string_view bullet_firing_sound;
    float fire_rate = 0.1f;  // seconds between rounds while held
    float fire_timer = 0;
    eng::Vec2 direction{};
    eng::Vec2 missile_target_position{};
    float angle = 0;
    float total_bullets = 0, total_missiles = 0;
    float current_bullets = 0, current_missiles = 0;
    float max_bullets = 0, max_missiles = 0;
    bool isReloadingBullets = false;
    bool isReloadingMissiles = false;
    bool isFiringMissiles = false;
    float reload_Time = 0;

    void awake() override;
    void start() override;
    void update() override;

    void FireBullets();
    void FireMissile();
    eng::Routine Reload_Bullets();
    eng::Routine Reload_Missiles();

private:
    static bool gun_mode();
    // The measured bearing lies in the gun's window; writes `direction` and `angle`.
    bool aim_gun();
    void shoot_round();
    void launch();

    eng::Ref<eng::AudioSource> own_sound_;  // the vehicle's own: rounds, the empty click
    eng::audio::SoundId firing_sound_id_;
};
