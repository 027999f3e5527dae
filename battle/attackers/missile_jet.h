#pragma once
// The missile jet: flies level across the sky at a fixed speed and releases four weaving
// missiles, one at a time, from its launch point; it may also release flares. Created at
// x = ±40 by the aircraft routine; one from the right faces and flies left.
//
// Template: a Rigidbody2D without gravity, a trigger collider, a SpriteRenderer (leaving the view
// removes the jet), the tag "jet", `Emissile` (carries HomingEmissile), `explosionEffect`,
// children `lauchPoint` and `flarePoint`.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/physics2d.h"
#include "engine/core/routine.h"

class MissileJet : public eng::Component {
public:
    eng::Ref<eng::GameObject> explosionEffect;  // left on a kill
    eng::Ref<eng::GameObject> Emissile;         // the missile released
    bool hasFlare = false;
    eng::Ref<eng::GameObject> flare;       // flare template
    eng::Ref<eng::GameObject> flarePoint;  // where flares appear; its up is the push direction
    int Launchtimer = 0;                   // missiles left to release
    float fireFrequency = 0;               // seconds between releases
    float speed = 0;                       // signed horizontal speed
    eng::Ref<eng::GameObject> lauchPoint;  // where missiles appear, with its rotation

    void awake() override;
    void start() override;
    void on_trigger_enter(eng::Collider2D& other) override;
    void on_became_invisible() override;

    // Releases one missile while any are left.
    void Launch();
    // Two to five flares, a few seconds into the flight.
    eng::Routine DropFlare();

private:
    bool spent_ = false;  // brought down: no more contacts
};
