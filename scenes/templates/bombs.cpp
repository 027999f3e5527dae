#include "scenes/templates/bombs.h"

#include <algorithm>
#include <string>

#include "battle/attackers/bombcontrol.h"
#include "battle/scenery/exp_timer.h"
#include "game/ids.h"
#include "engine/core/audio_source.h"
#include "engine/core/physics2d.h"
#include "engine/core/sprite_renderer.h"

namespace scenes {

using eng::GameObject;
using eng::Vec2;

namespace {

// What every bomb shares: art facing right along the nose, a falling body, a trigger over the
// casing. Gravity is scaled down so a stick dropped mid-sky takes a few seconds to land.
bombcontrol& bomb_body(GameObject& t, std::string_view tag, const char* art,
                       Vec2 size, float gravity) {
    t.set_tag(tag);
    t.add_component<eng::SpriteRenderer>(art, size).sorting_order = kAirMunitions;
    auto& rb = t.add_component<eng::Rigidbody2D>();
    // The scale sets how long the fall lasts. Under a gravity of 9.81, a drop of 30 units from
    // rest takes about 3.2 s at 0.6 and 7.8 s at the cluster bomb's 0.1.
    rb.set_gravity_scale(gravity);
    t.add_component<eng::BoxCollider2D>().set_size({size.x * 0.9f, size.y * 0.8f});
    auto& bomb = t.add_component<bombcontrol>();
    // Gives the control script its own body; every builder gets this link by going through
    // bomb_body.
    bomb.bombRB = &rb;
    return bomb;
}

// Sounds as soon as a bomb becomes active. The free-falling bomb and the napalm bomb use it; the
// guided and cluster kinds stay silent.
void whistle(GameObject& t) {
    t.add_component<eng::AudioSource>("bomb_whistle").play_on_awake = true;
}

}  // namespace

GameObject& build_bomb_template(eng::World& w, const AirKit& kit) {
    GameObject& t = w.create_template("Bomb");
    auto& b = bomb_body(t, ids::tag::kBomb, "battle/bomb", {1.2f, 0.45f}, 0.6f);
    b.missileExp = kit.explosion;
    b.bombType = bombcontrol::BombType::UnguidedBomb;
    b.unguidedBombSpeed = 4;
    b.rotationspeed = 1.5f;  // tilts over 1.5 s, then tumbles slowly
    whistle(t);
    return t;
}

GameObject& build_guided_bomb_template(eng::World& w, const AirKit& kit) {
    GameObject& t = w.create_template("GuidedBomb");
    // Lower gravity than the plain bomb, 0.35 against 0.6, together with a higher speed makes for
    // a flatter path.
    auto& b = bomb_body(t, ids::tag::kBomb, "battle/bomb_guided", {1.4f, 0.45f}, 0.35f);
    b.missileExp = kit.explosion;
    b.bombType = bombcontrol::BombType::GuidedBomb;
    b.guidedBombSpeed = 7;
    b.rotationspeed = 1.2f;
    return t;
}

GameObject& build_napalm_fire_template(eng::World& w, const AirKit& kit) {
    GameObject& t = w.create_template("NapalmFire");
    constexpr Vec2 kDrawn{4.2f, 3.4f};
    auto& sr = t.add_component<eng::SpriteRenderer>("battle/explosion", kDrawn);
    sr.sorting_order = kAirExplosions;
    sr.color = {1.0f, 0.62f, 0.3f, 1};
    t.add_component<eng::AudioSource>("big_explosion").play_on_awake = true;
    t.add_component<ExpTimer>().end_exp_time = 2.5f;  // burning on open ground
    // It burns what it reaches as the kit's explosion does.
    if (const GameObject* boom = kit.explosion.get()) {
        if (boom->compare_tag(ids::tag::kEnemySmallExp))
            make_enemy_blast(t, std::min(kDrawn.x, kDrawn.y));
        else
            t.set_tag(boom->tag());
    }
    return t;
}

// The flash of a cluster shell opening: only a sight and a sound, so it spares the submunitions
// it releases.
GameObject& build_cluster_burst_template(eng::World& w) {
    GameObject& t = w.create_template("ClusterBurst");
    t.add_component<eng::SpriteRenderer>("battle/explosion_small", Vec2{1.5f, 1.5f})
        .sorting_order = kAirExplosions;
    t.add_component<eng::AudioSource>("explosion").play_on_awake = true;
    t.add_component<ExpTimer>().end_exp_time = 0.8f;
    return t;
}

GameObject& build_napalm_bomb_template(eng::World& w, const AirKit& kit,
                                       const eng::Ref<GameObject>& fire) {
    // Reuses the fire it is given, so several bombs can share one template, and builds its own
    // when the reference is empty.
    eng::Ref<GameObject> burn =
        fire ? fire : eng::Ref<GameObject>(&build_napalm_fire_template(w, kit));
    GameObject& t = w.create_template("NapalmBomb");
    auto& b = bomb_body(t, ids::tag::kBomb, "battle/bomb_napalm", {1.4f, 0.5f}, 0.6f);
    // The fire takes the place of the usual explosion, so a hit leaves something burning.
    b.missileExp = burn;
    b.explosionType = bombcontrol::ExplosionType::Napalm;
    b.bombType = bombcontrol::BombType::UnguidedBomb;
    b.unguidedBombSpeed = 4;
    b.rotationspeed = 1.5f;
    whistle(t);
    return t;
}

GameObject& build_cluster_submunition_template(eng::World& w, const AirKit& kit) {
    GameObject& t = w.create_template("ClusterSubmunition");
    // Has a tag of its own, which lets other code tell bomblets from whole bombs. Type and speed
    // are not set, so bombcontrol's defaults apply.
    auto& b = bomb_body(t, ids::tag::kClusterSubmunition, "battle/bomb_submunition",
                        {0.5f, 0.25f}, 0.6f);
    b.missileExp = kit.small_explosion;
    b.isArtillerySubmunition = true;
    return t;
}

GameObject& build_cluster_bomb_template(eng::World& w, const AirKit& kit,
                                        const eng::Ref<GameObject>& submunition) {
    eng::Ref<GameObject> sub =
        submunition ? submunition
                    : eng::Ref<GameObject>(&build_cluster_submunition_template(w, kit));
    GameObject& t = w.create_template("ClusterBomb");
    // Drifts slowly: most shells burst in the sky before they reach the city.
    auto& b = bomb_body(t, ids::tag::kBomb, "battle/bomb_cluster", {1.3f, 0.48f}, 0.1f);
    b.missileExp = kit.explosion;
    b.isClusterArtillery = true;
    b.submunition = sub;
    b.submunition_detach_explosion = &build_cluster_burst_template(w);
    for (int i = 0; i < kClusterSpawnPoints; ++i) {
        GameObject& p = w.create_template("SpawnPoint" + std::to_string(i), &t.transform());
        // Staggered along the casing so the bomblets leave spread out.
        p.transform().set_local_position({-0.5f + 0.2f * float(i), (i % 2 ? 0.18f : -0.18f), 0});
        b.submunition_spawn_points.emplace_back(&p);
    }
    return t;
}

// Each builder copies the explosion references it needs, so replacing kit.explosion afterwards
// does not change bombs already built.
void build_bomb_templates(eng::World& w, AirKit& kit) {
    kit.bomb = &build_bomb_template(w, kit);
    kit.guided_bomb = &build_guided_bomb_template(w, kit);
    kit.napalm_bomb = &build_napalm_bomb_template(w, kit);
    kit.cluster_bomb = &build_cluster_bomb_template(w, kit);
}

}  // namespace scenes
