#include "scenes/templates/starstreak_missile.h"

#include "engine/core/audio_source.h"
#include "engine/core/physics2d.h"
#include "engine/core/sprite_renderer.h"
#include "weapons/guidance/proximity_detector.h"
#include "weapons/guidance/starstreak_missile.h"
#include "weapons/guidance/un_guilded_rocket.h"

namespace scenes {

using namespace eng;

namespace {

constexpr float kLength = 1.5f;
// The art points right; the missile flies nose up.
SpriteRenderer& nose_up_sprite(GameObject& o, const char* art, Vec2 size) {
    auto& sr = o.add_component<SpriteRenderer>(art, size);
    sr.local_angle = 90;
    sr.sorting_order = kShots;
    return sr;
}

}  // namespace

GameObject& build_starstreak_missile(World& w, const WeaponKit& kit) {
    GameObject& t = w.create_template("StarstreakMissile");
    t.set_tag("Antimissile");
    nose_up_sprite(t, "weapons/starstreak_missile", {kLength, kLength * 30.0f / 160.0f});
    auto& rb = t.add_component<Rigidbody2D>();
    rb.set_mass(0.8f);  // 10..14 off the launcher
    rb.set_gravity_scale(0.3f);
    auto& box = t.add_component<BoxCollider2D>();
    box.set_size({0.3f, kLength * 0.9f});
    box.set_trigger(true);
    t.add_component<AudioSource>("missile_launch").play_on_awake = false;

    StarstreakMissile& m = t.add_component<StarstreakMissile>();
    m.missileExp = kit.intercept_burst;
    m.explosion_point = child_at(w, t, "ExplosionPoint", {0, kLength * 0.45f});
    GameObject& tail = child_at(w, t, "Tail", {0, -kLength * 0.5f}, 180);
    m.initial_smoke = &launch_smoke(w, tail, 0.6f);
    m.rocket_smoke = &exhaust_trail(w, tail);
    m.rocket_smoke2 = &exhaust_trail(w, tail, 0.5f);

    // The first stage, behind the missile; it falls away tumbling.
    GameObject& booster = child_at(w, t, "Booster", {0, -kLength * 0.5f - 0.25f});
    nose_up_sprite(booster, "weapons/starstreak_booster", {0.56f, 0.28f});
    auto& brb = booster.add_component<Rigidbody2D>();
    brb.set_mass(0.5f);
    brb.set_gravity_scale(1.0f);
    m.booster = booster;

    // The fuse reaches ahead of the nose, so the darts leave a little short of the target.
    GameObject& fuse = child_at(w, t, "ProximityFuse", {0, kLength * 0.8f});
    auto& reach = fuse.add_component<CircleCollider2D>();
    reach.set_radius(1.0f);
    reach.set_trigger(true);
    fuse.add_component<ProximityDetector>().missile = t;
    m.proximity_detector = fuse;

    // Three darts inside the body, behind its nose: an attacker the missile flies into meets the
    // missile first. Fanned a little so they spread on release.
    constexpr float kFan[kStarstreakDarts] = {7.0f, 0.0f, -7.0f};
    for (int i = 0; i < kStarstreakDarts; ++i) {
        const float side = float(i - 1) * 0.11f;
        GameObject& d = child_at(w, t, "Dart", {side, -0.2f}, kFan[i]);
        d.set_tag("Antimissile");  // the attacker it strikes counts the kill
        nose_up_sprite(d, "weapons/starstreak_dart", {0.6f, 0.12f}).sorting_order = kShots + 1;
        auto& drb = d.add_component<Rigidbody2D>();
        drb.set_mass(0.2f);
        drb.set_gravity_scale(0.05f);
        auto& dc = d.add_component<CircleCollider2D>();
        dc.set_radius(0.15f);
        dc.set_offset({0, 0.2f});
        dc.set_trigger(true);
        auto& dart = d.add_component<UnGuildedRocket>();
        dart.missileExp = kit.dart_burst;
        dart.explosion_scale = kDartBurstScale;
        dart.explosion_point = child_at(w, d, "ExplosionPoint", {0, 0.3f});
        m.dart.push_back(d);
    }
    return t;
}

}  // namespace scenes
