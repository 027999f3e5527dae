#pragma once
// A stand-alone homing missile with the turn gain 500 (see homing_missile.h).
#include "weapons/homing/homing_missile.h"

class Russiamissile : public HomingMissile<Russiamissile, 500> {};
