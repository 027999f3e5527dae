#pragma once
// A stand-alone homing missile with the turn gain 600 (see homing_missile.h).
#include "weapons/homing/homing_missile.h"

class IsraelMissile : public HomingMissile<IsraelMissile, 600> {};
