#pragma once
// The close-in turret: an owned extra that defends the city on its own beside the equipped
// weapon. It watches a fixed box of sky around itself, queues the attackers inside, turns its
// barrel at the first one while that one lies within the elevation window on either side, and
// fires at a fixed rate. Rounds come from the profile ("centurionAmmo"), one per shot; every
// 200 shots it cools down for 6 s.
//
// Scene: the battle director activates the turret's object before the first frame when the
// profile owns it. The object carries an AudioSource for the firing sound.
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/particles.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"
#include "engine/physics/physics_world.h"

class Centurion : public eng::Component {
public:
    static constexpr float kRoundsBetweenCooldowns = 200.0f;
    static constexpr float kMuzzleImpulse = 80.0f;
    static constexpr float kAimSeconds = 0.3f;
    static constexpr float kWindowTolerance = 0.1f;  // degrees

    eng::Ref<eng::GameObject> cRAMBarrel;      // turns toward the target
    eng::Ref<eng::GameObject> firePoint;       // the muzzle; rounds leave along its right
    eng::Ref<eng::GameObject> bulletTemplate;  // a "Player_Shell" round with a Rigidbody2D
    float fire_rate = 0;                       // seconds between shots
    float fire_timer = 0;                      // countdown to the next allowed shot
    float centurionAmmo = 0;                   // in-memory copy of "centurionAmmo"
    float roundsLeftBeforeCooldown = kRoundsBetweenCooldowns;
    bool IsCoolingDown = false;
    float cooldownTime = 6.0f;
    eng::Vec2 detectionBoxSize{};  // the watched box, centred on the turret (world units)
    float maxRotationAngle = 35;   // the window: degrees above or below the horizontal
    bool IstargetLocked = false;
    std::string firing_sound;  // sound name
    eng::Ref<eng::ParticleSystem> flame;
    eng::Ref<eng::ParticleSystem> smoke;
    std::vector<eng::Ref<eng::GameObject>> targets;  // the queue, first served first

    void start() override;
    void update() override;

    void RotateDefenseSystem();
    void DetectAndEngageMissiles();
    void FireBullets();
    eng::Routine Cooldown();

    // The elevation of a target seen from the barrel, measured from the horizontal on the
    // target's side (up positive), in (-180, 180].
    static float elevation(eng::Vec2 barrel, eng::Vec2 target);

private:
    eng::audio::SoundId firing_id_{};
    eng::Tween aim_;
    std::vector<eng::phys::ColliderId> found_;  // reused by every detection step
};
