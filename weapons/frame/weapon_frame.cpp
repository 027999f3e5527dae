/*
 * Gives a weapon class its common steps. Placement sets the transform, and the mirrored test later
 * reads the facing back from it. Stock and magazine stay with the caller and come in by reference,
 * while bought rounds and the ammunition multiplier sit in shared state that is reset once taken.
 * The aim point uses the last pointer reading, so the pointer must be read first.
 */
#include "weapons/frame/weapon_frame.h"

#include <cmath>

#include "battle/hud/ammo_bar.h"
#include "battle/hud/buy_ammo.h"
#include "battle/controls/boosters.h"
#include "game/campaign_values.h"
#include "game/ids.h"
#include "game/profile.h"
#include "engine/base/random.h"
#include "engine/core/camera.h"
#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "weapons/frame/weapon_log.h"

bool WeaponFrame::mirrored() const { return transform().rotation().y != 0.0f; }

float WeaponFrame::read_stat(std::string_view key, float def) {
    float v = eng::prefs().get_float(key, def);
    // A stored 0 passes the test and is returned, so a statistic can really be zero.
    return (std::isfinite(v) && v >= 0.0f) ? v : def;
}

float WeaponFrame::catalogue_stat(int stat) const {
    const auto key = keys::weapon_stat(weapon_id_, stat);
    return key.text.empty() ? 0.0f : read_stat(key.text, key.def);
}

void WeaponFrame::count_shot(int rounds) const { weapon_log::shot(weapon_id_, rounds); }
void WeaponFrame::count_launch() const { weapon_log::launched(weapon_id_); }

void WeaponFrame::find_voice() {
    noAmmo_AudioSource = nullptr;
    if (eng::GameObject* voice = eng::find_with_tag(ids::tag::kCommandVoiceOver))
        noAmmo_AudioSource = voice->get_component<eng::AudioSource>();
}

int WeaponFrame::take_defence_position(MirroredAt where, bool whole_position) {
    const int n = eng::game_random().range(0, 4);  // 0..3
    const int position = n < 3 ? 0 : 1;
    // With Position1, a draw of 3 gives position 1 and false == false, so the weapon turns; a draw
    // of 1 gives false == true and it does not.
    const bool turned = (where == MirroredAt::Position0) == (position == 0);
    stand_at(position, turned, whole_position);
    return position;
}

void WeaponFrame::stand_at(int position, bool turned, bool whole_position) {
    eng::Transform& t = transform();
    // Without a position object the weapon stays where it is but still takes its facing.
    if (const eng::GameObject* pos = defensePos[std::size_t(position)].get()) {
        eng::Vec3 at = pos->transform().position();
        // Takes only x from the position object and keeps the weapon's own height.
        if (!whole_position) at = {at.x, t.position().y, 0};
        t.set_position(at);
    }
    t.set_rotation(turned ? eng::Quat::euler(0, 180, 0) : eng::Quat::identity());
}

int WeaponFrame::consume_ammo_multiplier() {
    // Must be read before the reset below, or the result would be 1 every time.
    const int multiplier = profile::get(keys::AmmoMultiplier);
    profile::set(keys::AmmoMultiplier, 1);
    profile::set(keys::DoubleAmmoState, boosters::doubleAmmoUsed);
    return multiplier;
}

bool WeaponFrame::take_bought(float& stock) {
    if (!(BuyAmmo::extra_Ammo > 0)) return false;
    stock += BuyAmmo::extra_Ammo;
    BuyAmmo::extra_Ammo = 0;
    return true;
}

void WeaponFrame::read_pointer() { touchposition = eng::Input::pointer_position(); }

bool WeaponFrame::pressed_on_sky() {
    const eng::Input& in = eng::Input::get();
    return in.pressed() && !in.is_over_control(in.first_touch_id());
}

bool WeaponFrame::held_on_sky() {
    const eng::Input& in = eng::Input::get();
    return in.held() && !in.is_over_control(in.first_touch_id());
}

eng::Vec2 WeaponFrame::aim_point() const {
    const eng::Camera* cam = eng::Camera::main();
    return cam ? cam->screen_to_world(touchposition) : touchposition;
}

void WeaponFrame::empty_click() {
    if (no_ammo.empty() || !eng::Input::get_pointer_down()) return;
    if (AmmoBar::ammoTotal > 0 || AmmoBar::currentAmmo > 0) return;
    if (auto* own = game_object().get_component<eng::AudioSource>()) own->play_one_shot(no_ammo);
}

void WeaponFrame::play_voice() {
    if (eng::AudioSource* voice = noAmmo_AudioSource.get()) voice->play();
}

eng::Routine WeaponFrame::reload_magazine(float& magazine, float& stock, bool& reloading,
                                          float amount, float wait) {
    if (magazine > 0 || reloading) co_return;
    if (stock <= 0) {
        play_voice();
        co_return;
    }
    // Set before the wait, so that calls made during it return at the top. The references are used
    // again afterwards, so the counters must outlive the routine.
    reloading = true;
    co_await eng::wait_seconds(wait);
    reloading = false;
    // With stock 2 and amount 4, the magazine gains 4 and the stock ends at -2.
    magazine += amount;
    stock -= amount;
}
