#include "battle/controls/pause_and_unpause.h"

#include "battle/director/gm.h"
#include "game/ids.h"
#include "game/profile.h"
#include "engine/core/audio_source.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"

namespace {

// Sound switched off in the settings stays off when the game resumes.
void resume_sound() {
    if (profile::get(keys::SoundState) != 1) eng::AudioSource::set_global_pause(false);
}

void show(const eng::Ref<eng::GameObject>& obj, bool on) {
    if (eng::GameObject* o = obj.get()) o->set_active(on);
}

}  // namespace

void PauseAndUnpause::PauseAndUnpauseGame() {
    if (eng::Time::time_scale() != 1.0f) {
        eng::Time::set_time_scale(1);
        resume_sound();
        show(pause_menu, false);
    } else {
        eng::Time::set_time_scale(0);
        eng::AudioSource::set_global_pause(true);
        show(pause_menu, true);
    }
}

void PauseAndUnpause::QuitMission() {
    eng::Time::set_time_scale(1);
    resume_sound();
    // The next battle is an ordinary level unless a Rage button says otherwise.
    GM::IsBankRageMode = false;
    GM::IsCapitalRageMode = false;
    GM::IsOilRigRageMode = false;
    GM::IsProtectedBuildingHit = false;
    eng::World::current().load_scene(ids::scene::kLevels);
}
