#pragma once
// Hides its object a fixed time (game time) after each time it is shown.
#include "engine/core/component.h"

class ObjectDeactivateTimer : public eng::Component {
public:
    float time_to_deactivate = 0;  // seconds

    void on_enable() override;
    void on_disable() override;
};
