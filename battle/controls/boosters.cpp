#include "battle/controls/boosters.h"

#include "game/campaign_values.h"
#include "game/profile.h"
#include "engine/core/ui/ui_rect.h"
#include "engine/prefs/pref_store.h"
#include "services/service_entry_points.h"

bool boosters::IsDoubleAmmoReady() {
    doubleAmmoState = profile::get(keys::DoubleAmmoState);
    return doubleAmmoState == doubleAmmoUsed;
}

void boosters::start() {
    double_ammo_btn_clicked = false;
    add_free_diamond_btn_clicked = false;
    activate_EMP_btn_clicked = false;
    is_EMP_activated = false;
    // A new doubling only once the last one was used in a battle (never on a fresh install).
    const bool ready = IsDoubleAmmoReady();
    if (eng::Button* button = doubleAmmoButton.get()) button->interactable = ready;
}

void boosters::DoubleAmmo() {
    // The click is cosmetic: a missing sound object does not keep the player from the ad.
    play_click(mainmenuplay::buttonSound1);
    double_ammo_btn_clicked = true;
    add_free_diamond_btn_clicked = false;
    entry_points::display_reward_video(false, 0);
    ShowAdUnavailableIfRaised();
}

void boosters::AddFreeDiamond() {
    play_click(mainmenuplay::buttonSound1);
    add_free_diamond_btn_clicked = true;
    double_ammo_btn_clicked = false;
    entry_points::display_reward_video(false, 0);
    ShowAdUnavailableIfRaised();
}

void boosters::ShowAdUnavailableIfRaised() {
    if (!IsAdunavailable) return;
    if (eng::GameObject* panel = adUnavailable.get()) panel->set_active(true);
    invoke("AdStatusPanelOff", kAdNoticeSeconds, [this] { AdStatusPanelOff(); });
}

void boosters::AdStatusPanelOff() {
    IsAdunavailable = false;
    if (eng::GameObject* panel = adUnavailable.get()) panel->set_active(false);
}

void boosters::ActivateEMP(bool pauseGame) {
    activate_EMP_btn_clicked = true;
    entry_points::display_reward_video(pauseGame, 0);

    // The bar empties and refills over the EMP's lifetime; a new press starts it over.
    cooldown_.kill();
    eng::Image* bar = _cooldownbutton.get();
    if (!bar) return;
    eng::UiRect* rect = bar->game_object().get_component<eng::UiRect>();
    if (!rect) return;
    rect->set_size({rect->size().x, 0});
    eng::Ref<eng::UiRect> target(rect);
    cooldown_ = eng::tween_value(
                    target, [target] { return target ? target->size().y : 0.0f; },
                    [target](float h) {
                        if (target) target->set_size({target->size().x, h});
                    },
                    kCooldownHeight, kEmpSeconds)
                    .ease(eng::Ease::Linear);
}
