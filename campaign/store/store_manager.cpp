/*
 * Keeps the store's labels in step with the shared cash and diamond counters, and carries out the
 * exchange and the ad request. Payments reload both counters from storage, change them and store
 * them again; update then notices the new values and redraws the labels.
 */
#include "campaign/store/store_manager.h"

#include "battle/wallet/gmaster.h"
#include "campaign/navigation/mainmenuplay.h"
#include "engine/base/format.h"
#include "engine/core/game_object.h"
#include "engine/core/ui/graphics.h"
#include "game/profile.h"
#include "services/service_entry_points.h"

void StoreManager::ReadStoredWallet() {
    Gmaster::CashToDecimal();
    diamond = profile::read_diamonds();
}

void StoreManager::start() { ReadStoredWallet(); }

void StoreManager::update() {
    eng::Text* cash_label = Gcashtext.get();
    // The remembered label starts out null, so the first frame draws even a balance of 0, which
    // equals the initial shown_cash_.
    if (cash_label && (shown_cash_label_ != cash_label || Gmaster::cash.value() != shown_cash_)) {
        cash_label->set_text(eng::format_n0(Gmaster::cash.value()));
        shown_cash_ = Gmaster::cash.value();
    }
    shown_cash_label_ = cash_label;
    eng::Text* diamond_label = diamondText.get();
    if (diamond_label && (shown_diamond_label_ != diamond_label || diamond != shown_diamond_)) {
        diamond_label->set_text(eng::format_n0(diamond));
        shown_diamond_ = diamond;
    }
    shown_diamond_label_ = diamond_label;
}

void StoreManager::on_enable() {
    // Subscribing calls the listener at once, so the label is filled here. The callback holds this
    // object's address, and on_disable ends it.
    localized_string_AD.subscribe([this](const std::string& t) { UpdateADString(t); });
}

void StoreManager::on_disable() { localized_string_AD.unsubscribe(); }

void StoreManager::ConvertDiamondToCash() {
    if (!play_click(mainmenuplay::buttonSound1)) return;
    ReadStoredWallet();
    // Each click makes one exchange: 250 diamonds become 150 and the cash grows by 550,000; 99
    // diamonds change nothing.
    if (diamond < kExchangeDiamonds) return;
    Gmaster::cash = Gmaster::cash + eng::Money(kExchangeCash);
    Gmaster::StoreCash();
    diamond -= kExchangeDiamonds;
    profile::write_diamonds(diamond);
}

void StoreManager::WatchVideo() {
    if (!play_click(mainmenuplay::buttonSound1)) return;
    // The ad manager pays the store's reward into the counter; without a manager nothing happens.
    entry_points::display_reward_video(false, 0);
}

void StoreManager::AdStatusPanelOff() {
    if (eng::GameObject* panel = adUnavailable.get()) panel->set_active(false);
    IsAdunavailable = false;
}

void StoreManager::ChangeADText(std::string_view entry) { localized_string_AD.set_entry(entry); }

void StoreManager::UpdateADString(const std::string& translatedValue) {
    if (eng::Text* label = AD_text_component.get()) label->set_text(translatedValue);
}
