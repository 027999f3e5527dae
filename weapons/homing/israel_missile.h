#pragma once
// A stand-alone homing missile with the turn gain 600 (see homing_missile.h).
#include "engine/core/static_reset.h"
#include "weapons/homing/homing_missile.h"

class IsraelMissile : public HomingMissile<IsraelMissile, 600> {
public:
    // The kind's `speed`; registered here: one inside the class template would never be built.
    static inline eng::StaticReset launch_values{speed};
};
