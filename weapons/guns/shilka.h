#pragma once
// The quad 23 mm tracked guns: held to fire, the rounds leaving the two muzzles in turn. The
// Indian variant carries a bigger magazine and a tighter spread.
#include "weapons/guns/gun_body.h"

class Shilka : public TwinMuzzleGun {
public:
    static constexpr GunRow kRow{10, {3, 86, 86}, 0.5f, 80, 200, false};
    Shilka() : TwinMuzzleGun("Shilka", kRow) {}

protected:
    void read_stats() override;
};

class IndianShilka : public TwinMuzzleGun {
public:
    static constexpr GunRow kRow{50, {3, 86, 86}, 0.5f, 80, 200, false};
    IndianShilka() : TwinMuzzleGun("Indian_Shilka", kRow) {}
};
