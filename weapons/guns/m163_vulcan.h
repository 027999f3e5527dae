#pragma once
// The rotary 20 mm gun on a tracked carrier: the family's model, held to fire, a magazine of 200.
#include "weapons/guns/gun_body.h"

class M163Vulcan : public OneMuzzleGun {
public:
    static constexpr GunRow kRow{200, {10, 90, 90}, 0.3f, 90, 280, false};
    M163Vulcan() : OneMuzzleGun("M163_Vulcan", kRow) {}
};
