/*
 * Schedules the removal even when the object has no audio source to play.
 */
#include "battle/scenery/missile_explosion.h"

#include "engine/core/audio_source.h"
#include "engine/core/world.h"

void MissileExplosion::start() {
    if (auto* sound = game_object().get_component<eng::AudioSource>()) sound->play();
    eng::destroy(game_object(), 1.3f);
}
