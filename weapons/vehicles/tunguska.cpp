/*
 * Lets a gun shoot at its own targets while the player's taps launch rockets. Trigger entries fill
 * enemy_targets, and update() tries a burst at the front entry before it prunes the dead ones. A
 * burst passes from try_burst() through the gun's turn to SequenceFire(), which starts itself
 * again for each round, and Reload_Bullets() gives the rounds back. Rockets leave at once, without
 * a turn. Subclasses supply the standing place, the aiming window and the launch point through
 * virtual hooks.
 */
#include "weapons/vehicles/tunguska.h"

#include <cmath>

#include "battle/hud/ammo_bar.h"
#include "game/ids.h"
#include "engine/base/random.h"
#include "engine/core/audio_source.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "weapons/guidance/tunguska_missile.h"
#include "weapons/vehicles/vehicle_shots.h"

using namespace eng;

namespace {
bool is_gun_target(const GameObject& o) {
    return o.compare_tag(ids::tag::kMissile) || o.compare_tag(ids::tag::kBomb) ||
           o.compare_tag(ids::tag::kJet) || o.compare_tag(ids::tag::kBomber);
}
}  // namespace

void AutoGunVehicle::awake() {
    find_voice();
    own_sound_ = game_object().get_component<eng::AudioSource>();
    max_missiles = catalogue_stat(0);
    missile_speed = catalogue_stat(1);
    reload_Time = catalogue_stat(2);
    enemy_targets.reserve(16);
    // Virtual, so it is called here and not in the constructor, where the subclass's version could
    // not be reached yet.
    take_place();
}

void AutoGunVehicle::start() {
    total_missiles = battle_stock(max_missiles, consume_ammo_multiplier());
    current_bullets = kBurstRounds;
    current_missiles = magazine_;
    // Set once, since this bar shows nothing but rockets; the other two figures are refreshed in
    // update().
    AmmoBar::maxAmmo = magazine_;
    isReloadingBullets = isReloadingMissiles = false;
}

void AutoGunVehicle::on_trigger_enter(Collider2D& other) {
    // No check for an entry already listed: an attacker that enters twice is listed twice.
    if (is_gun_target(other.game_object())) enemy_targets.emplace_back(other.game_object());
}

void AutoGunVehicle::update() {
    if (take_bought(total_missiles)) start_routine(Reload_Missiles());

    AmmoBar::ammoTotal = total_missiles;
    AmmoBar::currentAmmo = current_missiles;

    read_pointer();

    if (!enemy_targets.empty() && !isReloadingBullets && current_bullets > 0) try_burst();

    prune_targets();

    if (pressed_on_sky() && !isReloadingMissiles && AmmoBar::currentAmmo > 0) {
        missile_target_position = aim_point();
        current_missiles -= 1;
        FireMissile();
    }
}

void AutoGunVehicle::try_burst() {
    // Only the first entry is aimed at; while it is outside the window the gun waits.
    if (const GameObject* first = enemy_targets.front().get()) {
        const GameObject* g = gun.get();
        const Vec3 from = g ? g->transform().position() : transform().position();
        const Vec3 at = first->transform().position();
        direction = {at.x - from.x, at.y - from.y};
    }
    const float d = std::atan2(direction.y, direction.x) * 57.29578f;
    // Leaves before any round is charged, so waiting for a target to enter the window costs
    // nothing.
    if (!aim(d)) return;
    // The whole burst is charged up front: 10 - 10 = 0 keeps update() from starting a second one
    // until Reload_Bullets() adds 10 again.
    current_bullets -= kBurstRounds;
    FireBullets();
}

void AutoGunVehicle::prune_targets() {
    // The index moves on after every test, so an entry that slides into a removed one's place
    // waits for the next frame.
    for (size_t i = 0; i < enemy_targets.size(); ++i)
        if (!enemy_targets[i]) enemy_targets.erase(enemy_targets.begin() + std::ptrdiff_t(i));
}

void AutoGunVehicle::FireBullets() {
    auto burst = [this] {
        bullets_firerate = kBurstRounds;
        // Stopped first so that SequenceFire() finds the source silent and plays the sound from
        // its beginning; later rounds leave a playing sound alone.
        if (AudioSource* own = own_sound_.get()) own->stop();
        start_routine(SequenceFire());
    };
    if (GameObject* g = gun.get())
        tween_local_rotate(g->transform(), {0, 0, angle}, turn_time_).on_complete(burst);
    else
        burst();
}

Routine AutoGunVehicle::SequenceFire() {
    if (bullets_firerate > 0) {
        if (AudioSource* own = own_sound_.get(); own && !own->is_playing()) own->play();
        vehicle_shots::play(gun_flame);
        if (vehicle_shots::fire_round(bullet, gun_firing_point, kMuzzleImpulse)) count_shot();
        vehicle_shots::eject_case(bullet_case, bullet_case_Ejector);
        bullets_firerate -= 1;
        co_await wait_seconds(kRoundInterval);
        // Starting the next link does not end this one: it goes on to the smoke and the reload
        // request below. So each round asks for a reload, and the guard in Reload_Bullets() lets
        // one through. Ten rounds at 0.04 s take about 0.4 s, well within the 1.5 s reload.
        start_routine(SequenceFire());
    }
    vehicle_shots::play(gun_smoke);
    start_routine(Reload_Bullets());
}

Routine AutoGunVehicle::Reload_Bullets() {
    if (current_bullets > 0 || isReloadingBullets) co_return;
    isReloadingBullets = true;
    co_await wait_seconds(kBulletReloadTime);
    isReloadingBullets = false;
    current_bullets += kBurstRounds;
}

void AutoGunVehicle::FireMissile() {
    const Vec3 target{missile_target_position.x, missile_target_position.y, 0};
    GameObject* rocket =
        vehicle_shots::launch_rocket(missile, radar, launch_point(), transform(), target);
    if (rocket) {
        vehicle_shots::play(missile_flame);
        vehicle_shots::play(missile_smoke);
        if (auto* m = rocket->get_component<TunguskaMissile>()) {
            m->destiny = target;
            m->speed = missile_speed;
        }
        count_launch();
    }
    // Moves on only after launch_point() has been used above, so the rocket leaves from the rail
    // selected before the tap.
    next_rail();
    start_routine(Reload_Missiles());
}

Routine AutoGunVehicle::Reload_Missiles() {
    return reload_magazine(current_missiles, total_missiles, isReloadingMissiles, magazine_,
                           reload_Time);
}

// --- Tunguska: mirrored at defence position 0, like the guns ---

void Tunguska::take_place() { take_defence_position(MirroredAt::Position0); }

// Mirrored, d = 30 gives -30; unmirrored, d = 150 gives 150 - 180 = -30, the same tilt. An
// unmirrored d of 120 gives -60 and is refused.
bool Tunguska::aim(float d) {
    if (mirrored()) {
        angle = -d;
        return -3 < d && d < 56;
    }
    angle = d - 180;
    return -56 < angle && angle < 0;
}

// --- Pantsir-S2: always at defence position 1, always turned ---

void PantsirS2::start() {
    AutoGunVehicle::start();
    selected_firing_point = 0;
}

void PantsirS2::take_place() {
    (void)game_random().range(0, 4);  // the draw every weapon makes, ignored here
    stand_at(1, true);
}

bool PantsirS2::aim(float d) {
    // The bounds on angle mean 124 < d < 180, up and to the left: d = 150 gives -330, which is the
    // same turn as 30 degrees, while d = 100 gives -280 and is refused.
    angle = -180 - d;
    return -360 < angle && angle < -304;
}

const GameObject* PantsirS2::launch_point() const {
    const auto i = std::size_t(selected_firing_point);
    // A rail missing from the list yields null, and launch_rocket() then uses the vehicle's own
    // transform.
    return i < missile_firing_point.size() ? missile_firing_point[i].get() : nullptr;
}

// Cycles 0, 1, 2, 0 whatever the list's length, which is why launch_point() checks the index.
void PantsirS2::next_rail() { selected_firing_point = (selected_firing_point + 1) % 3; }
