#include "weapons/turret/centurion.h"

#include <algorithm>
#include <cmath>

#include "game/ids.h"
#include "game/profile.h"
#include "engine/core/audio_source.h"
#include "engine/core/physics2d.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace {

// What the turret shoots at: attackers and their munitions, never decoys or enemy rounds.
bool is_turret_target(const eng::GameObject& obj) {
    namespace tag = ids::tag;
    return obj.compare_tag(tag::kMissile) || obj.compare_tag(tag::kBomb) ||
           obj.compare_tag(tag::kClusterSubmunition) || obj.compare_tag(tag::kJet) ||
           obj.compare_tag(tag::kBomber);
}

eng::Vec2 flat(eng::Vec3 v) { return {v.x, v.y}; }

}  // namespace

float Centurion::elevation(eng::Vec2 barrel, eng::Vec2 target) {
    float a = std::atan2(target.y - barrel.y, target.x - barrel.x) * 57.29578f;
    if (target.x >= 0) return a;
    // Seen from the mirrored barrel; 180 - a lies in [0, 360), brought into (-180, 180].
    float e = 180.0f - a;
    return e > 180.0f ? e - 360.0f : e;
}

void Centurion::start() {
    centurionAmmo = profile::get(keys::CenturionAmmo);
    firing_id_ = eng::audio::AudioSystem::instance().sound(firing_sound);
}

void Centurion::update() {
    if (centurionAmmo <= 0 || IsCoolingDown) return;
    RotateDefenseSystem();
    DetectAndEngageMissiles();
}

void Centurion::RotateDefenseSystem() {
    if (targets.empty()) return;
    eng::GameObject* target = targets.front().get();
    eng::GameObject* barrel = cRAMBarrel.get();
    if (!target || !barrel) return;

    const eng::Vec2 at = flat(target->transform().position());
    if (at.x == 0) return;  // straight above or below: no side to turn to
    const float e = elevation(flat(barrel->transform().position()), at);
    const float clamped = eng::clampf(e, -maxRotationAngle, maxRotationAngle);
    if (std::fabs(e - clamped) > kWindowTolerance) {
        // Out of the window: the next detection step queues it again at the back.
        targets.erase(targets.begin());
        IstargetLocked = false;
        return;
    }
    IstargetLocked = true;
    // Each frame aims afresh at the current bearing; only the newest aim would show anyway.
    aim_.kill();
    aim_ = eng::tween_local_rotate(barrel->transform(), {0, at.x > 0 ? 0.0f : 180.0f, clamped},
                                   kAimSeconds);
}

void Centurion::DetectAndEngageMissiles() {
    std::erase_if(targets, [](const eng::Ref<eng::GameObject>& t) {
        const eng::GameObject* o = t.get();
        return !o || !o->active_in_hierarchy();
    });

    eng::World& world = eng::World::current();
    world.physics().query_box(flat(transform().position()), detectionBoxSize, 0, found_);
    for (eng::phys::ColliderId id : found_) {
        eng::Collider2D* c = eng::Collider2D::from_user(world.physics().collider_user(id));
        if (!c) continue;
        eng::GameObject& obj = c->game_object();
        if (!is_turret_target(obj)) continue;
        const bool queued = std::any_of(targets.begin(), targets.end(),
                                        [&obj](const auto& t) { return t.get() == &obj; });
        if (!queued) targets.emplace_back(&obj);
    }

    if (fire_timer <= 0 && !targets.empty() && targets.front() && IstargetLocked) {
        FireBullets();
        fire_timer = fire_rate;
        return;
    }
    // Keeps falling while idle, so the first shot at a new target goes without delay.
    fire_timer -= eng::Time::delta_time();
}

void Centurion::FireBullets() {
    if (auto* source = game_object().get_component<eng::AudioSource>())
        source->play_one_shot(firing_id_);
    if (eng::ParticleSystem* f = flame.get()) f->play();

    const eng::GameObject* muzzle = firePoint.get();
    if (const eng::GameObject* round = bulletTemplate.get(); round && muzzle) {
        const eng::Transform& m = muzzle->transform();
        eng::GameObject& shot = eng::instantiate(*round, m.position(), m.rotation());
        if (auto* body = shot.get_component<eng::Rigidbody2D>())
            body->add_force(flat(m.right()) * kMuzzleImpulse, eng::ForceMode::Impulse);
    }
    if (eng::ParticleSystem* s = smoke.get()) s->play();

    centurionAmmo -= 1;
    // Stored per shot: a battle left midway keeps the rounds already spent.
    profile::set(keys::CenturionAmmo, centurionAmmo);
    roundsLeftBeforeCooldown -= 1;
    if (roundsLeftBeforeCooldown <= 0) start_routine(Cooldown());
}

eng::Routine Centurion::Cooldown() {
    IsCoolingDown = true;
    co_await eng::wait_seconds(cooldownTime);
    IsCoolingDown = false;
    roundsLeftBeforeCooldown = kRoundsBetweenCooldowns;
}
