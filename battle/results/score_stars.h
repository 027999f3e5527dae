#pragma once
// The results screen's stars: three, two, one or none by the share of buildings lost.
#include <array>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng { class GameObject; }

class ScoreStars : public eng::Component {
public:
    std::array<eng::Ref<eng::GameObject>, 3> stars;  // first, second, third

    void start() override;

    // Stars lit for a won battle that lost this share of its buildings (percent).
    static int StarsFor(float lostPercentage);
};
