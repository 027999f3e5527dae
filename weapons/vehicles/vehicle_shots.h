#pragma once
// What the three gun-and-missile vehicles do alike when a round, a case or a rocket leaves them.
// Every reference may be missing (a scene without that part): the step is then left out.
#include "engine/base/math.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/particles.h"
#include "engine/core/transform.h"

namespace vehicle_shots {

void play(const eng::Ref<eng::ParticleSystem>& effect);

// A copy of `round` at the muzzle, pushed along the muzzle's -right; null when nothing left.
eng::GameObject* fire_round(const eng::Ref<eng::GameObject>& round,
                            const eng::Ref<eng::GameObject>& muzzle, float impulse);

// A half-size spent case thrown up and to the side of the ejector.
void eject_case(const eng::Ref<eng::GameObject>& spent_case,
                const eng::Ref<eng::GameObject>& ejector);

// The marker at `target`, then the rocket at the launch point (at `fallback` without one), the
// marker handed the rocket, and a push of 10 to 14 along the launch point's up axis. Returns the
// rocket, or null without a rocket template.
eng::GameObject* launch_rocket(const eng::Ref<eng::GameObject>& rocket,
                               const eng::Ref<eng::GameObject>& marker,
                               const eng::GameObject* launch_point, const eng::Transform& fallback,
                               eng::Vec3 target);

}  // namespace vehicle_shots
