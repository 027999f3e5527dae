#pragma once
// The two gun-and-missile vehicles whose guns fire by themselves. Attackers that enter the
// vehicle's trigger area join a target list; whenever the first one's bearing lies in the gun's
// window, the gun turns to it and fires a burst of 10 rounds, which come back 1.5 s later. The
// player taps the sky to send guided rockets at a marker on the touched point; only the rockets
// have a stock, and the ammunition bar shows them.
//
// Both share one body; the Pantsir-S2 always stands mirrored at defence position 1, aims by its
// own rule, turns faster, loads 12 rockets and launches from three rails in turn.
#include <vector>

#include "engine/base/math.h"
#include "engine/core/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/particles.h"
#include "engine/core/physics2d.h"
#include "engine/core/routine.h"
#include "weapons/frame/weapon_frame.h"

class AutoGunVehicle : public WeaponFrame {
public:
    static constexpr float kBurstRounds = 10;
    static constexpr float kRoundInterval = 0.04f;
    static constexpr float kBulletReloadTime = 1.5f;
    static constexpr float kMuzzleImpulse = 80;

    eng::Ref<eng::GameObject> gun;  // turns to aim; bearings are measured from it
    eng::Ref<eng::GameObject> gun_firing_point;  // rounds fly along its -right
    eng::Ref<eng::GameObject> bullet_case_Ejector;
    eng::Ref<eng::GameObject> bullet;       // round template
    eng::Ref<eng::GameObject> missile;      // rocket template (TunguskaMissile)
    eng::Ref<eng::GameObject> radar;        // marker template (Radar)
    eng::Ref<eng::GameObject> bullet_case;  // spent case template (ShellCase)
    eng::Ref<eng::ParticleSystem> gun_flame, missile_flame, gun_smoke, missile_smoke;
    // In order of entry; an entry stays until its object is gone.
    std::vector<eng::Ref<eng::GameObject>> enemy_targets;
    eng::Vec2 direction{};  // keeps its last value when the first target is gone
    eng::Vec2 missile_target_position{};
    float angle = 0;
    float total_missiles = 0;
    float current_bullets = 0;
    float current_missiles = 0;
    float max_missiles = 0;
    bool isReloadingBullets = false;
    bool isReloadingMissiles = false;
    float bullets_firerate = 0;  // rounds left in the running burst
    float missile_speed = 0;
    float reload_Time = 0;

    void awake() override;
    void start() override;
    void update() override;
    void on_trigger_enter(eng::Collider2D& other) override;

    void FireBullets();
    eng::Routine SequenceFire();
    void FireMissile();
    eng::Routine Reload_Bullets();
    eng::Routine Reload_Missiles();

    float magazine() const { return magazine_; }
    float turn_time() const { return turn_time_; }

protected:
    AutoGunVehicle(std::string_view weapon_id, float magazine, float turn_time)
        : WeaponFrame(weapon_id), magazine_(magazine), turn_time_(turn_time) {}

    virtual void take_place() = 0;
    // Writes `angle` for the bearing d (degrees) and tells whether d is inside the window.
    virtual bool aim(float d) = 0;
    // The launch point of the next rocket, and the step to the next one after a launch.
    virtual const eng::GameObject* launch_point() const = 0;
    virtual void next_rail() {}

private:
    void try_burst();
    void prune_targets();

    eng::Ref<eng::AudioSource> own_sound_;  // the vehicle's own: the cannon
    float magazine_;
    float turn_time_;
};

class Tunguska : public AutoGunVehicle {
public:
    Tunguska() : AutoGunVehicle("Tunguska", 8, 0.5f) {}

    eng::Ref<eng::GameObject> missile_firing_point;  // up axis: the launch direction

protected:
    void take_place() override;
    bool aim(float d) override;
    const eng::GameObject* launch_point() const override { return missile_firing_point.get(); }
};

class PantsirS2 : public AutoGunVehicle {
public:
    PantsirS2() : AutoGunVehicle("PantsirS2", 12, 0.3f) {}

    std::vector<eng::Ref<eng::GameObject>> missile_firing_point;  // the launch rails
    int selected_firing_point = 0;  // rail of the next rocket: 0, 1, 2

    void start() override;

protected:
    void take_place() override;
    bool aim(float d) override;
    const eng::GameObject* launch_point() const override;
    void next_rail() override;
};
