#pragma once
// The rail missile of the Akash launcher.
#include "weapons/guidance/rail_missile.h"

class AkashMissile : public RailMissile {};
