#pragma once
// The enemy bomb. One component, set up on the template, serves four munitions: the free-fall
// bomb (leaves along the nose, tilts down and tumbles), the guided bomb (leaves faster, tilts
// without tumbling), the cluster shell (thrown down steeply, bursts after 2 to 4 s into three to
// six submunitions) and the submunition itself. Any of them may leave a napalm fire, which burns
// longer. Jets and drones drop them from their templates.
//
// Template: a Rigidbody2D (gravity as the munition should fall), a trigger collider, a
// SpriteRenderer (leaving the view removes the bomb), the tag "Bomb" ("ClusterSubmunition" for a
// submunition), and `missileExp`. A napalm bomb's explosion carries an ExpTimer.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/physics2d.h"
#include "engine/core/routine.h"

class bombcontrol : public eng::Component {
public:
    enum class BombType : int { UnguidedBomb = 0, GuidedBomb = 1 };
    enum class ExplosionType : int { Other = 0, Napalm = 1 };

    eng::Ref<eng::GameObject> missileExp;  // left on a building, on the ground and on a kill
    ExplosionType explosionType = ExplosionType::Other;
    eng::Ref<eng::Rigidbody2D> bombRB;
    eng::Ref<eng::GameObject> submunition_detach_explosion;  // shown when a cluster shell bursts
    // Tumble of a free-fall bomb in degrees per second; also the tilt's length in seconds.
    float rotationspeed = 0;
    bool isClusterArtillery = false;
    bool isArtillerySubmunition = false;  // no tumble, no free-fall launch
    eng::Ref<eng::GameObject> submunition;
    // Where the submunitions appear, by index (children of the shell).
    std::vector<eng::Ref<eng::GameObject>> submunition_spawn_points;
    BombType bombType = BombType::UnguidedBomb;
    float guidedBombSpeed = 0;
    float unguidedBombSpeed = 0;
    float tiltAngle = 50;  // degrees nose-down after launch

    // Napalm fire lasts this long after a hit on a building / a kill in the air.
    static constexpr float kNapalmOnBuilding = 1.9f;
    static constexpr float kNapalmShotDown = 1.3f;
    static constexpr float kLifetime = 15;  // seconds from the first frame, whatever the kind

    void start() override;
    void update() override;
    void on_trigger_enter(eng::Collider2D& other) override;
    void on_became_invisible() override;

    // The cluster shell's burst: waits 2 to 4 s, then releases its submunitions and goes.
    eng::Routine DetonateClusterArtillery();

    // Spent: detonated or brought down, waiting for the end of the frame to go.
    bool spent() const { return spent_; }

private:
    bool tumbles() const;
    void launch(float speed);
    void tilt();
    // Leaves missileExp with the template's own rotation; napalm_life > 0 sets its fire's life.
    void explode(float napalm_life);
    void halt();
    bool spent_ = false;
};
