#pragma once
// The twin 40 mm on a light tracked chassis: each tap fires a pair of rounds, 0.1 s apart, from
// one muzzle; a magazine of 10.
#include "weapons/guns/gun_body.h"

class M19 : public SpreadGun {
public:
    static constexpr GunRow kRow{10, {3, 86, 86}, 0.5f, 80, 200, true};
    static constexpr float kPairGap = 0.1f;  // seconds between the two rounds of a pair

    eng::Ref<eng::GameObject> firing_Point1;
    eng::Ref<eng::ParticleSystem> flame1;
    eng::Ref<eng::ParticleSystem> smoke;

    M19() : SpreadGun("M19", kRow) {}

    // The pair of one shot.
    eng::Routine SequenceFire();

protected:
    void trigger() override;
    void shot() override;

private:
    void one_round(float r);
};
