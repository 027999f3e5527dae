#pragma once
// The wheeled 35 mm turret: held to fire, no spent cases; a reload moves 160 rounds, or 40 once
// the stock holds fewer.
#include "weapons/guns/gun_body.h"

class Skyranger35 : public OneMuzzleGun {
public:
    static constexpr GunRow kRow{160, {10, 90, 90}, 0.3f, 90, 0, false};
    static constexpr float kShortReload = 40;
    Skyranger35() : OneMuzzleGun("Skyranger35", kRow) {}

protected:
    float reload_amount() const override {
        return ammoTotal >= kRow.magazine ? kRow.magazine : kShortReload;
    }
};
