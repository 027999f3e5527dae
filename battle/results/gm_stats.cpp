#include "battle/results/gm_stats.h"

#include <algorithm>
#include <climits>
#include <string>

#include "battle/director/gm.h"
#include "game/campaign_values.h"
#include "game/profile.h"
#include "game/texts.h"
#include "battle/wallet/gmaster.h"
#include "engine/base/format.h"
#include "engine/core/game_object.h"
#include "engine/core/ui/localized_text.h"
#include "engine/core/report.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "services/service_entry_points.h"

namespace {

constexpr int kLevelBonus = 1000;  // per player level

int saturate(std::int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

void add_to_counter(const keys::IntKey& key, int battle_count) {
    eng::PrefStore& p = eng::prefs();
    // A count stored wider than an int (a profile from elsewhere) would read as the default and
    // be overwritten by this battle alone: it is left whole instead.
    const std::int64_t stored = p.get_int64(key.text, key.def);
    if (stored < INT_MIN || stored > INT_MAX) return;
    p.set_int(key.text, saturate(stored + battle_count));
}

void show(const eng::Ref<eng::GameObject>& obj, bool on) {
    if (eng::GameObject* o = obj.get()) o->set_active(on);
}

}  // namespace

void GMstats::awake() { gPGSManager = GPGSManager::find(); }

void GMstats::start() {
    Gmaster::CashToDecimal();
    storedCash_ = Gmaster::cash.value();  // what "MyCash" reads as now
    isDoubleCashAvailable = true;

    cash = saturate(std::int64_t(GM::Cash) * 2);
    show(cash_double, true);

    // Lives only in memory until this frame's update stores it: nothing here may re-read
    // "MyCash" into the wallet before then. A stored level below 1 earns no bonus rather than
    // taking cash away.
    const int level = std::max(ExperienceBar::playerlevel, 0);
    Gmaster::cash = Gmaster::cash + eng::Money(cash) +
                    eng::Money(std::int64_t(level) * kLevelBonus);

    switch (GM::mission_end_state) {
        case 0: show(missionfail, true); break;
        case 1: show(missioncomplete, true); break;
        case 2: show(mission_over, true); break;
        default: break;  // an end state we don't know shows no panel
    }

    if (eng::Text* label = xp.get()) {
        eng::LocalizedText::bind(*label, texts::kMissionStats, texts::mission_stats::kExperience,
                                 {{std::string(texts::arg::kXp), eng::format_n0(GM::Experience)}});
    }
    show(xp_double, true);

    add_to_counter(keys::TotalMissileHits, GM::missilehit);
    add_to_counter(keys::BombsIntercepted, GM::Bombhit);
    add_to_counter(keys::JetHits, GM::jethit);
    add_to_counter(keys::NukesIntercepted, GM::nukehit);

    // A scene entered without the main menu has no manager: the payment stands, no save.
    if (GPGSManager* manager = gPGSManager.get()) manager->SaveData();
}

void GMstats::update() {
    // Keeps "MyCash" equal to the wallet, also after a payment made here that wasn't stored.
    // Only a changed amount is written: a stored text that reads as another amount ("1500.5"
    // reads 1500, "abc" reads 0) stays as it is until the wallet really changes.
    const std::int64_t now = Gmaster::cash.value();
    if (now != storedCash_) {
        Gmaster::StoreCash();
        storedCash_ = now;
    }

    if (eng::Button* button = doubleCash.get()) button->interactable = isDoubleCashAvailable;
    show(noInternet, false);
}

// What the profile holds, the store being the authority for both wallet values.
void GMstats::WriteReport(eng::Report& report) {
    const eng::PrefStore& p = eng::prefs();
    report.set(keys::MyCash.text, profile::get(keys::MyCash).value());
    report.set(keys::Diamond.text, profile::get(keys::Diamond));
    // Counters at full width: the report shows what is stored, even a value an int cannot hold.
    for (const keys::IntKey* key : {&keys::TotalMissileHits, &keys::BombsIntercepted,
                                    &keys::JetHits, &keys::NukesIntercepted})
        report.set(key->text, p.get_int64(key->text, key->def));
}
