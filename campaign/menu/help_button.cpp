/*
 * Toggles a panel by way of the profile: the button stores the new state, and update reads it back
 * and applies it.
 */
#include "campaign/menu/help_button.h"

#include "game/profile.h"

void HelpButton::Show(bool shown) {
    eng::GameObject* panel = helpPanel.get();
    // Called every frame, so it touches the panel only on a change.
    if (panel && panel->active_self() != shown) panel->set_active(shown);
}

void HelpButton::start() {
    helpPanelState = kHidden;
    // Without this store, the next update would reopen a panel left at 1.
    profile::set(keys::HelpPanelState, kHidden);
    Show(false);
}

void HelpButton::update() {
    helpPanelState = profile::get(keys::HelpPanelState);
    if (helpPanelState == kHidden) Show(false);
    else if (helpPanelState == kShown) Show(true);
}

void HelpButton::helpPanelControl() {
    if (helpPanelState == kHidden) {
        helpPanelState = kShown;
        profile::set(keys::HelpPanelState, kShown);
    } else if (helpPanelState == kShown) {
        helpPanelState = kHidden;
        profile::set(keys::HelpPanelState, kHidden);
    }
}
