#pragma once
// The rail missile of the Nike Hercules launcher.
#include "weapons/guidance/rail_missile.h"

class NikeHerculesMissile : public RailMissile {};
