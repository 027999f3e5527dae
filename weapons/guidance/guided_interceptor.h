#pragma once
// What every guided interceptor is to its launcher and its target marker: the body it steers, the
// speed the launcher gives it, the point it steers at, the burst it leaves, and the marker once
// that has armed. Each kind adds its motor, its effects and where it bursts.
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/physics2d.h"

namespace guidance { struct Interceptor; }

class GuidedInterceptor : public eng::Component {
    friend struct guidance::Interceptor;  // the shared hook bodies

public:
    eng::Ref<eng::Rigidbody2D> ms;
    float speed = 0;  // written by the launcher from its missile speed
    eng::Ref<eng::GameObject> missileExp;
    eng::Vec3 destiny{};              // aim point; the launcher, then the marker
    eng::Ref<eng::GameObject> radar;  // the own marker, once it has armed

    void start() override { ms = game_object().get_component<eng::Rigidbody2D>(); }

    bool rocket_fired() const { return isRocketFired; }

protected:
    explicit GuidedInterceptor(float turn_gain) : rotateSpeed(turn_gain) {}

    float rotateSpeed;                 // turn gain of the steering
    bool isRocketFired = false;        // the motor burns: it steers
    bool rocket_fired_called = false;  // the launch sequence has begun
    bool exploded_ = false;            // burst this frame: no more steering or contacts
};
