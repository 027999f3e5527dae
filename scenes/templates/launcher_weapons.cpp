/*
 * Assembles the launcher objects and stores each one in its field of the spawner. build_launchers
 * supplies the art, the missile and the measured points. tube_launcher and rail_launcher both
 * start from launcher, which makes the root, its sprite and the component holding the shared kit
 * values. Tube launchers then get firing points with their effects from add_points, while rail
 * launchers get a single spawn point where the missile sits. All tilts go through lean, so
 * elevations are written as positive angles whichever way the art faces.
 */
#include <initializer_list>

#include "battle/scenery/defense_weapon_spawner.h"
#include "engine/core/particles.h"
#include "engine/core/sprite_renderer.h"
#include "scenes/templates/interceptors.h"
#include "scenes/templates/starstreak_missile.h"
#include "scenes/templates/weapon_arsenal.h"
#include "weapons/guidance/s400_missile.h"
#include "weapons/launchers/launchers.h"

namespace scenes {

using namespace eng;

namespace {

// A launch point on the art: local position and the tube's elevation above the ground, toward
// the side the art faces.
struct Point {
    float x, y;
    // In degrees: 0 is level and 90 straight up. It stays positive for left-facing art too, since
    // lean supplies the sign.
    float elevation;
};

// The values are used as the sign in lean, so they must stay 1 and -1.
enum class Facing { Right = 1, Left = -1 };  // which way the art was drawn

// The sprite is not mirrored by facing; it only decides which way the points tilt. The x of every
// point is therefore measured on the art as drawn.
struct Art {
    const char* sprite;
    Vec2 size;
    Facing facing = Facing::Right;
};

// What plays at a firing point.
enum class Fx { FlameAndSmoke, Popout, Nothing };

// Turns an elevation into a rotation about z for an object whose nose is its up axis. At 90
// degrees nothing is turned. An elevation of 38 facing right gives -(90 - 38) = -52, a tilt to the
// right; 55 facing left gives +35, a tilt to the left.
float lean(float elevation, Facing facing) { return -float(int(facing)) * (90.0f - elevation); }

// The pivot is the middle of the bottom edge, so the root's origin lies on the ground under the
// vehicle. Point heights count up from there and x from the middle: on the 7.96 wide Patriot, x
// runs from -3.98 to 3.98. Another pivot would shift every point off its tube.
void dress(GameObject& root, const Art& art) {
    auto& sr = root.add_component<SpriteRenderer>(art.sprite, art.size);
    sr.pivot = {0.5f, 0};
    sr.sorting_order = kWeaponBody;
}

// The part common to tube, rail and turret launchers. The defended position and the radar are
// taken from the kit here, so both have to be in it before build_launchers runs. L must have the
// fields defensePos and radar.
template <class L>
L& launcher(World& w, const WeaponKit& kit, const char* name, const Art& art) {
    GameObject& root = weapon_object(w, name, "missile_launch");
    dress(root, art);
    L& l = root.add_component<L>();
    l.defensePos = kit.defense_pos;
    l.radar = kit.radar;
    return l;
}

// Creates one firing point per entry, in list order, as a child of `on`. Flame and smoke are
// pushed in the same pass, so with FlameAndSmoke entry i of both lists belongs to firing point i;
// Popout fills its own list in the same way. Adding a point by any other route would break that
// match. The exhaust flame is independent of fx and comes on top of it.
void add_points(World& w, launchers::MissileLauncher& l, GameObject& on, Facing facing,
                std::initializer_list<Point> points, Fx fx, bool exhaust = false) {
    for (const Point& p : points) {
        GameObject& fp = child_at(w, on, "FiringPoint", {p.x, p.y}, lean(p.elevation, facing));
        l.missile_firing_point.push_back(fp);
        switch (fx) {
            case Fx::FlameAndSmoke:
                l.missile_flame.push_back(&muzzle_flame(w, fp, 0.9f));
                l.missile_smoke.push_back(&launch_smoke(w, fp, 1.0f));
                break;
            case Fx::Popout: l.rocket_popout_smoke.push_back(&launch_smoke(w, fp, 1.5f)); break;
            case Fx::Nothing: break;
        }
        if (exhaust) l.initial_exhaust.push_back(&muzzle_flame(w, fp, 0.6f));
    }
}

// The missile template already exists when this runs, being built as an argument. The concrete
// type is returned so that a caller can set fields peculiar to it, as OSAak and Starstreak do with
// no_ammo.
template <class L>
L& tube_launcher(World& w, const WeaponKit& kit, const char* name, const Art& art,
                 GameObject& missile, std::initializer_list<Point> points, Fx fx,
                 bool exhaust = false) {
    L& l = launcher<L>(w, kit, name, art);
    l.missile = missile;
    add_points(w, l, l.game_object(), art.facing, points, fx, exhaust);
    return l;
}

// Eight launchers share this missile and differ in template name, length and fireDelay only. The
// component is used without a null check, so build_s400_missile has to keep putting an S400Missile
// on the object.
GameObject& s400_kind(World& w, const WeaponKit& kit, const char* name, float length,
                      float fire_delay) {
    GameObject& t = build_s400_missile(w, kit, name, length);
    t.get_component<S400Missile>()->fireDelay = fire_delay;
    return t;
}

// Sets only the spawn point. The missile field has a different name in each rail type, so the
// caller assigns it afterwards.
template <class L>
L& rail_launcher(World& w, const WeaponKit& kit, const char* name, const Art& art, Point rail) {
    L& l = launcher<L>(w, kit, name, art);
    l.missile_spawn_point =
        child_at(w, l.game_object(), "Rail", {rail.x, rail.y}, lean(rail.elevation, art.facing));
    return l;
}

}  // namespace

void build_launchers(World& w, const WeaponKit& kit, DefenseWeaponSpawner& spawner) {
    // Passed for Iron Dome, Tor and Akash, whose art faces left. Elsewhere Art's default, Right,
    // applies.
    constexpr Facing L = Facing::Left;
    constexpr Fx Flame = Fx::FlameAndSmoke;
    constexpr Fx Pop = Fx::Popout;

    // A semi-trailer with the boxy four-canister launcher, desert tan.
    spawner.patriot = tube_launcher<Patriot>(
        w, kit, "Patriot", {"weapons/patriot_body", {7.96f, 5.18f}}, build_patriot_missile(w, kit),
        {{0.53f, 3.62f, 38}, {0.20f, 4.03f, 38}, {-0.12f, 4.45f, 38}, {-0.45f, 4.86f, 38}}, Flame)
        .game_object();

    // Long eight-wheel truck, two tall tubes upright: cold launch, a puff of smoke.
    spawner.s400 = tube_launcher<S400>(w, kit, "S400", {"weapons/s400_body", {8.50f, 6.00f}},
                                       s400_kind(w, kit, "S400Missile", 2.2f, 0.5f),
                                       {{-3.15f, 5.70f, 86}, {-2.26f, 5.70f, 86}}, Pop)
                       .game_object();

    spawner.s500 = tube_launcher<S500>(w, kit, "S500", {"weapons/s500_body", {9.39f, 6.54f}},
                                       s400_kind(w, kit, "S500Missile", 2.6f, 0.5f),
                                       {{-3.46f, 6.35f, 87}}, Pop)
                       .game_object();

    // Uses the shared missile but fires with flame and smoke, as David's Sling does; the other
    // launchers of that missile use the popout smoke.
    spawner.thaad = tube_launcher<THAAD>(w, kit, "THAAD", {"weapons/thaad_body", {8.32f, 6.00f}},
                                         s400_kind(w, kit, "THAADMissile", 2.4f, 0.6f),
                                         {{0.56f, 5.15f, 50}, {0.02f, 5.61f, 50}}, Flame)
                        .game_object();

    spawner.hq9 = tube_launcher<HQ9>(w, kit, "HQ9", {"weapons/hq9_body", {9.39f, 5.82f}},
                                     build_hq9_missile(w, kit),
                                     {{-2.72f, 5.43f, 88}, {-4.19f, 5.49f, 88}}, Pop)
                      .game_object();

    spawner.arrow3 = tube_launcher<Arrow3>(w, kit, "Arrow3", {"weapons/arrow3_body", {7.57f, 5.43f}},
                                           s400_kind(w, kit, "Arrow3Missile", 2.4f, 0.4f),
                                           {{-0.58f, 4.72f, 60}, {-1.28f, 5.12f, 60}}, Pop)
                         .game_object();

    spawner.bavar373 =
        tube_launcher<Bavar373>(w, kit, "Bavar373", {"weapons/bavar373_body", {9.12f, 5.71f}},
                                s400_kind(w, kit, "Bavar373Missile", 2.3f, 0.5f),
                                {{-1.70f, 5.12f, 72}, {-2.97f, 5.54f, 72}}, Pop)
            .game_object();

    spawner.davidSling = tube_launcher<DavidSling>(
        w, kit, "DavidSling", {"weapons/david_sling_body", {9.07f, 5.91f}},
        s400_kind(w, kit, "DavidSlingMissile", 1.9f, 0.3f),
        {{-0.22f, 4.71f, 48}, {-0.71f, 5.15f, 48}, {-1.20f, 5.58f, 48}}, Flame)
        .game_object();

    spawner.irist = tube_launcher<IRIST>(w, kit, "IRIST", {"weapons/irist_body", {7.25f, 4.75f}},
                                         s400_kind(w, kit, "IRISTMissile", 1.6f, 0.3f),
                                         {{-1.17f, 4.29f, 66}, {-1.81f, 4.57f, 66}}, Pop)
                        .game_object();

    spawner.nasams = tube_launcher<Nasams>(w, kit, "Nasams", {"weapons/nasams_body", {7.79f, 4.39f}},
                                           s400_kind(w, kit, "NasamsMissile", 1.8f, 0.3f),
                                           {{0.57f, 3.46f, 28}, {0.27f, 4.01f, 28}}, Pop)
                         .game_object();

    // Twenty tubes in a tilted box on a trailer; a short flame as each motor catches.
    spawner.iron_dome =
        tube_launcher<IronDome>(w, kit, "IronDome", {"weapons/iron_dome_body", {7.84f, 5.39f}, L},
                                build_iron_dome_missile(w, kit),
                                {{-0.11f, 3.90f, 55}, {0.33f, 4.21f, 55}, {1.21f, 4.82f, 55},
                                 {1.65f, 5.13f, 55}},
                                Flame, true)
            .game_object();

    // Vertical launch cells on the turret roof: no flame, no smoke at the cell.
    spawner.torM2E =
        tube_launcher<TorM2E>(w, kit, "TorM2E", {"weapons/tor_m2e_body", {7.61f, 5.46f}, L},
                              build_tor_m2e_missile(w, kit),
                              {{1.13f, 3.71f, 84}, {0.41f, 3.71f, 84}, {-0.30f, 3.71f, 84},
                               {-1.02f, 3.71f, 84}},
                              Fx::Nothing)
            .game_object();

    // Two arms of three missiles on the turret.
    OSAak& osa = tube_launcher<OSAak>(
        w, kit, "OSAak", {"weapons/osa_body", {7.25f, 4.64f}},
        build_tunguska_missile(w, kit, "OSAMissile"),
        {{1.28f, 3.66f, 26}, {1.17f, 3.88f, 26}, {1.06f, 4.11f, 26}, {1.83f, 3.97f, 26},
         {1.72f, 4.20f, 26}, {1.62f, 4.42f, 26}},
        Flame);
    // Set here and not in tube_launcher because only this launcher and the Starstreak are given
    // it.
    osa.no_ammo = kEmptyClick;
    spawner.OSA = osa.game_object();

    // A small tracked carrier with a pod of four tubes.
    Starstreak& starstreak = tube_launcher<Starstreak>(
        w, kit, "Starstreak", {"weapons/starstreak_body", {5.46f, 4.16f}},
        build_starstreak_missile(w, kit),
        {{0.60f, 3.38f, 40}, {0.44f, 3.57f, 40}, {0.28f, 3.77f, 40}, {0.11f, 3.96f, 40}}, Flame);
    starstreak.no_ammo = kEmptyClick;
    spawner.starstreak = starstreak.game_object();

    // A low tracked carrier; the four-tube turret elevates for each shot.
    Strela10& strela = launcher<Strela10>(w, kit, "Strela10", {"weapons/strela10_body", {6.89f, 2.61f}});
    strela.missile = build_strela10_missile(w, kit);
    // The firing point hangs on the turret, not on the root, so it moves and tilts with the
    // turret. That is why this launcher skips tube_launcher and calls add_points itself.
    GameObject& turret = child_at(w, strela.game_object(), "Turret", {-0.39f, 1.61f});
    auto& tsr = turret.add_component<SpriteRenderer>("weapons/strela10_turret", Vec2{4.75f, 3.38f});
    tsr.pivot = {0.248f, 0.158f};  // the turntable
    tsr.sorting_order = kWeaponParts;
    strela.turret = turret;
    // Measured from the turntable: with the turret unturned, the muzzle is at (-0.39 + 2.44, 1.61
    // + 2.44) = (2.05, 4.05) on the vehicle. Its own lean of -55 is added to whatever angle the
    // turret has.
    add_points(w, strela, turret, Facing::Right, {{2.44f, 2.44f, 35}}, Flame);
    spawner.strela10 = strela.game_object();

    // The rail launchers: the missile waits on the rail, drawn over the launcher.
    AkashLauncher& akash = rail_launcher<AkashLauncher>(
        w, kit, "AkashLauncher", {"weapons/akash_body", {7.61f, 3.68f}, L}, {-0.39f, 3.38f, 32});
    akash.akash_missile = build_akash_missile(w, kit);
    spawner.akash = akash.game_object();

    // At an elevation of 80 the rail leans just 10 degrees to the right, against 58 to the left
    // for the Akash at 32.
    NikeHerculesLauncher& nike = rail_launcher<NikeHerculesLauncher>(
        w, kit, "NikeHerculesLauncher", {"weapons/nike_hercules_body", {5.46f, 6.00f}},
        {-0.85f, 2.79f, 80});
    nike.nike_missile = build_nike_hercules_missile(w, kit);
    spawner.Nike_Hercules = nike.game_object();
}

}  // namespace scenes
