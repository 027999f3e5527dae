#pragma once
// The laser truck: shares its animator so the laser button can show the beam firing.
#include "engine/core/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/static_reset.h"

class Laser : public eng::Component {
public:
    // The truck's animator, with the bool parameter "FireLaser".
    static inline eng::Ref<eng::Animator> animator;
    static inline eng::StaticReset launch_values{animator};

    void start() override;
};
