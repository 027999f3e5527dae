/*
 * Runs one level-up reward from the amount left in rewardAmount: shows the panel, starts the
 * chest's effects, pays the profile and starts the hiding timer. The effects run on by themselves
 * after WinXPReward returns. Both the timer and a tap seen in update end in the same act,
 * deactivating the panel.
 */
#include "campaign/experience/xp_level_up_reward_manager.h"

#include "campaign/experience/reward_chest.h"
#include "engine/base/format.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/ui/graphics.h"
#include "engine/core/ui/localized_text.h"
#include "engine/core/ui/ui_rect.h"
#include "game/profile.h"
#include "game/texts.h"

void XPLevelUpRewardManager::take_chest_rect() {
    // Runs from both start and WinXPReward, whichever comes first; a rect already wired or found
    // is kept.
    if (reward_chest_rect) return;
    if (eng::Image* chest = reward_chest.get())
        reward_chest_rect = chest->game_object().get_component<eng::UiRect>();
}

void XPLevelUpRewardManager::start() { take_chest_rect(); }

void XPLevelUpRewardManager::WinXPReward() {
    // An experience bar that starts before this panel rewards before the panel's own start.
    take_chest_rect();
    // Read once, so the number shown and the number paid are the same.
    const int amount = rewardAmount;

    reward_chest::show_panel(chest_and_particles, reward_text);
    if (eng::Text* text = reward_text.get()) {
        eng::LocalizedText::bind(*text, texts::kExperienceBar, texts::experience_bar::kLevelUp,
                                 {{std::string(texts::arg::kDiamonds), eng::plain_int(amount)}});
    }
    reward_chest::spin(reward_particle1);
    reward_chest::play_sound(reward_chest);
    reward_chest::wobble_then_open(kWobbleDegrees, {reward_chest_rect, reward_particle2,
                                                    reward_chest, reward_chest_open, reward_text});

    profile::add_diamonds(amount);
    start_routine(DisablePanel());
}

void XPLevelUpRewardManager::HideRewardPanel() {
    if (eng::GameObject* panel = chest_and_particles.get()) panel->set_active(false);
}

eng::Routine XPLevelUpRewardManager::DisablePanel() {
    // With the default 8 s and a 3 s wobble, the opened chest stays in view for about 5 s.
    co_await eng::wait_seconds(disableTimer);
    HideRewardPanel();
}

void XPLevelUpRewardManager::update() {
    eng::GameObject* panel = chest_and_particles.get();
    // The active test limits this to a panel that is showing; other taps pass without effect.
    if (panel && panel->active_self() && eng::Input::get_pointer_down()) panel->set_active(false);
}
