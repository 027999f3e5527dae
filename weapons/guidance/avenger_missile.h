#pragma once
// The interceptor of the Avenger: a short-range interceptor that coasts 0.4 s before its motor
// lights and sets its own speed when it starts.
#include "weapons/guidance/short_range_missile.h"

class AvengerMissile : public ShortRangeMissile {
public:
    static constexpr float kOwnSpeed = 900;

    AvengerMissile() { ignition_delay_ = 0.4f; }
    void start() override {
        GuidedInterceptor::start();
        speed = kOwnSpeed;
    }
};
