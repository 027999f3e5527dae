#pragma once
// The interceptor of the Iron Dome: a short-range interceptor that also goes at once when it
// leaves the view (its template carries a SpriteRenderer for that).
#include "engine/core/world.h"
#include "weapons/guidance/short_range_missile.h"

class IronDomeMissile : public ShortRangeMissile {
public:
    void on_became_invisible() override { eng::destroy(game_object()); }
};
