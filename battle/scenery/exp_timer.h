#pragma once
// Removes its explosion object after end_exp_time seconds (set in the scene or by the bomb that
// creates it, before its first frame).
#include "engine/core/component.h"

class ExpTimer : public eng::Component {
public:
    float end_exp_time = 0;  // seconds

    void start() override;
};
