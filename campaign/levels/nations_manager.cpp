/*
 * Opens nation buttons whose threshold the stored player level has reached. start launches two
 * independent routines that run the same pass, and each pass reads the profile afresh.
 */
#include "campaign/levels/nations_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/ui/graphics.h"
#include "engine/core/ui/ui_build.h"
#include "game/profile.h"

void NationsManager::start() {
    start_routine(UnlockAfter(0));
    start_routine(UnlockAfter(kSecondPassDelay));
}

eng::Routine NationsManager::UnlockAfter(float delay) {
    co_await eng::wait_seconds(delay);
    UnlockPass();
}

void NationsManager::UnlockPass() {
    playerlevel = profile::get(keys::PlayerLevel);
    for (std::size_t i = 0; i < kOpensAt.size(); ++i) {
        // Thresholds sit one place below their buttons: at level 8, entries 0 to 2 pass and
        // buttons 1 to 3 open.
        if (playerlevel < kOpensAt[i] || i + 1 >= nationBtns.size()) continue;
        eng::Button* button = nationBtns[i + 1].get();
        if (!button) continue;
        button->interactable = true;
        // The lock label goes fully transparent.
        if (eng::Text* label = eng::ui::label_of(button->game_object()))
            label->color = eng::Color::clear();
    }
}
