/*
 * Ties one click listener to the time the component is enabled: on_enable drops the recorded
 * listener before adding its own, and on_disable removes it.
 */
#include "campaign/sound/play_button_sound.h"

#include "engine/core/audio_source.h"
#include "engine/core/game_object.h"

void PlayButtonSound::PlaySound() {
    if (auto* source = game_object().get_component<eng::AudioSource>()) source->play();
}

// Clears both fields afterwards, so a repeated call finds no button and does nothing.
void PlayButtonSound::Unlisten() {
    if (eng::Button* button = listened_.get()) button->on_click.remove_listener(listener_);
    listened_.reset();
    listener_ = 0;
}

void PlayButtonSound::on_enable() {
    Unlisten();
    auto* button = game_object().get_component<eng::Button>();
    if (!button) return;
    eng::Ref<PlayButtonSound> self(this);
    listened_ = button;
    listener_ = button->on_click.add_listener([self] {
        if (PlayButtonSound* s = self.get()) s->PlaySound();
    });
}

void PlayButtonSound::on_disable() { Unlisten(); }
