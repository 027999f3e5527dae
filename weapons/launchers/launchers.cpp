/*
 * Binds the launchers to their rows of numbers and adds the shapes that depart from the shared
 * body. The plain launchers only pass a row to MissileLauncher, which then runs tap, launch and
 * reload. The rail launchers push off a missile created beforehand, so the rail has to be refilled
 * between shots. The turret launcher puts the shared launch off until a tween ends, and the
 * proximity launcher steps in between creation and push. Taps pass again only once
 * isFiringMissiles and isReloadingMissiles are both down.
 */
#include "weapons/launchers/launchers.h"

#include "engine/base/random.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "weapons/guidance/akash_missile.h"
#include "weapons/guidance/hq9_missile.h"
#include "weapons/guidance/iron_dome_missile.h"
#include "weapons/guidance/nike_hercules_missile.h"
#include "weapons/guidance/patriot_missile.h"
#include "weapons/guidance/proximity_detector.h"
#include "weapons/guidance/radar.h"
#include "weapons/guidance/s400_missile.h"
#include "weapons/guidance/starstreak_missile.h"
#include "weapons/guidance/strela10_missile.h"
#include "weapons/guidance/tor_m2e_missile.h"
#include "weapons/guidance/tunguska_missile.h"

using launchers::LauncherRow;
using launchers::write_aim;

namespace {

constexpr MirroredAt P0 = MirroredAt::Position0;
constexpr MirroredAt P1 = MirroredAt::Position1;
// Makes firing_point_count() use the length of the scene's missile_firing_point array instead of a
// fixed cycle.
constexpr int kArrayLength = 0;

// id, M, firing points, impulse range, mirrored at, interceptor
// clang-format off
constexpr LauncherRow kAkash      {"Akash",         3,  1, 20, 24, P0, &write_aim<AkashMissile>};
// The writer acts only on an interceptor that carries the named component. A template without it
// still launches, but gets no aim point or speed.
constexpr LauncherRow kArrow3     {"Arrow3",        6,  2, 15, 19, P1, &write_aim<S400Missile>};
constexpr LauncherRow kBavar373   {"Bavar373",      8,  2, 15, 19, P1, &write_aim<S400Missile>};
// Twelve missiles over three points: the cycle runs 0, 1, 2, 0 and so on, four rounds per
// magazine.
constexpr LauncherRow kDavidSling {"DavidSling",   12,  3, 10, 14, P1, &write_aim<S400Missile>};
constexpr LauncherRow kHQ9        {"HQ9",           4,  2, 10, 14, P1, &write_aim<HQ9Missile>};
constexpr LauncherRow kIRIST      {"IRIST",         8,  2, 10, 14, P1, &write_aim<S400Missile>};
constexpr LauncherRow kIronDome   {"Iron_Dome",    20,  4, 10, 14, P0, &write_aim<IronDomeMissile>};
constexpr LauncherRow kNasams     {"NASAMS",        6,  2, 10, 14, P1, &write_aim<S400Missile>};
constexpr LauncherRow kNike       {"Nike_Hercules", 1,  1, 15, 19, P1, &write_aim<NikeHerculesMissile>};
constexpr LauncherRow kOSA        {"OSA",           3,  kArrayLength, 10, 14, P1, &write_aim<TunguskaMissile>};
constexpr LauncherRow kPatriot    {"Patriot",      16,  4, 10, 14, P1, &write_aim<PatriotMissile>};
constexpr LauncherRow kS400       {"S400",          4,  2, 10, 14, P1, &write_aim<S400Missile>};
constexpr LauncherRow kS500       {"S500",          4,  1, 10, 14, P1, &write_aim<S400Missile>};
constexpr LauncherRow kStarstreak {"Starstreak",    8,  kArrayLength, 10, 14, P1, &write_aim<StarstreakMissile>};
constexpr LauncherRow kStrela10   {"Strela10",      4,  1, 10, 14, P1, &write_aim<Strela10Missile>};
constexpr LauncherRow kTHAAD      {"THAAD",         8,  2, 10, 14, P1, &write_aim<S400Missile>};
constexpr LauncherRow kTorM2E     {"TorM2E",        8,  4, 10, 14, P0, &write_aim<TorM2EMissile>};
// clang-format on

}  // namespace

Arrow3::Arrow3() : MissileLauncher(kArrow3) {}
Bavar373::Bavar373() : MissileLauncher(kBavar373) {}
DavidSling::DavidSling() : MissileLauncher(kDavidSling) {}
HQ9::HQ9() : MissileLauncher(kHQ9) {}
IRIST::IRIST() : MissileLauncher(kIRIST) {}
IronDome::IronDome() : MissileLauncher(kIronDome) {}
Nasams::Nasams() : MissileLauncher(kNasams) {}
OSAak::OSAak() : MissileLauncher(kOSA) {}
Patriot::Patriot() : MissileLauncher(kPatriot) {}
S400::S400() : MissileLauncher(kS400) {}
S500::S500() : MissileLauncher(kS500) {}
THAAD::THAAD() : MissileLauncher(kTHAAD) {}
TorM2E::TorM2E() : MissileLauncher(kTorM2E) {}

// --- rail launchers ---

namespace launchers {

// With the template or the rail missing, missile_to_launch keeps its value, which is null after a
// launch.
void RailLauncher::put_on_rail() {
    const eng::GameObject* kind = rail_missile().get();
    const eng::GameObject* rail = missile_spawn_point.get();
    if (!kind || !rail) return;
    const eng::Transform& t = rail->transform();
    missile_to_launch = eng::instantiate(*kind, t.position(), upright_along(t.up()));
}

// The marker is placed even when the rail is empty; then nothing is pushed or counted, yet
// after_launch() still runs so the launcher can move on.
void RailLauncher::FireMissile() {
    eng::GameObject* marker = place_marker();
    eng::GameObject* m = missile_to_launch.get();
    if (m) {
        if (Radar* r = marker ? marker->get_component<Radar>() : nullptr) r->missile = *m;
        const eng::GameObject* rail = missile_spawn_point.get();
        // Pushes along the rail; without one, the missile's own up axis serves.
        const eng::Vec3 up = rail ? rail->transform().up() : m->transform().up();
        if (auto* body = m->get_component<eng::Rigidbody2D>())
            body->add_force(eng::Vec2{up.x, up.y} * float(draw_impulse()),
                            eng::ForceMode::Impulse);
        // Aim point and speed go in before the engine starts, so the engine never runs on unset
        // values.
        row().aim(*m, destiny(), missile_speed);
        start_engine(*m);
        count_launch();
    }
    // Must come before after_launch(), which may put the next missile on the rail; clearing
    // afterwards would lose it.
    missile_to_launch = nullptr;
    after_launch();
}

}  // namespace launchers

AkashLauncher::AkashLauncher() : RailLauncher(kAkash) {}

void AkashLauncher::start_engine(eng::GameObject& m) {
    if (auto* a = m.get_component<AkashMissile>()) a->Fire_Missile_Engine();
}

// Tap() has already taken the shot off: from a magazine of 3, the first two shots leave 2 and 1
// and refill the rail at once, the third leaves 0 and reloads.
void AkashLauncher::after_launch() {
    if (current_missiles > 0) {
        put_on_rail();
        isFiringMissiles = false;
    } else {
        // Stays firing until the reload has put the next missile on the rail.
        Reload_Missiles();
    }
}

// Clears the firing mark as well, which the inherited version does not; without that, taps would
// stay refused after the first reload.
void AkashLauncher::on_reload_done() {
    put_on_rail();
    isFiringMissiles = false;
}

NikeHerculesLauncher::NikeHerculesLauncher() : RailLauncher(kNike) {}

void NikeHerculesLauncher::start_engine(eng::GameObject& m) {
    if (auto* n = m.get_component<NikeHerculesMissile>()) n->Fire_Missile_Engine();
}

// Leaves isFiringMissiles alone, because nothing in this launcher's firing or reload path would
// lower it again.
void NikeHerculesLauncher::Tap() {
    current_missiles -= 1;
    FireMissile();
}

// --- turret launcher ---

Strela10::Strela10() : MissileLauncher(kStrela10) {}

void Strela10::Tap() {
    // The upper bound is exclusive. The angle must be set before FireMissile(), which reads it as
    // the end of the turn.
    angle = float(eng::game_random().range(15, 27));
    current_missiles -= 1;
    FireMissile();
}

void Strela10::FireMissile() {
    isFiringMissiles = true;
    if (eng::GameObject* t = turret.get()) {
        // The turn can outlast the launcher, so the callback holds a Ref and drops the shot if the
        // launcher is gone.
        eng::Ref<Strela10> self = this;
        eng::tween_local_rotate(t->transform(), eng::Vec3{0, 0, angle}, kTurnTime)
            .on_complete([self] {
                if (Strela10* s = self.get()) s->TurretReady();
            });
    } else {
        // Without a turret the shot goes off at once.
        TurretReady();
    }
    // The last missile's reload runs while the turret turns.
    Reload_Missiles();
}

// Aims at the point of the tap that began the turn, since refused taps do not overwrite
// missile_target_position. The mark is lowered even if the launch fails.
void Strela10::TurretReady() {
    launch_from(0);
    isFiringMissiles = false;
}

// --- proximity launcher ---

Starstreak::Starstreak() : MissileLauncher(kStarstreak) {}

// A missing component or fuse object only skips the handover; the launch goes on.
void Starstreak::before_push(eng::GameObject& interceptor, eng::GameObject& marker) {
    auto* m = interceptor.get_component<StarstreakMissile>();
    eng::GameObject* fuse = m ? m->proximity_detector.get() : nullptr;
    if (auto* detector = fuse ? fuse->get_component<ProximityDetector>() : nullptr)
        detector->radar = marker;
}
