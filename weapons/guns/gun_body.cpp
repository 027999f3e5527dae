/*
 * Carries a gun from touch to shot to reload. Each update settles bought rounds, reads the pointer
 * and calls the gun's trigger, which uses aim_at_touch to set the angle and then Fire to turn the
 * barrel; shot runs when that turn completes. The loaded rounds live in AmmoBar::currentAmmo,
 * shared by trigger, shot and Reload, while ammoTotal holds the stock. Triggers take ammunition
 * before the turn, so the count drops ahead of the visible shot.
 */
#include "weapons/guns/gun_body.h"

#include <cmath>

#include "battle/hud/ammo_bar.h"
#include "engine/base/random.h"
#include "engine/core/audio_source.h"
#include "engine/core/physics2d.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"

using eng::GameObject;
using eng::Vec2;

float GunBody::bearing(Vec2 dir) { return std::atan2(dir.y, dir.x) * 57.29578f; }

bool GunBody::inside(const FiringWindow& w, float d, bool mirrored) {
    // With a window of {10, 90, 90}, a mirrored gun accepts -5 but refuses -10, as the bounds are
    // exclusive.
    if (mirrored) return -w.below < d && d < w.mirrored_top;
    // With normal_top 90, a bearing of 120 becomes -60 and passes; 80 becomes -100 and fails, and
    // so does -170, which becomes -350.
    return -w.normal_top < d - 180.0f && d - 180.0f < 0.0f;
}

void GunBody::awake() {
    find_voice();
    read_stats();
    take_defence_position(MirroredAt::Position0);
}

void GunBody::read_stats() { reload_Time = catalogue_stat(2); }

void GunBody::start() {
    // maxAmmo must already hold the statistic, which read_stats supplies during awake.
    ammoTotal = battle_stock(maxAmmo, consume_ammo_multiplier());
    isReloading = false;
    AmmoBar::currentAmmo = row_.magazine;
    AmmoBar::maxAmmo = row_.magazine;
}

void GunBody::update() {
    // A held gun with rounds still loaded only gains stock here; an empty one needs this call,
    // because without a shot nothing else would start its reload.
    if (take_bought(ammoTotal) && (row_.tap || AmmoBar::currentAmmo <= 0)) start_reload();
    AmmoBar::ammoTotal = ammoTotal;
    read_pointer();
    trigger();
    empty_click();
}

bool GunBody::aim_at_touch() {
    const GameObject* origin = bearing_origin();
    const Vec2 from = origin ? origin->transform().position().xy() : transform().position().xy();
    direction = aim_point() - from;
    const float d = bearing(direction);
    const bool turned = mirrored();
    angle = barrel_angle(d, turned);
    return inside(row_.window, d, turned);
}

void GunBody::Fire() {
    GameObject* part = turning_part();
    // Without a part to turn there is no tween whose end could fire, so the shot goes at once.
    if (!part) {
        shot();
        return;
    }
    // The turn can outlast the gun, so the callback holds a reference it can test instead of a
    // bare pointer.
    eng::Ref<GunBody> self(this);
    eng::tween_local_rotate(part->transform(), {0, 0, angle}, turn_time())
        .on_complete([self] {
            GunBody* gun = self.get();
            if (gun && gun->is_active_and_enabled()) gun->shot();
        });
}

eng::Routine GunBody::Reload() {
    if (AmmoBar::currentAmmo > 0 || isReloading) co_return;
    if (ammoTotal > 0) {
        // Raised before the wait, so that a second Reload started meanwhile ends at its first
        // check.
        isReloading = true;
        co_await eng::wait_seconds(reload_Time);
        // Asked after the wait, because a gun may base the amount on the stock, and purchases can
        // change that during the reload.
        const float amount = reload_amount();
        AmmoBar::currentAmmo += amount;
        ammoTotal -= amount;
        AmmoBar::ammoTotal = ammoTotal;  // the bar shows magazine and stock of the same moment
    } else {
        play_voice();
    }
    isReloading = false;
}

void GunBody::launch_round(const GameObject& muzzle, float spread, float impulse) {
    if (!shell) return;
    const eng::Transform& m = muzzle.transform();
    GameObject& round = eng::instantiate(*shell, m.position(), m.rotation());
    if (auto* rb = round.get_component<eng::Rigidbody2D>()) {
        // Two separate impulses add up: a small sideways one for the spread, then the main push
        // along the barrel.
        rb->add_force(m.up().xy() * spread, eng::ForceMode::Impulse);
        rb->add_force(m.right().xy() * -impulse, eng::ForceMode::Impulse);
    }
    count_shot(1);
}

void GunBody::eject_case(float force, bool unit_scale) {
    const GameObject* ejector = case_Ejector.get();
    if (force <= 0 || !ejector || !shell_Case) return;
    const eng::Transform& e = ejector->transform();
    GameObject& c = eng::instantiate(*shell_Case, e.position(), e.rotation());
    if (auto* rb = c.get_component<eng::Rigidbody2D>()) rb->add_force(e.up().xy() * force);
    if (unit_scale) c.transform().set_local_scale({1, 1, 1});
}

void GunBody::play_own_sound() {
    if (auto* own = game_object().get_component<eng::AudioSource>()) own->play();
}

void GunBody::play_own_one_shot(std::string_view clip) {
    if (clip.empty()) return;
    if (auto* own = game_object().get_component<eng::AudioSource>()) own->play_one_shot(clip);
}

void GunBody::play(const eng::Ref<eng::ParticleSystem>& effect) {
    if (eng::ParticleSystem* ps = effect.get()) ps->play();
}

// ---------------------------------------------------------------- spread guns

void SpreadGun::read_stats() {
    precision = catalogue_stat(0);
    maxAmmo = catalogue_stat(1);
    reload_Time = catalogue_stat(2);
}

float SpreadGun::spread() const { return eng::game_random().range(-precision, precision); }

// ---------------------------------------------------------------- held guns

void HeldGun::trigger() {
    // The timer falls only on updates that do not enter this branch. With fire_rate 0.1 and
    // updates of 0.04 s it reads 0.06, 0.02 and -0.02, and the fourth update fires. It also runs
    // down while the finger is up, so a new press after a pause fires immediately.
    if (held_on_sky() && AmmoBar::currentAmmo > 0 && fire_timer <= 0) {
        if (!aim_at_touch()) return;
        AmmoBar::currentAmmo -= 1;
        Fire();
        fire_timer = fire_rate;
    } else {
        fire_timer -= eng::Time::delta_time();
    }
}

void HeldGun::shot() {
    play_own_one_shot(firing_sound);
    const float r = spread();
    const Muzzle m = next_muzzle();
    if (m.flame) m.flame->play();
    if (m.point) launch_round(*m.point, r, row().muzzle_impulse);
    eject_case(row().case_force, true);
    if (m.smoke) m.smoke->play();
    // The last rounds may still be waiting for their turns when the magazine reads 0, so several
    // shots can get here; the flag keeps later ones from asking again.
    if (AmmoBar::currentAmmo <= 0 && !isReloading) start_reload();
}

Muzzle TwinMuzzleGun::next_muzzle() {
    // The selector is switched before returning, so successive calls give muzzles 1, 2, 1, 2.
    if (firepointSelect == 1) {
        firepointSelect = 2;
        return {firing_Point1.get(), flame1.get(), smoke1.get()};
    }
    firepointSelect = 1;
    return {firing_Point2.get(), flame2.get(), smoke2.get()};
}
