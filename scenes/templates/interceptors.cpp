/*
 * Builds the templates of the guided interceptor missiles, one builder for each missile component.
 * All go through interceptor, which sets up picture, body, trigger and sound from a Look, then
 * adds the component and attaches the effects its fields ask for. Sizes and offsets are fractions
 * of the missile's length, with local up as the nose. kit.intercept_burst is read while building,
 * so it has to be set before.
 */
#include "scenes/templates/interceptors.h"

#include "engine/core/audio_source.h"
#include "engine/core/physics2d.h"
#include "engine/core/sprite_renderer.h"
#include "weapons/guidance/akash_missile.h"
#include "weapons/guidance/avenger_missile.h"
#include "weapons/guidance/hq9_missile.h"
#include "weapons/guidance/iron_dome_missile.h"
#include "weapons/guidance/nike_hercules_missile.h"
#include "weapons/guidance/patriot_missile.h"
#include "weapons/guidance/s400_missile.h"
#include "weapons/guidance/strela10_missile.h"
#include "weapons/guidance/tor_m2e_missile.h"
#include "weapons/guidance/tunguska_missile.h"

namespace scenes {

using namespace eng;

namespace {

// Art points right at 160 x 30; a missile flies nose up, so the picture is turned.
constexpr float kArtAspect = 30.0f / 160.0f;

// Builders name just the fields they change and the rest keep these defaults; the names must
// follow the order of declaration.
struct Look {
    const char* art = "battle/interceptor";
    float length = 2.0f;
    // Speed off the rail is impulse over mass: an impulse of 21 gives 30 units/s at mass 0.7 but
    // 14 at 1.5.
    float mass = 1.0f;         // launch impulses of 10..24 give 10..24 units/s off the rail
    float gravity = 0.35f;     // the coast droops a little before the motor lights
    const char* sound = "interceptor_launch";
};

template <class M>
M& interceptor(World& w, const WeaponKit& kit, const char* name, const Look& look) {
    GameObject& t = w.create_template(name);
    t.set_tag("Antimissile");
    auto& sr = t.add_component<SpriteRenderer>(look.art, Vec2{look.length, look.length * kArtAspect});
    // Turns the picture alone; the object's own up stays the nose, which the offsets below count
    // on.
    sr.local_angle = 90;
    sr.sorting_order = kShots;
    auto& rb = t.add_component<Rigidbody2D>();
    rb.set_mass(look.mass);
    rb.set_gravity_scale(look.gravity);
    auto& c = t.add_component<CircleCollider2D>();
    // The circle runs from 0.1 to 0.5 of the length above the centre, so it ends at the nose: at
    // length 2 its radius is 0.4 and its centre 0.6 up.
    c.set_radius(look.length * 0.2f);
    c.set_offset({0, look.length * 0.3f});
    c.set_trigger(true);
    t.add_component<AudioSource>(look.sound).play_on_awake = false;

    M& m = t.add_component<M>();
    m.missileExp = kit.intercept_burst;
    GameObject& tail = child_at(w, t, "Tail", {0, -look.length * 0.5f}, 180);
    // Each check is settled at compile time by whether M has the field. Renaming a field in a
    // missile class therefore drops its effect without an error, while missileExp, unchecked,
    // would fail to compile.
    if constexpr (requires { m.explosion_point; })
        m.explosion_point = child_at(w, t, "ExplosionPoint", {0, look.length * 0.45f});
    if constexpr (requires { m.initial_smoke; }) m.initial_smoke = &launch_smoke(w, tail, 0.6f);
    if constexpr (requires { m.initial_burst_smoke; })
        m.initial_burst_smoke = &launch_smoke(w, tail, 0.8f);
    if constexpr (requires { m.rocket_smoke; }) m.rocket_smoke = &exhaust_trail(w, tail);
    if constexpr (requires { m.missile_smoke1; }) m.missile_smoke1 = &exhaust_trail(w, tail);
    // Only the right jet is tested, so a class that has it must have the left one too. The turns
    // of -90 and 90 point each child's up outward, away from the hull.
    if constexpr (requires { m.right_adjustment_jetFlame; }) {
        GameObject& r = child_at(w, t, "RightJet", {look.length * 0.08f, look.length * 0.3f}, -90);
        GameObject& l = child_at(w, t, "LeftJet", {-look.length * 0.08f, look.length * 0.3f}, 90);
        m.right_adjustment_jetFlame = &muzzle_flame(w, r, 0.4f);
        m.left_adjustment_jetFlame = &muzzle_flame(w, l, 0.4f);
    }
    return m;
}

}  // namespace

GameObject& build_patriot_missile(World& w, const WeaponKit& kit) {
    return interceptor<PatriotMissile>(w, kit, "PatriotMissile", {.length = 2.4f}).game_object();
}
// The length must be above zero, since picture, trigger and effect offsets all multiply it.
GameObject& build_s400_missile(World& w, const WeaponKit& kit, const char* name, float length) {
    return interceptor<S400Missile>(w, kit, name, {.length = length}).game_object();
}
GameObject& build_hq9_missile(World& w, const WeaponKit& kit) {
    return interceptor<HQ9Missile>(w, kit, "HQ9Missile", {.length = 2.6f}).game_object();
}
GameObject& build_iron_dome_missile(World& w, const WeaponKit& kit) {
    return interceptor<IronDomeMissile>(w, kit, "IronDomeMissile", {.length = 1.6f, .mass = 0.8f})
        .game_object();
}
GameObject& build_tor_m2e_missile(World& w, const WeaponKit& kit) {
    return interceptor<TorM2EMissile>(w, kit, "TorM2EMissile", {.length = 1.7f}).game_object();
}
GameObject& build_strela10_missile(World& w, const WeaponKit& kit) {
    return interceptor<Strela10Missile>(w, kit, "Strela10Missile", {.length = 1.3f, .mass = 0.7f})
        .game_object();
}
GameObject& build_tunguska_missile(World& w, const WeaponKit& kit, const char* name) {
    return interceptor<TunguskaMissile>(w, kit, name, {.length = 1.4f, .mass = 0.7f}).game_object();
}
GameObject& build_avenger_missile(World& w, const WeaponKit& kit) {
    return interceptor<AvengerMissile>(w, kit, "AvengerMissile",
                                       {.length = 1.1f, .mass = 0.6f, .sound = "missile_launch"})
        .game_object();
}
// Gravity 0.2 against the default 0.35 cuts the droop of the coast to about 57 percent; the mass
// of 1.5 slows the launch but not the fall.
GameObject& build_akash_missile(World& w, const WeaponKit& kit) {
    return interceptor<AkashMissile>(w, kit, "AkashMissile",
                                     {.length = 2.6f, .mass = 1.5f, .gravity = 0.2f,
                                      .sound = "missile_launch"})
        .game_object();
}
GameObject& build_nike_hercules_missile(World& w, const WeaponKit& kit) {
    return interceptor<NikeHerculesMissile>(w, kit, "NikeHerculesMissile",
                                            {.length = 3.4f, .mass = 1.5f, .gravity = 0.2f,
                                             .sound = "missile_launch"})
        .game_object();
}

}  // namespace scenes
