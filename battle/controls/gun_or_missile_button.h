#pragma once
// The Avenger's switch between its minigun and its guided rockets.
#include "engine/core/component.h"

class GunOrMissileButton : public eng::Component {
public:
    // Exactly one is true while the Avenger fights; a battle starts in gun mode.
    static inline bool isGun = true;
    static inline bool isMissile = false;
};
