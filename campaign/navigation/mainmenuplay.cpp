/*
 * Plays a click and, if that worked, runs the navigation after a delay, so the result of
 * play_click gates scene loads and quitting alike. start() finds the two tagged sound objects and
 * keeps them in statics that the handlers of other screens read as well.
 */
#include "campaign/navigation/mainmenuplay.h"

#include "engine/core/audio_source.h"
#include "engine/core/world.h"
#include "game/ids.h"

bool play_click(const eng::Ref<eng::GameObject>& sound) {
    eng::GameObject* obj = sound.get();
    // The handle is resolved on each click, because a static handle can outlast the object it
    // names.
    if (!obj) return false;
    auto* source = obj->get_component<eng::AudioSource>();
    if (!source) return false;
    source->play();
    return true;
}

bool load_after_click(const eng::Ref<eng::GameObject>& sound, int scene_index) {
    if (!play_click(sound)) return false;
    // Real time, and not tied to this scene: a paused game still leaves the screen.
    eng::World::current().delayed_call(mainmenuplay::kLoadDelay, [scene_index] {
        // The index is captured by value, since load_after_click has returned by the time this
        // runs.
        eng::World::current().load_scene(scene_index);
    });
    return true;
}

void mainmenuplay::start() {
    buttonSound1 = eng::find_with_tag(ids::tag::kButtonSound1);
    buttonSound2 = eng::find_with_tag(ids::tag::kButtonSound2);
}

void mainmenuplay::BacktoMenu() { load_after_click(buttonSound2, ids::scene::kMenu); }
void mainmenuplay::NationSelect() { load_after_click(buttonSound2, ids::scene::kLevels); }
void mainmenuplay::LevelSelect() { load_after_click(buttonSound1, ids::scene::kLevels); }
void mainmenuplay::Settings() { load_after_click(buttonSound1, ids::scene::kSettings); }

void mainmenuplay::QuitGame() {
    if (!play_click(buttonSound2)) return;
    eng::World::current().delayed_call(kLoadDelay, [] { eng::World::current().request_quit(); });
}

void mainmenuplay::Hints() {
    // Hidden objects are not found by tag, so look through inactive ones too.
    eng::GameObject* hint = eng::World::current().find_with_tag_including_inactive(ids::tag::kHint);
    // Flips the object's own flag, so repeated presses alternate between shown and hidden.
    if (hint) hint->set_active(!hint->active_self());
}
