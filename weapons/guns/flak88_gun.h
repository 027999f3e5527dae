#pragma once
// The long 88 mm gun on its cruciform mount: one shell per tap, not while the fire animation
// plays; the single round is reloaded after every shot. It stands on its defence position
// exactly, and measures bearings from its turning carrier.
#include <string_view>

#include "engine/core/animator.h"
#include "weapons/guns/gun_body.h"

class Flak88Gun : public GunBody {
public:
    static constexpr GunRow kRow{1, {3, 96, 94}, 0.5f, 0, 200, true};
    static constexpr float kStock = 40;  // the stock statistic is fixed, not upgraded
    static constexpr std::string_view kFireState = "Flak88_fire";
    static constexpr std::string_view kFireTrigger = "flak_Fire";

    eng::Ref<eng::Animator> flak88_fire;  // the gun's own animator, taken before the first frame
    eng::Ref<eng::ParticleSystem> flame;
    eng::Ref<eng::ParticleSystem> smoke;
    eng::Ref<eng::GameObject> barrelCarrier;  // the turning part; bearings are measured from it
    eng::Ref<eng::GameObject> firing_Point;
    float shell_Velocity = 0;  // muzzle impulse
    float aim_Speed = 0;       // seconds of the aiming turn

    Flak88Gun() : GunBody("Flak88Gun", kRow) {}

    void awake() override;
    void start() override;

protected:
    void read_stats() override;
    void trigger() override;
    void shot() override;
    eng::GameObject* turning_part() const override { return barrelCarrier.get(); }
    eng::GameObject* bearing_origin() const override { return barrelCarrier.get(); }
    float turn_time() const override { return aim_Speed; }

private:
    bool firing_animation() const;
    int fire_state_ = -1;
};
