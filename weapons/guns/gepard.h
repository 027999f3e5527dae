#pragma once
// The twin 35 mm turret on tracks: held to fire, a magazine of 60.
#include "weapons/guns/gun_body.h"

class Gepard : public OneMuzzleGun {
public:
    static constexpr GunRow kRow{60, {10, 90, 90}, 0.3f, 90, 200, false};
    Gepard() : OneMuzzleGun("Gepard", kRow) {}

protected:
    void read_stats() override;
};
