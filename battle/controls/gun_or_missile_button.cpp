/*
 * Shows the weapon switch for one equipped weapon and flips two shared mode flags on each click.
 * start() resets them because static fields outlive a scene.
 */
#include "battle/controls/gun_or_missile_button.h"

#include "engine/core/audio_source.h"
#include "game/profile.h"
#include "engine/core/game_object.h"
#include "engine/core/ui/graphics.h"
#include "engine/prefs/pref_store.h"

void GunOrMissileButton::awake() {
    if (profile::get(keys::EquippedWeapon) != "Avenger")
        game_object().set_active(false);
}

void GunOrMissileButton::start() {
    isGun = true;
    isMissile = false;
}

void GunOrMissileButton::SwitchFiringSystem() {
    // Read before either flag changes, so flags and picture follow one value.
    const bool to_missiles = isGun;
    isGun = !to_missiles;
    isMissile = to_missiles;
    if (auto* image = game_object().get_component<eng::Image>())
        image->set_sprite(btn_sprites[to_missiles ? 1 : 0]);
    if (auto* sound = game_object().get_component<eng::AudioSource>()) sound->play();
}
