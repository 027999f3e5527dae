#include "battle/results/gm_stats.h"

#include <climits>
#include <string>

#include "battle/director/gm.h"
#include "game/campaign_values.h"
#include "game/profile.h"
#include "battle/wallet/gmaster.h"
#include "engine/base/format.h"
#include "engine/core/game_object.h"
#include "engine/core/report.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "services/service_entry_points.h"

namespace {

constexpr std::string_view kMissileHitsKey = "totalmissilehits";
constexpr std::string_view kBombsKey = "bombsintercepted";
constexpr std::string_view kJetHitsKey = "jethits";
constexpr std::string_view kNukesKey = "nukes_intercepted";
constexpr int kLevelBonus = 1000;  // per player level

int saturate(std::int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

void add_to_counter(std::string_view key, int battle_count) {
    eng::PrefStore& p = eng::prefs();
    p.set_int(key, saturate(std::int64_t(p.get_int(key, 0)) + battle_count));
}

void show(const eng::Ref<eng::GameObject>& obj, bool on) {
    if (eng::GameObject* o = obj.get()) o->set_active(on);
}

}  // namespace

void GMstats::awake() { gPGSManager = GPGSManager::find(); }

void GMstats::start() {
    Gmaster::CashToDecimal();
    isDoubleCashAvailable = true;

    cash = saturate(std::int64_t(GM::Cash) * 2);
    show(cash_double, true);

    // Lives only in memory until this frame's update stores it: nothing here may re-read
    // "MyCash" into the wallet before then.
    Gmaster::cash = Gmaster::cash + eng::Money(cash) +
                    eng::Money(std::int64_t(ExperienceBar::playerlevel) * kLevelBonus);

    switch (GM::mission_end_state) {
        case 0: show(missionfail, true); break;
        case 1: show(missioncomplete, true); break;
        case 2: show(mission_over, true); break;
        default: break;  // an end state we don't know shows no panel
    }

    if (eng::Text* label = xp.get()) label->set_text("XP: " + eng::format_n0(GM::Experience));
    show(xp_double, true);

    add_to_counter(kMissileHitsKey, GM::missilehit);
    add_to_counter(kBombsKey, GM::Bombhit);
    add_to_counter(kJetHitsKey, GM::jethit);
    add_to_counter(kNukesKey, GM::nukehit);

    // A scene entered without the main menu has no manager: the payment stands, no save.
    if (GPGSManager* manager = gPGSManager.get()) manager->SaveData();
}

void GMstats::update() {
    // Keeps "MyCash" equal to the wallet, also after a payment made here that wasn't stored.
    // The text is rebuilt only when the amount changes; storing the same text is free.
    std::int64_t now = Gmaster::cash.value();
    if (!storedOnce_ || now != storedCash_) {
        storedCashText_ = Gmaster::cash.to_text();
        storedCash_ = now;
        storedOnce_ = true;
    }
    eng::prefs().set_string(profile::kCashKey, storedCashText_);

    if (eng::Button* button = doubleCash.get()) button->interactable = isDoubleCashAvailable;
    show(noInternet, false);
}

// What the profile holds, the store being the authority for both wallet values.
void GMstats::WriteReport(eng::Report& report) {
    eng::PrefStore& p = eng::prefs();
    report.set(profile::kCashKey, profile::read_cash().value());
    report.set(profile::kDiamondKey, p.get_int(profile::kDiamondKey, 0));
    report.set(kMissileHitsKey, p.get_int(kMissileHitsKey, 0));
    report.set(kBombsKey, p.get_int(kBombsKey, 0));
    report.set(kJetHitsKey, p.get_int(kJetHitsKey, 0));
    report.set(kNukesKey, p.get_int(kNukesKey, 0));
}
