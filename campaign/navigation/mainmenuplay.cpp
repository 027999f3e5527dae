#include "campaign/navigation/mainmenuplay.h"

#include "engine/core/audio_source.h"

bool play_click(const eng::Ref<eng::GameObject>& sound) {
    eng::GameObject* obj = sound.get();
    if (!obj) return false;
    auto* source = obj->get_component<eng::AudioSource>();
    if (!source) return false;
    source->play();
    return true;
}
