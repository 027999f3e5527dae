#pragma once
// The slow attack drone sent in from either side. A kamikaze drone flies level for up to a second
// and then noses down into the city; a weapon drone flies level and, after a short delay,
// releases its munitions one after another. Shot down it counts as a bomb.
//
// Template: a kinematic Rigidbody2D without gravity, a trigger collider, a SpriteRenderer, a tag
// the buildings take as destructive ("missile"), and a child `weaponFirePoint`.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/physics2d.h"
#include "engine/core/routine.h"

class Drone : public eng::Component {
public:
    eng::Ref<eng::GameObject> explosionEffect;  // left on impact and on a kill
    bool IsKamikazeDrone = false;
    float drone_speed = 8;  // along the nose; varied at creation around the template's value
    float drone_xPos = 0;   // x at creation: the facing and the dive's yaw
    float fireWeaponTime = 0;
    float firerate = 0;     // seconds between releases
    int weaponAmount = 0;
    eng::Ref<eng::GameObject> weapon;           // the munition released
    eng::Ref<eng::GameObject> weaponFirePoint;  // position and rotation of each release
    float dive_Time = 0;
    float dive_angle = 0;

    void awake() override;
    void start() override;
    void update() override;
    void on_trigger_enter(eng::Collider2D& other) override;
    void on_became_invisible() override;

    eng::Routine Dive();
    eng::Routine FireWeapon();

    bool spent() const { return spent_; }

private:
    void Halt();
    eng::Ref<eng::Rigidbody2D> rb_;
    bool spent_ = false;
};
