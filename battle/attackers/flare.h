#pragma once
// A decoy flare: the player's interceptors and target marker accept its tag "Flare" as a target,
// so it can draw an interceptor away. It falls as its body does and removes itself on touching
// anything that carries FlareDestructible (the ground and the view's sides), and only then.
//
// Template: a dynamic Rigidbody2D with gravity, a trigger collider, a sprite, the tag "Flare".
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

class Flare : public eng::Component {
public:
    void on_trigger_enter(eng::Collider2D& other) override;

    // The release sequence every aircraft with flares runs once (jets, the missile jet, the
    // helicopters): after 1.5 to 3.5 s, two to five flares 0.2 to 0.5 s apart. Start it from the
    // aircraft, so it ends with the aircraft:
    //   start_routine(Flare::ReleaseSequence(flare, flarePoint));
    static eng::Routine ReleaseSequence(eng::Ref<eng::GameObject> flare,
                                        eng::Ref<eng::GameObject> flarePoint);
    // One flare at the point with its rotation, pushed along the point's up direction by an
    // impulse of 2 or 3. Null (and nothing drawn) without a template or a point.
    static eng::GameObject* ReleaseOne(const eng::Ref<eng::GameObject>& flare,
                                       const eng::Ref<eng::GameObject>& flarePoint);
};
