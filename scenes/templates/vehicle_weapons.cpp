#include "battle/scenery/defense_weapon_spawner.h"
#include "engine/core/audio_source.h"
#include "engine/core/physics2d.h"
#include "engine/core/sprite_renderer.h"
#include "scenes/templates/interceptors.h"
#include "scenes/templates/weapon_arsenal.h"
#include "weapons/projectiles/bullet.h"
#include "weapons/vehicles/avenger.h"
#include "weapons/vehicles/tunguska.h"

namespace scenes {

using namespace eng;

namespace {

// Rounds leave on a muzzle impulse of 80; these masses give 64 (minigun), 73 (30 mm) and
// 76 (Pantsir 30 mm) units/s, under the physics' speed cap.
constexpr float kMinigunRoundMass = 1.25f;
constexpr float kTunguskaRoundMass = 1.1f;
constexpr float kPantsirRoundMass = 1.05f;
// How far the automatic guns feel attackers: up to the rounds' ceiling above them.
constexpr float kTunguskaReach = 30.0f;
constexpr float kPantsirReach = 32.0f;

GameObject& vehicle_round(World& w, const char* name, Vec2 size, float mass) {
    GameObject& t = round_template(w, name, "battle/bullet", size, mass, 0.12f);
    t.add_component<Bullet>();
    return t;
}

SpriteRenderer& art(GameObject& o, const char* sprite, Vec2 size, Vec2 pivot, int order) {
    auto& sr = o.add_component<SpriteRenderer>(sprite, size);
    sr.pivot = pivot;
    sr.sorting_order = order;
    return sr;
}

// An effect point on a muzzle whose up axis runs along the muzzle's firing direction (-right).
GameObject& muzzle_mouth(World& w, GameObject& muzzle) {
    return child_at(w, muzzle, "Mouth", {0, 0}, 90);
}

// The trigger area of an automatic gun: attackers carry bodies, so the vehicle needs none.
void gun_reach(GameObject& root, float radius) {
    auto& c = root.add_component<CircleCollider2D>();
    c.set_radius(radius);
    c.set_offset({0, 2});
    c.set_trigger(true);
}

// Art faces left: the cab on the left, pods and minigun pointing -x.
void build_avenger(World& w, const WeaponKit& kit, DefenseWeaponSpawner& spawner) {
    GameObject& root = weapon_object(w, "Avenger", "minigun");
    Avenger& a = root.add_component<Avenger>();
    a.defensePos = kit.defense_pos;
    a.no_ammo = kEmptyClick;
    a.bullet_firing_sound = "minigun";
    a.fire_rate = 0.08f;

    art(root, "weapons/avenger_body", {6.0f, 2.4f}, {0.5f, 0}, kWeaponBody);
    const Vec2 pivot{0.5f, 2.25f};
    GameObject& base = child_at(w, root, "Base", pivot);
    GameObject& turret = child_at(w, root, "Turret", pivot);
    art(turret, "weapons/avenger_turret", {3.2f, 1.6f}, {0.55f, 0.45f}, kWeaponParts);

    GameObject& muzzle = child_at(w, turret, "MinigunMuzzle", {-1.75f, -0.42f});
    GameObject& mouth = muzzle_mouth(w, muzzle);
    GameObject& ejector = child_at(w, turret, "CaseEjector", {-0.1f, -0.45f});
    GameObject& rail = child_at(w, turret, "MissileFiringPoint", {-1.2f, 0.25f}, 90);
    GameObject& exhaust = child_at(w, rail, "Exhaust", {0, -0.9f}, 180);
    GameObject& pop = child_at(w, root, "MissilePop", pivot);
    pop.add_component<AudioSource>("missile_launch").play_on_awake = false;

    a.turret = turret;
    a._base = base;
    a.missile_firing_point = rail;
    a.minigun_firing_point = muzzle;
    a.bullet_case_Ejector = ejector;
    a.minigun_flame = &muzzle_flame(w, mouth, 0.6f);
    a.minigun_smoke = &launch_smoke(w, mouth, 0.25f);
    a.missile_smoke = &launch_smoke(w, exhaust, 0.6f);
    a.missile_pop_sfx = pop.get_component<AudioSource>();
    a.bullet = vehicle_round(w, "AvengerRound", {0.55f, 0.14f}, kMinigunRoundMass);
    a.missile = build_avenger_missile(w, kit);
    a.radar = kit.radar;
    a.bullet_case = kit.bullet_case;
    spawner.avenger = root;
}

// The shared parts of the two automatic guns; the muzzle turn and the rails are the callers'.
void fill_auto_gun(World& w, const WeaponKit& kit, AutoGunVehicle& v, GameObject& gun,
                   GameObject& muzzle, GameObject& launch_exhaust, const char* round,
                   float round_mass, const char* missile) {
    v.defensePos = kit.defense_pos;
    GameObject& mouth = muzzle_mouth(w, muzzle);
    GameObject& ejector = child_at(w, gun, "CaseEjector", {0, -0.25f});
    v.gun = gun;
    v.gun_firing_point = muzzle;
    v.bullet_case_Ejector = ejector;
    v.gun_flame = &muzzle_flame(w, mouth, 0.9f);
    v.gun_smoke = &launch_smoke(w, mouth, 0.35f);
    v.missile_flame = &muzzle_flame(w, launch_exhaust, 1.2f);
    v.missile_smoke = &launch_smoke(w, launch_exhaust, 0.9f);
    v.bullet = vehicle_round(w, round, {0.7f, 0.18f}, round_mass);
    v.missile = build_tunguska_missile(w, kit, missile);
    v.radar = kit.radar;
    v.bullet_case = kit.bullet_case;
}

// Art faces left: tracked hull, turret with its radar, cannons pointing -x.
void build_tunguska(World& w, const WeaponKit& kit, DefenseWeaponSpawner& spawner) {
    GameObject& root = weapon_object(w, "Tunguska", "cannon");
    Tunguska& t = root.add_component<Tunguska>();
    gun_reach(root, kTunguskaReach);

    art(root, "weapons/tunguska_hull", {7.0f, 2.0f}, {0.5f, 0}, kWeaponBody);
    GameObject& tower = child_at(w, root, "Turret", {0.4f, 1.9f});
    art(tower, "weapons/tunguska_turret", {4.2f, 2.4f}, {0.5f, 0}, kWeaponBody + 1);
    GameObject& gun = child_at(w, root, "Gun", {-0.3f, 2.7f});
    art(gun, "weapons/tunguska_gun", {3.6f, 0.8f}, {0.86f, 0.5f}, kWeaponParts);
    GameObject& muzzle = child_at(w, gun, "Muzzle", {-3.05f, 0});

    // The tubes lean up toward the side the vehicle faces.
    GameObject& rail = child_at(w, root, "MissileFiringPoint", {0.2f, 3.6f}, 30);
    GameObject& exhaust = child_at(w, rail, "Exhaust", {0, -1.0f}, 180);
    t.missile_firing_point = rail;
    fill_auto_gun(w, kit, t, gun, muzzle, exhaust, "TunguskaRound", kTunguskaRoundMass,
                  "TunguskaMissile");
    spawner.tunguska = root;
}

// Always mirrored, so its art faces right: cab on the right, rails leaning right, cannons
// drawn toward +x. The muzzle is turned half a turn about z against the gun so that its -right
// runs along the barrels.
void build_pantsir(World& w, const WeaponKit& kit, DefenseWeaponSpawner& spawner) {
    GameObject& root = weapon_object(w, "PantsirS2", "cannon");
    PantsirS2& p = root.add_component<PantsirS2>();
    gun_reach(root, kPantsirReach);

    art(root, "weapons/pantsir_s2_truck", {8.0f, 2.4f}, {0.5f, 0}, kWeaponBody);
    GameObject& tower = child_at(w, root, "Turret", {-1.6f, 1.5f});
    art(tower, "weapons/pantsir_s2_turret", {3.8f, 2.6f}, {0.5f, 0}, kWeaponBody + 1);
    GameObject& gun = child_at(w, root, "Gun", {-1.4f, 2.5f});
    art(gun, "weapons/pantsir_s2_gun", {3.4f, 0.7f}, {0.15f, 0.5f}, kWeaponParts);
    GameObject& muzzle = child_at(w, gun, "Muzzle", {2.85f, 0}, 180);

    GameObject* first_exhaust = nullptr;
    const Vec2 rails[3] = {{-2.5f, 3.5f}, {-2.26f, 3.36f}, {-2.02f, 3.22f}};
    for (const Vec2 at : rails) {
        GameObject& rail = child_at(w, root, "Rail", at, -30);
        p.missile_firing_point.emplace_back(rail);
        if (!first_exhaust) first_exhaust = &child_at(w, rail, "Exhaust", {0, -1.1f}, 180);
    }
    fill_auto_gun(w, kit, p, gun, muzzle, *first_exhaust, "PantsirRound", kPantsirRoundMass,
                  "PantsirMissile");
    spawner.pantsirS2 = root;
}

}  // namespace

void build_vehicles(World& w, const WeaponKit& kit, DefenseWeaponSpawner& spawner) {
    build_avenger(w, kit, spawner);
    build_tunguska(w, kit, spawner);
    build_pantsir(w, kit, spawner);
}

}  // namespace scenes
