// The seven guns, each on its own inactive object: a body standing on its root, a turning part
// at the trunnion with the barrel art pointing left (-x) at rest, muzzles at the barrel tips with
// their flash and smoke, a case ejector, and round templates heavy enough that the family's
// muzzle impulses give 45-80 units/s, which the physics carries without clipping.
#include <initializer_list>

#include "battle/scenery/defense_weapon_spawner.h"
#include "engine/core/animator.h"
#include "engine/core/physics2d.h"
#include "engine/core/sprite_renderer.h"
#include "engine/core/tween.h"
#include "scenes/templates/weapon_arsenal.h"
#include "weapons/guns/flak88_gun.h"
#include "weapons/guns/gepard.h"
#include "weapons/guns/m163_vulcan.h"
#include "weapons/guns/m19.h"
#include "weapons/guns/shilka.h"
#include "weapons/guns/skyranger35.h"
#include "weapons/projectiles/bullet.h"
#include "weapons/projectiles/shell.h"

namespace scenes {

using namespace eng;

namespace {

// A gun round of its own mass: a bullet, or a shell that bursts like the kit's.
GameObject& gun_round(World& w, const char* name, bool exploding, Vec2 size, float mass,
                      const WeaponKit& kit) {
    GameObject& t = round_template(w, name, exploding ? "battle/shell" : "battle/bullet", size,
                                   mass, size.y * 0.6f);
    if (exploding) {
        const Shell* kit_shell = kit.shell ? kit.shell->get_component<Shell>() : nullptr;
        t.add_component<Shell>().explosion = kit_shell ? kit_shell->explosion : Ref<GameObject>();
    } else {
        t.add_component<Bullet>();
    }
    return t;
}

// How one gun is laid out on its root (world units; the art faces left).
struct Layout {
    const char* art;      // "weapons/<art>_body", "weapons/<art>_barrel"
    Vec2 body_size;
    Vec2 trunnion;        // the turning part's point on the root
    Vec2 barrel_size;
    float barrel_pivot;   // share of the barrel art's width left of the trunnion
    Vec2 ejector;         // on the root
    float flame = 1.0f;   // size of the flash
};

struct Built {
    GameObject* root;
    GameObject* turning;
    GameObject* tube;  // the barrel's sprite object
};

Built lay_out(World& w, GameObject& root, const Layout& l) {
    GameObject& body = child_at(w, root, "Body", {0, 0});
    auto& bs = body.add_component<SpriteRenderer>(std::string("weapons/") + l.art + "_body",
                                                  l.body_size);
    bs.pivot = {0.5f, 0};
    bs.sorting_order = kWeaponBody;
    GameObject& turning = child_at(w, root, "Barrel", l.trunnion);
    GameObject& tube = child_at(w, turning, "Tube", {0, 0});
    auto& ts = tube.add_component<SpriteRenderer>(std::string("weapons/") + l.art + "_barrel",
                                                  l.barrel_size);
    ts.pivot = {l.barrel_pivot, 0.5f};
    ts.sorting_order = kWeaponParts;
    return {&root, &turning, &tube};
}

// A muzzle at the barrel tip (no turn of its own: rounds take its rotation), its flash and
// smoke on children whose up looks out of the barrel.
GameObject& muzzle(World& w, GameObject& turning, const Layout& l, float y, const char* name,
                   Ref<ParticleSystem>& flame, Ref<ParticleSystem>& smoke) {
    GameObject& m = child_at(w, turning, name, {-l.barrel_size.x * l.barrel_pivot, y});
    flame = muzzle_flame(w, child_at(w, m, "Flame", {0, 0}, 90), l.flame);
    smoke = launch_smoke(w, child_at(w, m, "Smoke", {0, 0}, 90), 0.35f * l.flame);
    return m;
}

// Cases leave the breech backward and up.
GameObject& ejector(World& w, GameObject& root, const Layout& l) {
    return child_at(w, root, "CaseEjector", l.ejector, -35);
}

void spread_gun(SpreadGun& g, const Built& b, const WeaponKit& kit) {
    g.defensePos = kit.defense_pos;
    g.barrel = *b.turning;
    g._base = *b.turning;
}

template <class G>
G& one_muzzle(World& w, const WeaponKit& kit, const char* name, const char* sound,
              const Layout& l, float fire_rate, GameObject& round, const Ref<GameObject>& kase) {
    GameObject& root = weapon_object(w, name, sound);
    Built b = lay_out(w, root, l);
    G& g = root.add_component<G>();
    spread_gun(g, b, kit);
    g.no_ammo = kEmptyClick;
    g.firing_sound = sound;
    g.fire_rate = fire_rate;
    g.firing_Point = muzzle(w, *b.turning, l, 0, "FiringPoint", g.flame, g.smoke);
    g.shell = round;
    if (kase) {
        g.case_Ejector = ejector(w, root, l);
        g.shell_Case = kase;
    }
    return g;
}

template <class G>
G& twin_muzzle(World& w, const WeaponKit& kit, const char* name, const Layout& l,
               float fire_rate, GameObject& round) {
    GameObject& root = weapon_object(w, name, "gunfire");
    Built b = lay_out(w, root, l);
    G& g = root.add_component<G>();
    spread_gun(g, b, kit);
    g.no_ammo = kEmptyClick;
    g.firing_sound = "gunfire";
    g.fire_rate = fire_rate;
    const float half = l.barrel_size.y * 0.22f;
    g.firing_Point1 = muzzle(w, *b.turning, l, half, "FiringPoint1", g.flame1, g.smoke1);
    g.firing_Point2 = muzzle(w, *b.turning, l, -half, "FiringPoint2", g.flame2, g.smoke2);
    g.shell = round;
    g.case_Ejector = ejector(w, root, l);
    g.shell_Case = kit.bullet_case;
    return g;
}

void build_m19(World& w, const WeaponKit& kit, DefenseWeaponSpawner& spawner) {
    const Layout l{"m19", {5.4f, 2.0f}, {-0.5f, 1.75f}, {3.4f, 0.5f}, 0.8f, {0.6f, 1.8f}, 1.1f};
    GameObject& root = weapon_object(w, "M19", "cannon");
    Built b = lay_out(w, root, l);
    M19& g = root.add_component<M19>();
    spread_gun(g, b, kit);
    g.firing_Point1 = muzzle(w, *b.turning, l, 0, "FiringPoint1", g.flame1, g.smoke);
    g.shell = gun_round(w, "M19Shell", true, {0.7f, 0.22f}, 1.25f, kit);
    g.case_Ejector = ejector(w, root, l);
    g.shell_Case = kit.shell_case;
    spawner.M19 = root;
}

void build_flak88(World& w, const WeaponKit& kit, DefenseWeaponSpawner& spawner) {
    const Layout l{"flak88", {6.4f, 2.4f}, {0.2f, 2.05f}, {7.6f, 0.62f}, 0.84f, {1.4f, 1.7f},
                   1.6f};
    GameObject& root = weapon_object(w, "Flak88Gun", "cannon");
    Built b = lay_out(w, root, l);
    Flak88Gun& g = root.add_component<Flak88Gun>();
    g.defensePos = kit.defense_pos;
    g.no_ammo = kEmptyClick;
    g.barrelCarrier = *b.turning;
    g.firing_Point = muzzle(w, *b.turning, l, 0, "FiringPoint", g.flame, g.smoke);
    GameObject& shell = gun_round(w, "Flak88Shell", true, {1.1f, 0.34f}, 1.6f, kit);
    shell.get_component<Rigidbody2D>()->set_gravity_scale(0.15f);
    g.shell = shell;
    g.case_Ejector = child_at(w, root, "CaseEjector", l.ejector, -60);
    g.shell_Case = kit.shell_case;

    // The fire animation: the tube recoils and runs out again; taps wait until it is over.
    auto& anim = root.add_component<Animator>();
    anim.add_state("Idle", 0, true);
    anim.add_state(Flak88Gun::kFireState, 0.6f);
    anim.add_trigger(Flak88Gun::kFireTrigger);
    anim.add_transition(Animator::kAnyState, Flak88Gun::kFireState)
        .when_trigger(Flak88Gun::kFireTrigger);
    anim.add_transition(Flak88Gun::kFireState, "Idle").with_exit_time();
    Ref<GameObject> tube = *b.tube;
    anim.on_state_enter(Flak88Gun::kFireState, [tube] {
        if (GameObject* t = tube.get())
            tween_local_move_x(t->transform(), 0.55f, 0.12f).loops(2, LoopType::Yoyo);
    });
    spawner.flak88Gun = root;
}

}  // namespace

void build_guns(World& w, const WeaponKit& kit, DefenseWeaponSpawner& spawner) {
    build_flak88(w, kit, spawner);
    build_m19(w, kit, spawner);

    GameObject& light_round = gun_round(w, "ShilkaRound", false, {0.6f, 0.16f}, 1.25f, kit);
    const Layout shilka{"shilka", {6.2f, 2.2f}, {-0.9f, 1.95f}, {3.4f, 0.62f}, 0.8f,
                        {0.4f, 2.0f}, 0.9f};
    spawner.shilka = twin_muzzle<Shilka>(w, kit, "Shilka", shilka, 0.08f, light_round)
                         .game_object();
    const Layout indian{"indian_shilka", {6.2f, 2.3f}, {-0.9f, 2.0f}, {3.5f, 0.62f}, 0.8f,
                        {0.4f, 2.05f}, 0.9f};
    spawner.indian_Shilka =
        twin_muzzle<IndianShilka>(w, kit, "IndianShilka", indian, 0.07f, light_round)
            .game_object();

    const Layout gepard{"gepard", {7.2f, 2.9f}, {-0.6f, 2.15f}, {4.6f, 0.7f}, 0.78f,
                        {0.7f, 2.3f}, 1.2f};
    spawner.gepard = one_muzzle<Gepard>(w, kit, "Gepard", "cannon", gepard, 0.1f,
                                        gun_round(w, "GepardShell", true, {0.7f, 0.22f}, 1.4f,
                                                  kit),
                                        kit.shell_case)
                         .game_object();

    const Layout vulcan{"m163_vulcan", {5.8f, 2.4f}, {-0.4f, 2.15f}, {3.0f, 0.62f}, 0.8f,
                        {0.5f, 2.1f}, 0.8f};
    spawner.m163_Vulcan =
        one_muzzle<M163Vulcan>(w, kit, "M163Vulcan", "minigun", vulcan, 0.06f,
                               gun_round(w, "VulcanRound", false, {0.6f, 0.16f}, 1.5f, kit),
                               kit.bullet_case)
            .game_object();

    const Layout skyranger{"skyranger35", {7.6f, 3.0f}, {-0.8f, 2.3f}, {4.4f, 0.55f}, 0.78f,
                           {0.8f, 2.4f}, 1.2f};
    spawner.skyranger35 =
        one_muzzle<Skyranger35>(w, kit, "Skyranger35", "gunfire", skyranger, 0.09f,
                                gun_round(w, "SkyrangerShell", true, {0.7f, 0.22f}, 1.3f, kit),
                                Ref<GameObject>())
            .game_object();
}

}  // namespace scenes
