/*
 * Runs the tap weapon's cycle from reading its statistics to reloading. Each frame, update()
 * copies the counters to the ammo bar and lets a tap through only when no shot or reload is under
 * way and the magazine holds a missile. Tap() takes the missile, FireMissile() launches it, moves
 * to the next firing point and asks for a reload, which acts only on an empty magazine. Subclasses
 * change single steps through the virtual hooks.
 */
#include "weapons/launchers/missile_launcher.h"

#include <cmath>

#include "battle/hud/ammo_bar.h"
#include "engine/base/random.h"
#include "engine/core/physics2d.h"
#include "engine/core/world.h"
#include "weapons/guidance/radar.h"

namespace launchers {

namespace {

// An index outside the array or an empty entry plays nothing.
void play_at(const std::vector<eng::Ref<eng::ParticleSystem>>& effects, int index) {
    if (index < 0 || std::size_t(index) >= effects.size()) return;
    if (eng::ParticleSystem* p = effects[std::size_t(index)].get()) p->play();
}

}  // namespace

void MissileLauncher::awake() {
    find_voice();
    max_missiles = catalogue_stat(0);
    missile_speed = catalogue_stat(1);
    reload_Time = catalogue_stat(2);
    take_defence_position(row_.mirrored_at);
}

// Needs the statistics read in awake(). The flags are reset before after_first_load(), so a hook
// finds the launcher ready.
void MissileLauncher::start() {
    const int multiplier = consume_ammo_multiplier();
    total_missiles = battle_stock(max_missiles, multiplier);
    // The first magazine comes free: it is not taken from the stock.
    current_missiles = row_.magazine;
    AmmoBar::maxAmmo = row_.magazine;
    isReloadingMissiles = false;
    isFiringMissiles = false;
    selected_firing_point = 0;
    after_first_load();
}

void MissileLauncher::update() {
    // A reload asked for with the stock spent ends at once, so a purchase has to ask again.
    if (take_bought(total_missiles)) Reload_Missiles();
    AmmoBar::ammoTotal = total_missiles;
    AmmoBar::currentAmmo = current_missiles;
    read_pointer();
    if (pressed_on_sky() && !isFiringMissiles && !isReloadingMissiles &&
        AmmoBar::currentAmmo > 0) {
        missile_target_position = aim_point();
        Tap();
    }
    empty_click();
}

void MissileLauncher::Tap() {
    isFiringMissiles = true;
    // Taken before FireMissile(), whose closing reload request checks for an empty magazine.
    current_missiles -= 1;
    FireMissile();
}

void MissileLauncher::FireMissile() {
    launch_from(selected_firing_point);
    isFiringMissiles = false;
    const int count = firing_point_count();
    // With 4 points the index goes 0, 1, 2, 3, 0; it advances even if the launch failed. Zero
    // points avoids the division.
    selected_firing_point = count > 0 ? (selected_firing_point + 1) % count : 0;
    Reload_Missiles();
}

int MissileLauncher::firing_point_count() const {
    return row_.firing_points > 0 ? row_.firing_points : int(missile_firing_point.size());
}

eng::GameObject* MissileLauncher::firing_point(int index) const {
    if (index < 0 || std::size_t(index) >= missile_firing_point.size()) return nullptr;
    return missile_firing_point[std::size_t(index)].get();
}

eng::GameObject* MissileLauncher::place_marker() {
    const eng::GameObject* marker = radar.get();
    if (!marker) return nullptr;
    return &eng::instantiate(*marker, destiny(), marker->transform().rotation());
}

int MissileLauncher::draw_impulse() const {
    // The upper bound is exclusive, so 10..14 is drawn as range(10, 15).
    return eng::game_random().range(row_.impulse_min, row_.impulse_max + 1);
}

eng::GameObject* MissileLauncher::launch_from(int point) {
    eng::GameObject* at = firing_point(point);
    const eng::GameObject* kind = missile.get();
    // Checked before anything is created, so a failed launch leaves no stray marker. It also
    // guarantees the marker used below.
    if (!at || !kind || !radar) return nullptr;

    eng::GameObject* marker = place_marker();
    const eng::Transform& t = at->transform();
    const eng::Vec3 up = t.up();
    const eng::Vec3 p = t.position();
    eng::GameObject& m = eng::instantiate(*kind, eng::Vec3{p.x, p.y, 0}, upright_along(up));
    play_at(missile_flame, point);
    play_at(missile_smoke, point);
    play_at(rocket_popout_smoke, point);
    if (Radar* r = marker->get_component<Radar>()) r->missile = m;
    before_push(m, *marker);
    if (auto* body = m.get_component<eng::Rigidbody2D>())
        body->add_force(eng::Vec2{up.x, up.y} * float(draw_impulse()), eng::ForceMode::Impulse);
    play_at(initial_exhaust, point);
    if (row_.aim) row_.aim(m, destiny(), missile_speed);
    count_launch();
    return &m;
}

void MissileLauncher::Reload_Missiles() { start_routine(ReloadRoutine()); }

// Safe to request after each shot: a call during the wait finds isReloadingMissiles set and does
// nothing. With a magazine of 4 and a stock of 6, the first reload leaves 2 and the second -2; the
// next request plays the voice.
eng::Routine MissileLauncher::ReloadRoutine() {
    if (current_missiles > 0) co_return;
    if (total_missiles > 0 && !isReloadingMissiles) {
        isReloadingMissiles = true;
        co_await eng::wait_seconds(reload_Time);
        // Runs while the magazine is still empty and the reloading mark still set, so a hook must
        // not count on the new missiles.
        on_reload_done();
        // The whole magazine moves even when the stock holds less: the stock then reads below 0.
        total_missiles -= row_.magazine;
        current_missiles += row_.magazine;
        isReloadingMissiles = false;
    } else if (total_missiles <= 0 && !isReloadingMissiles) {
        play_voice();
    }
}

}  // namespace launchers
