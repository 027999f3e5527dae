#pragma once
// The bombing aircraft, one component for two kinds told apart by the object's tag: "Bomber" is
// the nuclear bomber, which crosses the sky level at a fixed velocity; any other tag is a diving
// jet, which noses down at the city, pulls up and flies on along its nose. Both drop a short stick
// from `launchPoint` after a delay chosen by their speed, and may release decoy flares.
//
// Template: a kinematic Rigidbody2D with zero gravity and frozen rotation, a trigger collider, a
// SpriteRenderer (leaving the view removes the aircraft), the tag ("jet" or "Bomber"), and two
// child objects wired into `launchPoint` and `flarePoint`.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/physics2d.h"
#include "engine/core/routine.h"

class Enemyjet : public eng::Component {
public:
    eng::Ref<eng::GameObject> explosionEffect;  // left on a kill
    eng::Ref<eng::GameObject> Bomb;             // a bomb or a nuclear bomb, by template
    eng::Ref<eng::GameObject> launchPoint;      // bombs appear here, with its rotation
    bool hasFlare = false;
    eng::Ref<eng::GameObject> flare;
    eng::Ref<eng::GameObject> flarePoint;  // its up direction is the push on a flare
    int numberOfBombToBeDroped = 2;
    float bombDropInterval = 0.7f;
    float timeBeforeBombDrop = 0;  // drawn before the first frame from the speed
    float bomber_speed = 0;        // signed level speed, drawn at creation by the side of entry
    float jet_speed = 0;           // speed along the nose of a diving jet
    float dive_angle = 15;

    void awake() override;   // faces the side of entry, draws the speeds, starts the dive
    void start() override;   // level velocity of the bomber, bomb delay, bomb and flare routines
    void update() override;  // a diving jet flies along its nose
    void on_trigger_enter(eng::Collider2D& other) override;
    void on_became_invisible() override;

    eng::Routine DropBomb();
    eng::Routine DropFlare();

private:
    // Counting and paying done: nothing more from this aircraft until the frame ends.
    void Halt();
    eng::Ref<eng::Rigidbody2D> body_;
    bool bomber_ = false;  // tagged "Bomber" when it was created
    bool spent_ = false;
};
