#pragma once
// The interceptor of the Tunguska, the Pantsir-S2 and the OSA.
#include "weapons/guidance/short_range_missile.h"

class TunguskaMissile : public ShortRangeMissile {};
