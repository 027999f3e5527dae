/*
 * Runs two weapons from one touch input and one turret, each with its own magazine, stock and
 * reload flag. awake() loads the stats that start() turns into battle stocks, so it has to run
 * first. Each update() copies the active mode's counts to the static AmmoBar before the firing
 * checks, because those test the bar. A shot is charged to its magazine at once, but the round or
 * rocket leaves only when the turret's turn completes, or immediately without a turret. The bullet
 * reload is requested after a round has left, the rocket reload as soon as the launch is ordered.
 */
#include "weapons/vehicles/avenger.h"

#include <cmath>

#include "battle/controls/gun_or_missile_button.h"
#include "battle/hud/ammo_bar.h"
#include "game/ids.h"
#include "game/profile.h"
#include "engine/base/random.h"
#include "engine/core/physics2d.h"
#include "engine/core/time.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "weapons/guidance/avenger_missile.h"
#include "weapons/guidance/radar.h"
#include "weapons/vehicles/vehicle_shots.h"

using namespace eng;

void Avenger::awake() {
    find_voice();
    own_sound_ = game_object().get_component<AudioSource>();
    // Older versions could store 224 bullets, a value the weapons screen no longer offers.
    const auto max_bullets_key = keys::weapon_stat("Avenger", 1);
    if (profile::get(max_bullets_key) == 224.0f) profile::set(max_bullets_key, 220.0f);
    max_missiles = catalogue_stat(0);
    max_bullets = catalogue_stat(1);
    reload_Time = catalogue_stat(2);
    take_defence_position(MirroredAt::Position0);
}

void Avenger::start() {
    if (GameObject* btn = find_with_tag(ids::tag::kGunMissileBtn)) {
        switch_weapon_btn = btn;
        btn->set_active(true);
    }
    // Taken once and kept, so both stocks are scaled by the same multiplier.
    const int multiplier = consume_ammo_multiplier();
    total_bullets = battle_stock(max_bullets, multiplier);
    total_missiles = battle_stock(max_missiles, multiplier);
    current_bullets = kBulletMagazine;
    current_missiles = kMissileMagazine;
    // The purchase check in update() reads the bar before that frame refills it, so the bar needs
    // a value ahead of the first frame.
    AmmoBar::currentAmmo = AmmoBar::maxAmmo = kBulletMagazine;
    isReloadingBullets = isReloadingMissiles = isFiringMissiles = false;
    firing_sound_id_ = audio::AudioSystem::instance().sound(bullet_firing_sound);
}

bool Avenger::gun_mode() { return GunOrMissileButton::isGun; }

void Avenger::update() {
    // Bought rounds go to the stock of the mode in use; an empty magazine on the bar reloads both.
    if (take_bought(gun_mode() ? total_bullets : total_missiles) && AmmoBar::currentAmmo <= 0) {
        // The bar still holds the previous frame's count here. Reload_Bullets() checks its own
        // magazine and returns at once if only the rockets ran out.
        start_routine(Reload_Bullets());
        start_routine(Reload_Missiles());
    }

    if (gun_mode()) {
        AmmoBar::maxAmmo = kBulletMagazine;
        AmmoBar::ammoTotal = total_bullets;
        AmmoBar::currentAmmo = current_bullets;
    } else {
        AmmoBar::maxAmmo = kMissileMagazine;
        AmmoBar::ammoTotal = total_missiles;
        AmmoBar::currentAmmo = current_missiles;
    }

    read_pointer();

    if (held_on_sky() && GunOrMissileButton::isGun && AmmoBar::currentAmmo > 0 &&
        fire_timer <= 0) {
        // A bearing outside the window costs no round and leaves the timer at or below zero, so a
        // held finger fires in the first frame its bearing comes inside.
        if (aim_gun()) {
            current_bullets -= 1;
            FireBullets();
            fire_timer = fire_rate;
        }
    } else {
        // Runs on below zero while idle, so the first round of a new press is not delayed.
        fire_timer -= Time::delta_time();
    }

    empty_click();

    if (pressed_on_sky() && GunOrMissileButton::isMissile && !isFiringMissiles &&
        !isReloadingMissiles && AmmoBar::currentAmmo > 0) {
        missile_target_position = aim_point();
        angle = float(game_random().range(-26, -14));  // a launch tilt of 15 to 26 degrees
        current_missiles -= 1;
        FireMissile();
    }
}

bool Avenger::aim_gun() {
    const GameObject* base = _base.get();
    const Vec3 from = base ? base->transform().position() : transform().position();
    const Vec2 at = aim_point();
    direction = {at.x - from.x, at.y - from.y};
    const float d = std::atan2(direction.y, direction.x) * 57.29578f;
    // Both sides end in the same local tilt: mirrored, a touch at 45 degrees gives -45;
    // unmirrored, the matching touch at 135 gives 135 - 180 = -45.
    if (mirrored()) {
        angle = -d;
        return -10 < d && d < 90;
    }
    angle = d - 180;
    return -90 < angle && angle < 0;
}

void Avenger::FireBullets() {
    GameObject* t = turret.get();
    if (!t) {
        shoot_round();
        return;
    }
    tween_local_rotate(t->transform(), {0, 0, angle}, kTurnTime).on_complete([this] {
        shoot_round();
    });
}

void Avenger::shoot_round() {
    if (AudioSource* own = own_sound_.get()) own->play_one_shot(firing_sound_id_);
    vehicle_shots::play(minigun_flame);
    if (vehicle_shots::fire_round(bullet, minigun_firing_point, kMuzzleImpulse)) count_shot();
    vehicle_shots::eject_case(bullet_case, bullet_case_Ejector);
    vehicle_shots::play(minigun_smoke);
    // The magazine's own count decides, so a switch to rockets during the last turn cannot
    // strand the bullet stock.
    if (current_bullets <= 0 && !isReloadingBullets) start_routine(Reload_Bullets());
}

void Avenger::FireMissile() {
    // Blocks further taps until launch() is done, so missile_target_position cannot change while
    // the turret tilts.
    isFiringMissiles = true;
    if (GameObject* t = turret.get())
        tween_local_rotate(t->transform(), {0, 0, angle}, kTurnTime).on_complete([this] {
            launch();
        });
    else
        launch();
    start_routine(Reload_Missiles());
}

void Avenger::launch() {
    const Vec3 target{missile_target_position.x, missile_target_position.y, 0};
    if (AudioSource* own = own_sound_.get()) own->stop();
    if (AudioSource* pop = missile_pop_sfx.get()) pop->play();
    GameObject* rocket = vehicle_shots::launch_rocket(missile, radar, missile_firing_point.get(),
                                                      transform(), target);
    if (rocket) {
        vehicle_shots::play(missile_smoke);
        if (auto* m = rocket->get_component<AvengerMissile>()) m->destiny = target;
        count_launch();
    }
    // Cleared even when no rocket came out; otherwise a missing template would block every later
    // tap.
    isFiringMissiles = false;
}

Routine Avenger::Reload_Bullets() {
    // Rounds still loaded or a reload already waiting: bought rounds only raise the stock.
    if (current_bullets > 0 || isReloadingBullets) co_return;
    isReloadingBullets = true;
    // With no stock the flag drops again without a wait and the magazine stays empty until bought
    // rounds start this routine anew.
    if (total_bullets > 0) {
        co_await wait_seconds(reload_Time);
        current_bullets += kBulletMagazine;
        total_bullets -= kBulletMagazine;
    }
    isReloadingBullets = false;
}

Routine Avenger::Reload_Missiles() {
    return reload_magazine(current_missiles, total_missiles, isReloadingMissiles,
                           kMissileMagazine, reload_Time);
}
