/*
 * Chooses at most one tutorial panel per battle start from three stored flags, in a fixed order:
 * flak, buttons, Avenger. start either switches this object off and leaves the battle alone, or
 * stops time and hides the overlay. SetTimeScaleToOne undoes those last two changes.
 */
#include "campaign/briefing/tutorials.h"

#include "engine/core/time.h"
#include "game/profile.h"

namespace {
constexpr std::string_view kAvenger = "Avenger";

void set_active(const eng::Ref<eng::GameObject>& obj, bool active) {
    if (eng::GameObject* o = obj.get()) o->set_active(active);
}
}  // namespace

void Tutorials::start() {
    flak_tutorial_has_shown = profile::get(keys::FlakTutorialHasShown);
    buttons_tutorial_has_shown = profile::get(keys::ButtonsTutorialHasShown);
    avenger_tutorial_has_shown = profile::get(keys::AvengerTutorialHasShown);
    const bool avenger = profile::get(keys::EquippedWeapon) == kAvenger;

    // Must agree with the chain of cases below: if this held while no case matched, time would
    // stop with no panel open to restart it. With all flags 0 and the Avenger equipped, three
    // battle starts show the three panels in turn.
    const bool pending = flak_tutorial_has_shown == 0 || buttons_tutorial_has_shown == 0 ||
                         (avenger_tutorial_has_shown == 0 && avenger);
    if (!pending) {
        game_object().set_active(false);
        return;
    }
    set_active(level_changer, false);
    eng::Time::set_time_scale(0);

    // Stored as soon as it opens: a run that ends with the panel open does not show it again.
    if (flak_tutorial_has_shown == 0) {
        set_active(flak_tutorial, true);
        profile::set(keys::FlakTutorialHasShown, 1);
    } else if (buttons_tutorial_has_shown == 0) {
        set_active(buttons_tutorial, true);
        profile::set(keys::ButtonsTutorialHasShown, 1);
    } else if (avenger_tutorial_has_shown == 0 && avenger) {
        set_active(avenger_tutorial, true);
        profile::set(keys::AvengerTutorialHasShown, 1);
    }
}

void Tutorials::SetTimeScaleToOne() {
    eng::Time::set_time_scale(1);
    set_active(level_changer, true);
}
