/*
 * Keeps three things in step: the class-wide SoundState, its stored copy and the pause of all
 * audio. start loads the stored value and sets the pause from it; SoundControl flips all three on
 * a press. update draws the image from SoundState every frame, so the button also follows a change
 * made through another component.
 */
#include "campaign/sound/music.h"

#include "campaign/navigation/mainmenuplay.h"
#include "engine/core/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/ui/graphics.h"
#include "game/profile.h"

void Music::ApplyStoredSwitch() {
    SoundState = profile::get(keys::SoundState);
    if (SoundState == kSoundOn || SoundState == kSoundOff)
        eng::AudioSource::set_global_pause(SoundState == kSoundOff);
}

void Music::start() { ApplyStoredSwitch(); }

// Prefers the button's target image and falls back to an image on the button's own object. The
// index is not checked and must be 0 or 1.
void Music::ShowImage(int index) {
    eng::Button* button = SoundButton.get();
    if (!button) return;
    eng::Image* image = button->target_image.get();
    if (!image) image = button->game_object().get_component<eng::Image>();
    if (image) image->set_sprite(soundImage[std::size_t(index)]);
}

void Music::update() {
    if (SoundState == kSoundOn) ShowImage(1);
    else if (SoundState == kSoundOff) ShowImage(0);
}

void Music::SoundControl() {
    // Like every button that clicks: without its click sound it does not proceed.
    if (!play_click(mainmenuplay::buttonSound1)) return;
    if (SoundState == kSoundOn) {
        SoundState = kSoundOff;
        profile::set(keys::SoundState, kSoundOff);
        eng::AudioSource::set_global_pause(true);  // the click just started pauses too
        ShowImage(0);
    } else if (SoundState == kSoundOff) {
        SoundState = kSoundOn;
        profile::set(keys::SoundState, kSoundOn);
        eng::AudioSource::set_global_pause(false);
        ShowImage(1);
    }
}
