/*
 * Builds the templates for a ground blast, a bomb, a warhead and a missile, and links them by
 * pointer so that one can spawn or release another. The bomb, warhead and missile builders go
 * through munition(), which attaches a NukeBomb and gives it two outcomes: the kit's ground blast
 * and a mid-air burst built for that template. The kit is the shared state: build_nukes writes the
 * blast into it first, and the later builders read it from there.
 */
#include "scenes/templates/nukes.h"

#include <string>

#include "battle/attackers/nuke_bomb.h"
#include "battle/scenery/exp_timer.h"
#include "engine/core/audio_source.h"
#include "engine/core/physics2d.h"
#include "engine/core/sprite_renderer.h"
#include "scenes/kit/scene_kit.h"

namespace scenes {

using namespace eng;

namespace {

using kit::sprite;

// Same height as kWeaponGroundY, where the vehicles stand; the two have to move together.
constexpr float kGroundTop = -17.0f;

// A burst that sounds once and removes itself after `life` seconds.
GameObject& burst_template(World& w, const char* name, const char* art, float size,
                           const char* sound, float life) {
    GameObject& t = w.create_template(name);
    sprite(t, art, {size, size}, kAirExplosions);
    auto& snd = t.add_component<AudioSource>(sound);
    snd.play_on_awake = true;
    t.add_component<ExpTimer>().end_exp_time = life;
    return t;
}

Rigidbody2D& body(GameObject& t, float gravity) {
    auto& rb = t.add_component<Rigidbody2D>();
    rb.set_body_type(BodyType::Dynamic);
    rb.set_gravity_scale(gravity);
    return rb;
}

// Reads kit.nuke_explosion at the moment of the call, so a blast put into the kit afterwards does
// not reach a munition already built.
NukeBomb& munition(GameObject& t, const AirKit& kit, GameObject& midair) {
    auto& nb = t.add_component<NukeBomb>();
    nb.nukeExplosion = kit.nuke_explosion;
    nb.midAirNukeExplosion = &midair;
    return nb;
}

}  // namespace

GameObject& build_nuke_explosion_template(World& w) {
    GameObject& t = w.create_template("NukeExplosion");
    t.set_tag("NukeExplosion");
    t.transform().set_position(Vec3{0, kGroundTop, 0});  // every blast stands on the ground
    // The pivot lies 6% up the picture: 0.06 of 20 is 1.2 units, so that much of the art sinks
    // below the ground line.
    sprite(t, "battle/nuke_explosion", {16, 20}, kAirExplosions).pivot = {0.5f, 0.06f};
    auto& box = t.add_component<BoxCollider2D>();
    box.set_size({10, 18});
    // Half the height of 18 as offset puts the box's foot at the object's origin: it spans y 0 to
    // 18 locally, -17 to 1 in the world.
    box.set_offset({0, 9});
    auto& snd = t.add_component<AudioSource>("big_explosion");
    snd.play_on_awake = true;
    t.add_component<ExpTimer>().end_exp_time = kNukeBlastLife;
    return t;
}

GameObject& build_midair_nuke_explosion_template(World& w) {
    GameObject& t = burst_template(w, "NukeAirBurst", "battle/explosion", 6, "big_explosion", 1.5f);
    make_enemy_blast(t, 6);  // what is left of it in the air still burns what it touches
    return t;
}

GameObject& build_nuke_bomb_template(World& w, const AirKit& kit, NukeFlight flight) {
    GameObject& midair = build_midair_nuke_explosion_template(w);
    const bool guided = flight == NukeFlight::Guided;
    GameObject& t = w.create_template(guided ? "GuidedNukeBomb" : "NukeBomb");
    t.set_tag("Bomb");
    sprite(t, "battle/nuke_bomb", {2.2f, 0.88f}, kAirMunitions);
    body(t, guided ? 0.5f : 0.35f);  // a slow fall leaves the laser time
    t.add_component<BoxCollider2D>().set_size({2.0f, 0.7f});
    auto& nb = munition(t, kit, midair);
    // The two flags are exact opposites, both taken from `flight`.
    nb.IsFreeFall = !guided;
    nb.IsGuided = guided;
    return t;
}

GameObject& build_warhead_template(World& w, const AirKit& kit) {
    GameObject& midair = build_midair_nuke_explosion_template(w);
    GameObject& t = w.create_template("NukeWarhead");
    t.set_tag("Bomb");
    sprite(t, "battle/icbm_warhead", {1.6f, 0.66f}, kAirMunitions);
    body(t, 0.3f);
    t.add_component<BoxCollider2D>().set_size({1.5f, 0.6f});
    // No flight flag is set here, so the warhead keeps NukeBomb's defaults.
    munition(t, kit, midair);
    return t;
}

GameObject& build_icbm_template(World& w, const AirKit& kit) {
    GameObject& warhead = build_warhead_template(w, kit);
    GameObject& midair = build_midair_nuke_explosion_template(w);
    GameObject& puff =
        burst_template(w, "WarheadDetachBurst", "battle/explosion_small", 1.6f, "explosion", 0.8f);

    GameObject& t = w.create_template("ICBM");
    t.set_tag("ICBM");
    sprite(t, "battle/icbm", {3.6f, 1.25f}, kAirAttackers);
    body(t, 0);  // flies its launch velocity
    auto& box = t.add_component<BoxCollider2D>();
    box.set_size({6.4f, 1.0f});
    // The box runs from x = -4.7 to 1.7 (-1.5 plus or minus 3.2), which takes in the booster drawn
    // behind the body, centred at -3.2.
    box.set_offset({-1.5f, 0});

    GameObject& booster = w.create_template("Booster", &t.transform());
    booster.transform().set_local_position({-3.2f, 0, 0});
    // One sorting step lower, so the missile's body covers the joint.
    sprite(booster, "battle/icbm_booster", {3.1f, 1.05f}, kAirAttackers - 1);

    auto& nb = munition(t, kit, midair);
    nb.IsICBM = true;
    nb.booster = &booster;
    nb.warhead = &warhead;
    nb.warhead_detach_explosion = &puff;
    // Where the four drawn warheads sit, fanning out a little; the first two always go.
    struct Point { Vec2 at; float angle; };
    // Mirrored pairs, inner one first. The list order becomes the order of warhead_spawn_points,
    // so reordering the entries changes which two are first.
    const Point points[] = {
        {{1.4f, 0.14f}, 6}, {{1.4f, -0.14f}, -6}, {{0.7f, 0.45f}, 14}, {{0.7f, -0.45f}, -14}};
    int i = 0;
    for (const Point& p : points) {
        GameObject& sp = w.create_template("WarheadPoint" + std::to_string(i++), &t.transform());
        // Local to the missile, so the points move and turn with it.
        sp.transform().set_local_position({p.at.x, p.at.y, 0});
        sp.transform().set_local_rotation(Quat::euler(0, 0, p.angle));
        nb.warhead_spawn_points.push_back(&sp);
    }
    return t;
}

GameObject& build_nukes(World& w, AirKit& kit) {
    // Must come first: the bomb, the missile and the missile's warhead all take their ground blast
    // from this field.
    kit.nuke_explosion = &build_nuke_explosion_template(w);
    kit.nuke_bomb = &build_nuke_bomb_template(w, kit);
    return build_icbm_template(w, kit);
}

}  // namespace scenes
