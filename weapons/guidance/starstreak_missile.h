#pragma once
// The Starstreak's interceptor. It flies like the other guided interceptors (coast, ignition,
// steering at `destiny`, 9 s life) but drops its booster in flight and carries darts that it
// releases when its proximity fuse trips near the marker or the locked attacker. The launch
// sequence runs from the first physics step: the darts take the missile's `radar`, the motor
// sound and first smoke at 0.2 s, the booster falls away at 0.4 s, the motor burns from 0.6 s.
// It bursts whole (booster, fuse and riding darts with it) on its own armed marker or on an
// attacker it touches before the fuse trips.
//
// Template: the tag "Antimissile", a dynamic Rigidbody2D (the nose is local up), a trigger
// BoxCollider2D, an AudioSource for the motor, `missileExp`, `explosion_point`, the `booster`
// child with its own Rigidbody2D, the `dart` children (Rigidbody2D + UnGuildedRocket each), the
// `proximity_detector` child (ProximityDetector) and the effects.
#include <vector>

#include "engine/base/math.h"
#include "weapons/guidance/guided_interceptor.h"
#include "engine/core/object.h"
#include "engine/core/particles.h"
#include "engine/core/physics2d.h"
#include "engine/core/routine.h"

class StarstreakMissile : public GuidedInterceptor {
    friend struct guidance::Interceptor;  // the shared hook bodies

public:
    StarstreakMissile() : GuidedInterceptor(500) {}

    static constexpr float kStageDelay = 0.2f;
    static constexpr float kReleaseEnd = 0.1f;  // the emptied missile goes this long after release

    eng::Ref<eng::GameObject> proximity_detector;  // the fuse child
    bool IsTargetClose = false;                    // set by the fuse

    eng::Ref<eng::GameObject> explosion_point;
    eng::Ref<eng::GameObject> booster;
    std::vector<eng::Ref<eng::GameObject>> dart;
    eng::Ref<eng::ParticleSystem> initial_smoke;
    eng::Ref<eng::ParticleSystem> rocket_smoke;
    eng::Ref<eng::ParticleSystem> rocket_smoke2;

    void start() override;
    void fixed_update() override;
    void on_trigger_enter(eng::Collider2D& other) override;

    // The launch sequence: darts armed, motor sound, booster dropped, motor burning.
    eng::Routine FireRocket();

    bool darts_released() const { return released_; }

private:
    void ReleaseDarts();
    void DropBooster();
    void StopTweens();

    bool released_ = false;
};
