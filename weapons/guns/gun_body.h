#pragma once
// What the seven guns share: the stock and the one-round-at-a-time magazine counted in the
// ammunition bar itself, the firing window by facing, the aiming turn whose end fires the shot,
// the rounds and cases, and the reload. Each gun is a table row plus its trigger and its shot.
#include <string_view>

#include "engine/base/math.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/particles.h"
#include "engine/core/routine.h"
#include "weapons/frame/weapon_frame.h"

// Bearings (degrees, 0 along the screen's right, 90 straight up) a gun fires at. Mirrored it
// reaches `below` under the horizon on its front side up to `mirrored_top`; in the normal facing
// it fires over its front from the horizon at 180 down to 180 - `normal_top`. Bounds exclusive.
struct FiringWindow {
    float below = 0;
    float mirrored_top = 0;
    float normal_top = 0;
};

// The numbers that tell the guns apart.
struct GunRow {
    float magazine = 1;        // rounds loaded before the first frame and by a reload
    FiringWindow window;
    float turn_time = 0.3f;    // seconds of the aiming turn
    float muzzle_impulse = 0;  // along the muzzle's -right
    float case_force = 0;      // force on the spent case along the ejector's up; 0: no case
    bool tap = false;          // one shot per press; bought rounds start a reload in any case
};

class GunBody : public WeaponFrame {
public:
    eng::Ref<eng::GameObject> case_Ejector;  // where spent cases appear
    eng::Ref<eng::GameObject> shell;         // round template (Bullet or Shell)
    eng::Ref<eng::GameObject> shell_Case;    // spent-case template (ShellCase)
    eng::Vec2 direction{};  // from the bearing origin to the touched point, world units
    float angle = 0;        // the turning part's target angle about z, degrees
    float ammoTotal = 0;    // the stock; the magazine is AmmoBar::currentAmmo
    bool isReloading = false;  // a reload is waiting
    float maxAmmo = 0;         // the stock statistic, before the doublings
    float reload_Time = 0;

    const GunRow& row() const { return row_; }

    // atan2 of the direction in degrees, (-180, 180].
    static float bearing(eng::Vec2 dir);
    // Whether bearing d lies in the window for the facing.
    static bool inside(const FiringWindow& w, float d, bool mirrored);
    // The turning part's angle that points the barrel's -right along bearing d.
    static float barrel_angle(float d, bool mirrored) { return mirrored ? -d : d - 180.0f; }

    // Refills the magazine from the stock after reload_Time of game time. Ends at once when the
    // magazine still holds rounds or a reload is already waiting, so rounds bought meanwhile stay
    // in the stock; with the stock spent it plays the out-of-ammunition voice instead.
    eng::Routine Reload();
    // Starts the aiming turn toward `angle`; the shot runs when the turn ends.
    void Fire();

    void awake() override;
    void start() override;
    void update() override;

protected:
    GunBody(std::string_view weapon_id, const GunRow& row) : WeaponFrame(weapon_id), row_(row) {}

    // Reads the statistics (after repairing old stored values, for the guns that must).
    virtual void read_stats();
    // Presses or holds on the sky that count as a trigger, and what each does.
    virtual void trigger() = 0;
    // The shot at the end of the aiming turn.
    virtual void shot() = 0;
    virtual eng::GameObject* turning_part() const = 0;
    virtual eng::GameObject* bearing_origin() const = 0;
    virtual float turn_time() const { return row_.turn_time; }
    virtual float reload_amount() const { return row_.magazine; }

    // Measures the touched point from the bearing origin, writes direction and angle, and tells
    // whether the bearing is inside the window.
    bool aim_at_touch();
    void start_reload() { start_routine(Reload()); }
    // A round from the muzzle: `spread` sideways along its up, the push along its -right.
    void launch_round(const eng::GameObject& muzzle, float spread, float impulse);
    // A spent case from the ejector, pushed along its up (scale reset to 1 when asked).
    void eject_case(float force, bool unit_scale);
    void play_own_sound();
    void play_own_one_shot(std::string_view clip);
    static void play(const eng::Ref<eng::ParticleSystem>& effect);

private:
    GunRow row_;
};

// The guns that spread their rounds and turn a barrel from a base: the M19 and the held guns.
class SpreadGun : public GunBody {
public:
    eng::Ref<eng::GameObject> barrel;  // the part that turns to aim
    eng::Ref<eng::GameObject> _base;   // bearings are measured from here
    float precision = 0;               // bound of the random sideways impulse

protected:
    using GunBody::GunBody;
    void read_stats() override;
    eng::GameObject* turning_part() const override { return barrel.get(); }
    eng::GameObject* bearing_origin() const override { return _base.get(); }
    float spread() const;
};

// One muzzle's round with its flash and smoke.
struct Muzzle {
    eng::GameObject* point = nullptr;
    eng::ParticleSystem* flame = nullptr;
    eng::ParticleSystem* smoke = nullptr;
};

// The five guns that fire while the finger is held, one round per fire_rate.
class HeldGun : public SpreadGun {
public:
    std::string_view firing_sound;  // one round's sound
    float fire_rate = 0.1f;         // seconds between rounds while held
    float fire_timer = 0;           // until the next round may go

protected:
    using SpreadGun::SpreadGun;
    void trigger() override;
    void shot() override;
    // The muzzle of this round (the twin guns alternate).
    virtual Muzzle next_muzzle() = 0;
};

// A held gun with one muzzle.
class OneMuzzleGun : public HeldGun {
public:
    eng::Ref<eng::GameObject> firing_Point;
    eng::Ref<eng::ParticleSystem> flame;
    eng::Ref<eng::ParticleSystem> smoke;

protected:
    using HeldGun::HeldGun;
    Muzzle next_muzzle() override { return {firing_Point.get(), flame.get(), smoke.get()}; }
};

// A held gun with two muzzles that fire in turn, the first round of a battle from the first.
class TwinMuzzleGun : public HeldGun {
public:
    eng::Ref<eng::GameObject> firing_Point1;
    eng::Ref<eng::GameObject> firing_Point2;
    eng::Ref<eng::ParticleSystem> flame1;
    eng::Ref<eng::ParticleSystem> flame2;
    eng::Ref<eng::ParticleSystem> smoke1;
    eng::Ref<eng::ParticleSystem> smoke2;
    int firepointSelect = 1;  // 1 or 2: the muzzle of the next round

protected:
    using HeldGun::HeldGun;
    Muzzle next_muzzle() override;
};
