/*
 * Counts a screen's openings in the preferences and offers an ad once enough have passed. The
 * amount drawn in start() is both the one the label shows and the one ShowAd() asks for.
 */
#include "services/ads/ad_popup_manager.h"

#include "campaign/navigation/mainmenuplay.h"
#include "engine/base/localization.h"
#include "engine/base/random.h"
#include "engine/prefs/pref_store.h"
#include "game/texts.h"
#include "services/service_entry_points.h"

// With showAdEveryXOpens at 3 the stored count goes 1, 2, then 3 shows the pop-up and 0 is stored.
// The count restarts even when there is no panel to show.
void AdPopUpManager::start() {
    const int opens = eng::prefs().get_int(sceneKey, 0) + 1;
    eng::prefs().set_int(sceneKey, opens);
    // Drawn before ShowAdPopup(), which writes it into the label.
    diamondRewardAmount = eng::game_random().range(kRewardMin, kRewardMax + 1);
    if (opens >= showAdEveryXOpens) {
        ShowAdPopup();
        eng::prefs().set_int(sceneKey, 0);
    }
}

void AdPopUpManager::ShowAdPopup() {
    eng::GameObject* panel = adPopupPanel.get();
    if (!panel) return;
    if (eng::Text* label = adRewardAmountText.get()) {
        label->set_text(eng::Localization::instance().format(
            texts::kAds, texts::ads::kPopupText,
            {{std::string(texts::arg::kDiamonds), std::to_string(diamondRewardAmount)}}));
    }
    panel->set_active(true);
}

void AdPopUpManager::HideAdPopup() {
    if (eng::GameObject* panel = adPopupPanel.get()) panel->set_active(false);
}

void AdPopUpManager::ShowAd() {
    // The click is cosmetic: a missing sound object does not keep the player from the ad.
    play_click(mainmenuplay::buttonSound1);
    // Paid on the weapons screen only.
    entry_points::display_reward_video(false, diamondRewardAmount);
}

void PlayAd::Display_Video() {
    play_click(mainmenuplay::buttonSound1);
    // This button offers no drawn amount, so it asks with 0 diamonds.
    entry_points::display_reward_video(false, 0);
}
