#pragma once
// The slower of the two propeller fighters: 5 to 6 units per second, a burst of 10 to 20 rounds
// 2 to 5 s into its flight.
#include "battle/attackers/propeller_fighter.h"

class Luftwaffe : public PropellerFighter {
public:
    Luftwaffe() : PropellerFighter(attackers::kLuftwaffe, {5.0f, 6.0f, 2.0f, 5.0f, 10, 21}) {}
};
