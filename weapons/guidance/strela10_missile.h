#pragma once
// The interceptor of the Strela-10.
#include "weapons/guidance/short_range_missile.h"

class Strela10Missile : public ShortRangeMissile {};
