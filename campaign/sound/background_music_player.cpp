#include "campaign/sound/background_music_player.h"

#include "engine/base/random.h"
#include "engine/core/audio_source.h"

void BackgroundMusicPlayer::start() { start_routine(PlayWarSound()); }

eng::Routine BackgroundMusicPlayer::PlayWarSound() {
    co_await eng::wait_seconds(kDelay);
    // Which sound plays is a look: the cosmetic stream leaves the battle's own draws alone.
    const eng::Ref<eng::GameObject>* sounds[] = {&backgroundWarSound1, &backgroundWarSound2,
                                                 &backgroundWarSound3};
    eng::GameObject* chosen = sounds[eng::cosmetic_random().range(0, 3)]->get();
    if (!chosen) co_return;
    if (auto* source = chosen->get_component<eng::AudioSource>()) source->play();
}
