#include "battle/wallet/gmaster.h"

#include "game/profile.h"
#include "engine/core/ui/graphics.h"
#include "engine/prefs/pref_store.h"
#include "services/platform/remote_config.h"

Gmaster::Gmaster(const Gmaster& other)
    : eng::Component(other), Gcashtext(other.Gcashtext), diamondText(other.diamondText) {}

void Gmaster::CashToDecimal() {
    cashAsString = eng::prefs().get_string(keys::MyCash.text, keys::MyCash.def);
    cash = eng::Money::parse(cashAsString);
}

void Gmaster::StoreCash() { profile::write_cash(cash); }

void Gmaster::checkForUpdate(const platform::FetchResult& response) {
    // The cache and the defaults say nothing new: only the server switches the theme.
    if (response.origin != platform::ConfigOrigin::Remote) return;
    isWinter = response.config.get_bool(keys::remote::IsWinter, false);
}

void Gmaster::awake() {
    // The handler holds a handle, not this: a wallet destroyed before the answer is skipped.
    eng::Ref<Gmaster> self(this);
    auto& rc = platform::remote_config();
    subscription_ = rc.subscribe_fetch_completed([self](const platform::FetchResult& r) {
        if (Gmaster* g = self.get()) g->checkForUpdate(r);
    });
    rc.fetch(eng::Json::object(), eng::Json::object());
}

void Gmaster::start() {
    if (profile::get(keys::IsCashStorageMoved)) return;
    // Earlier installs kept cash as an int under the same key: only that form is moved. A text
    // there is already the new form (a battle paid before any wallet screen ran) and stays as it
    // is, readable or not; an empty key is a fresh install and gets "0".
    const eng::PrefStore& p = eng::prefs();
    const auto stored = p.type_of(keys::MyCash.text);
    if (stored == eng::PrefStore::Type::Int) {
        cash = cash + eng::Money(p.get_int64(keys::MyCash.text, 0));
        StoreCash();
    } else if (!stored) {
        StoreCash();
    }
    profile::set(keys::IsCashStorageMoved, true);
}

void Gmaster::update() {
    CashToDecimal();
    diamond = profile::read_diamonds();
    eng::Text* cash_label = Gcashtext.get();
    if (cash_label && (shown_cash_label_ != cash_label || cash.value() != shown_cash_)) {
        cash_label->set_text(eng::format_n0(cash.value()));
        shown_cash_ = cash.value();
    }
    shown_cash_label_ = cash_label;
    eng::Text* diamond_label = diamondText.get();
    if (diamond_label && (shown_diamond_label_ != diamond_label || diamond != shown_diamond_)) {
        diamond_label->set_text(eng::format_n0(diamond));
        shown_diamond_ = diamond;
    }
    shown_diamond_label_ = diamond_label;
}

void Gmaster::on_destroy() {
    if (subscription_ != 0) platform::remote_config().unsubscribe(subscription_);
    subscription_ = 0;
}
