/*
 * Sells beam shots for diamonds and runs each one from click to switch-off. shotLaser() pays,
 * locks the button and starts the beam; a timed offLaser() undoes all but the payment. update()
 * keeps the shot count in step with the balance.
 */
#include "battle/controls/laser_button.h"

#include <string>

#include "battle/controls/laser.h"
#include "game/profile.h"
#include "engine/core/audio_source.h"
#include "engine/prefs/pref_store.h"

namespace {

void set_firing(bool on) {
    if (eng::Animator* a = Laser::animator.get()) a->set_bool("FireLaser", on);
}

}  // namespace

void LaserButton::start() {
    diamond = profile::read_diamonds();
    const int owned = profile::get(keys::IsLaserTruckOwned);
    // Any other stored value leaves the truck and the button as the scene has them.
    if (owned == 1 || owned == 0) {
        if (eng::GameObject* truck = LaserTruck.get()) truck->set_active(owned == 1);
        if (eng::Button* button = laserbutton.get()) button->interactable = owned == 1;
    }
    laserstate = 0;
}

void LaserButton::update() {
    // Whole shots only: 14 diamonds at 5 each show 2.
    const int shots = diamond / kShotPrice;
    if (shots == shown_shots_) return;
    // The cached count changes only when a label took it, so a missing label is tried again next
    // frame.
    if (eng::Text* label = AvailableBeamShots.get()) {
        label->set_text(std::to_string(shots));
        shown_shots_ = shots;
    }
}

void LaserButton::shotLaser() {
    if (auto* sound = game_object().get_component<eng::AudioSource>()) sound->play();
    // The click sound has already played, so a refused click is still heard.
    if (laserstate == 1 || diamond < kShotPrice) return;
    diamond -= kShotPrice;
    profile::write_diamonds(diamond);
    laserstate = 1;
    if (eng::GameObject* beam = laserBeam.get()) beam->set_active(true);
    set_firing(true);
    if (eng::Button* button = laserbutton.get()) button->interactable = false;
    invoke("offLaser", kBeamSeconds, [this] { offLaser(); });
}

void LaserButton::offLaser() {
    laserstate = 0;
    if (eng::GameObject* beam = laserBeam.get()) beam->set_active(false);
    set_firing(false);
    if (eng::Button* button = laserbutton.get()) button->interactable = true;
}
