#pragma once
// The ordinary click of a screen under test: the object tagged "buttonSound1" with its sound,
// already found as mainmenuplay would find it, so buttons that click before they act can act.
#include "campaign/navigation/mainmenuplay.h"
#include "engine/core/audio_source.h"
#include "engine/core/world.h"

inline eng::GameObject& ordinary_click(eng::World& w) {
    eng::GameObject& click = w.create("Click");
    click.set_tag("buttonSound1");
    click.add_component<eng::AudioSource>("click").play_on_awake = false;
    mainmenuplay::buttonSound1 = click;
    return click;
}
