#pragma once
// The faster of the two propeller fighters: 6 to 7 units per second, a burst of 20 to 30 rounds
// 1 to 6 s into its flight.
#include "battle/attackers/propeller_fighter.h"

class SpitFire : public PropellerFighter {
public:
    SpitFire() : PropellerFighter(attackers::kSpitFire, {6.0f, 7.0f, 1.0f, 6.0f, 20, 31}) {}
};
