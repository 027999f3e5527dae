/*
 * Fetches the promotion from the remote configuration, checks the code the player enters against
 * it and pays the reward. awake() subscribes before it asks for the fetch, and the answer fills
 * the promotion fields that SubmitPromoCode later reads. Whether the code has been used is kept in
 * the profile next to the code last seen, so it holds across sessions. Successes and refusals
 * share one result panel, which a routine hides again.
 */
#include "campaign/online/free_offers.h"

#include <algorithm>
#include <climits>

#include "battle/wallet/gmaster.h"
#include "campaign/navigation/mainmenuplay.h"
#include "engine/base/format.h"
#include "engine/core/audio_source.h"
#include "engine/core/ui/controls.h"
#include "engine/core/ui/localized_text.h"
#include "game/profile.h"
#include "game/profile_keys.h"
#include "game/texts.h"
#include "services/platform/remote_config.h"

// Copies everything except subscription_, which stays 0. With a copied id, destroying the clone
// would cancel the original's subscription.
FreeOffers::FreeOffers(const FreeOffers& other)
    : eng::Component(other),
      freeOffersPanel(other.freeOffersPanel),
      promo_code_input_field_text(other.promo_code_input_field_text),
      promo_reward_panel(other.promo_reward_panel),
      promo_reward_text(other.promo_reward_text),
      playerHasRedeemedPromoCode(other.playerHasRedeemedPromoCode),
      promo_code(other.promo_code),
      isDiamondPromo(other.isDiamondPromo),
      promo_reward_amount(other.promo_reward_amount) {}

void FreeOffers::awake() {
    // The handler holds a handle, not this: a panel destroyed before the answer is skipped.
    eng::Ref<FreeOffers> self(this);
    auto& rc = platform::remote_config();
    subscription_ = rc.subscribe_fetch_completed([self](const platform::FetchResult& r) {
        if (FreeOffers* f = self.get()) f->GetCurrentPromoInfo(r);
    });
    rc.fetch(eng::Json::object(), eng::Json::object());
}

void FreeOffers::on_destroy() {
    // 0 stands for no subscription, so an object that never subscribed has nothing to cancel.
    if (subscription_ != 0) platform::remote_config().unsubscribe(subscription_);
    subscription_ = 0;
}

void FreeOffers::GetCurrentPromoInfo(const platform::FetchResult& response) {
    // Cached or default values are ignored here, which leaves promo_code unset until the server
    // itself has answered.
    if (response.origin != platform::ConfigOrigin::Remote) return;
    const auto& config = response.config;
    promo_code = config.get_string(keys::remote::PromoCode, "");
    isDiamondPromo = config.get_bool(keys::remote::IsDiamondPromo, false);
    const std::int64_t amount = config.get_int(keys::remote::PromoRewardAmount, 0);
    // Clamped before narrowing, so a configured amount beyond the int range becomes the nearest
    // limit and does not wrap.
    promo_reward_amount = int(std::clamp<std::int64_t>(amount, INT_MIN, INT_MAX));
    // A new code can be redeemed once more.
    if (*promo_code != profile::get(keys::OldPromoCode)) {
        // The code and the cleared flag are stored together. If "A" was redeemed and the server
        // now names "B", "B" becomes the old code and can pay; fetching "B" again finds them equal
        // and leaves the flag alone.
        profile::set(keys::OldPromoCode, *promo_code);
        playerHasRedeemedPromoCode = false;
        profile::set(keys::PlayerHasRedeemedPromoCode, false);
    }
}

void FreeOffers::OpenPanel() {
    // The result is ignored, unlike in the navigation buttons: the panel opens even when no click
    // can be played.
    play_click(mainmenuplay::buttonSound1);
    if (eng::GameObject* panel = freeOffersPanel.get()) panel->set_active(!panel->active_self());
}

void FreeOffers::SubmitPromoCode() {
    play_click(mainmenuplay::buttonSound1);
    // Read again from the profile, so the decision below rests on the stored flag and not on this
    // object's copy.
    playerHasRedeemedPromoCode = profile::get(keys::PlayerHasRedeemedPromoCode);

    namespace fo = texts::free_offers;
    // An empty code is no code either: an empty entry must not redeem it.
    if (!promo_code || *promo_code == kNoCode || promo_code->empty()) {
        ShowMessage(fo::kCheckInternet);
        return;
    }
    // A missing field counts as an empty entry. The code is known to be non-empty here, so that
    // entry ends as an invalid code.
    const eng::InputField* field = promo_code_input_field_text.get();
    const std::string entered = field ? field->text() : std::string();
    if (entered == *promo_code && !playerHasRedeemedPromoCode) {
        if (eng::GameObject* panel = promo_reward_panel.get()) {
            panel->set_active(true);
            if (auto* sound = panel->get_component<eng::AudioSource>()) sound->play();
        }
        // This text is the configured amount for both kinds of reward; only the diamond payment is
        // doubled.
        const std::string amount = eng::format_n0(std::int64_t(promo_reward_amount));
        if (isDiamondPromo) {
            if (eng::Text* label = promo_reward_text.get())
                eng::LocalizedText::bind(*label, texts::kFreeOffers, fo::kDiamondReward,
                                         {{std::string(texts::arg::kAmount), amount}});
            // Twice the amount shown.
            const std::int64_t paid = 2 * std::int64_t(promo_reward_amount);
            // An amount of 50 shows 50 and pays 100. The doubling is done in 64 bits and clamped,
            // since twice a large int would overflow.
            profile::add_diamonds(int(std::clamp<std::int64_t>(paid, INT_MIN, INT_MAX)));
        } else {
            if (eng::Text* label = promo_reward_text.get())
                eng::LocalizedText::bind(*label, texts::kFreeOffers, fo::kCashReward,
                                         {{std::string(texts::arg::kAmount), amount}});
            // From the wallet as stored, so a payment made elsewhere is not undone.
            Gmaster::CashToDecimal();
            // Must sit between the reload and the store: CashToDecimal brings in the stored
            // balance, and StoreCash writes the sum back.
            Gmaster::cash = Gmaster::cash + eng::Money(promo_reward_amount);
            Gmaster::StoreCash();
        }
        start_routine(DisablePromoReward());
        playerHasRedeemedPromoCode = true;
        // Saved right after the payment, so the next submission of the same code reads true and
        // gets the already-redeemed message.
        profile::set(keys::PlayerHasRedeemedPromoCode, true);
        return;
    }
    // Reached with a matching code only when it was already redeemed; any other entry, including
    // one that differs in letter case, is invalid.
    ShowMessage(entered == *promo_code ? fo::kAlreadyRedeemed : fo::kInvalidCode);
}

void FreeOffers::ShowMessage(std::string_view entry) {
    if (eng::GameObject* panel = promo_reward_panel.get()) panel->set_active(true);
    if (eng::Text* label = promo_reward_text.get())
        eng::LocalizedText::bind(*label, texts::kFreeOffers, entry);
    start_routine(DisablePromoReward());
}

eng::Routine FreeOffers::DisablePromoReward() {
    co_await eng::wait_seconds(kMessageSeconds);
    if (eng::GameObject* panel = promo_reward_panel.get()) panel->set_active(false);
}
