/*
 * Draws the weapon panel from the catalogue and the stored profile, and carries out the two
 * actions on the selected weapon. update() refreshes the wallet labels, runs WeaponCheck() for
 * name, bars and cost, then settles the equip label and button. The actions write to the wallet
 * and the profile and touch no label: the panel shows their result at its next update(), because
 * it reads the profile again each time.
 */
#include "campaign/weapons_screen/upgrades.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "battle/wallet/gmaster.h"
#include "campaign/navigation/mainmenuplay.h"
#include "campaign/weapon_catalogue.h"
#include "engine/base/format.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/ui/controls.h"
#include "engine/core/ui/graphics.h"
#include "game/profile.h"
#include "game/profile_keys.h"

namespace cat = weapon_catalogue;

namespace {

// The keys of one weapon, built once so the frame step builds no key texts.
struct WeaponKeys {
    keys::Built<keys::Form::Text> bought;  // read as text: "Yes", "No" or anything else
    keys::Built<keys::Form::Int> level, cost;
    std::array<keys::Built<keys::Form::Float>, cat::kStatCount> stats;
};

// The table is built on the first call and then stays, so the returned reference remains valid.
// Rows are placed by e.index, not by their order in entries(), so indices must be unique and lie
// in 0..kWeaponCount-1.
const WeaponKeys& keys_of(const WeaponEntry& w) {
    static const std::array<WeaponKeys, ids::kWeaponCount> table = [] {
        std::array<WeaponKeys, ids::kWeaponCount> t;
        for (const WeaponEntry& e : cat::entries()) {
            WeaponKeys& k = t[std::size_t(e.index)];
            k.bought = {keys::weapon_bought(e.id).text, profile::kNo};
            k.level = keys::weapon_upgrade_level(e.id);
            k.cost = keys::weapon_upgrade_cost(e.id);
            for (int s = 0; s < cat::kStatCount; ++s)
                k.stats[std::size_t(s)] = keys::weapon_stat(e.id, s);
        }
        return t;
    }();
    return table[std::size_t(w.index)];
}

constexpr std::string_view kBuyPrefix = "Buy \n";
constexpr std::string_view kMaxedOut = "Maxed Out";

// None of these equals the initial shown_cost_mode_ of -1, so the first show_cost() with a label
// writes its text.
enum CostMode { kBuyMode = 0, kCostMode = 1, kMaxedMode = 2 };

void show(const eng::Ref<eng::GameObject>& obj, bool on) {
    if (eng::GameObject* o = obj.get()) o->set_active(on);
}

}  // namespace

// ------------------------------------------------------------------ lifecycle

void Upgrades::awake() { WeaponCheck(); }

// The bar speed is taken from one frame and then kept: 1/60 s gives 2/60, about 0.033 of the gap
// per frame. During awake() it is still at its initial 0, so that WeaponCheck() fills the texts
// but moves no bar.
void Upgrades::start() {
    lerpSpeed = 2 * eng::Time::delta_time();
    // The speed of "DavidSling" stays as stored: a value on an earlier scale can't be told from
    // one on the current scale, so nothing is rewritten here.
    Gmaster::CashToDecimal();
    Gmaster::diamond = profile::read_diamonds();
}

void Upgrades::on_enable() {
    localized_string_Equip.subscribe([this](const std::string& t) { UpdateEquipString(t); });
}

void Upgrades::on_disable() { localized_string_Equip.unsubscribe(); }

void Upgrades::update() {
    eng::Text* cash_label = Gcashtext.get();
    // Comparing the label as well as the amount redraws a label that is new or has come back, even
    // at an unchanged balance. This relies on shown_cash_label_ being updated below also when the
    // label is absent.
    if (cash_label && (shown_cash_label_ != cash_label || Gmaster::cash.value() != shown_cash_)) {
        cash_label->set_text(eng::format_n0(Gmaster::cash.value()));
        shown_cash_ = Gmaster::cash.value();
    }
    shown_cash_label_ = cash_label;
    // The stored count: an ad reward paid on this screen shows at once.
    const int diamonds = profile::read_diamonds();
    eng::Text* diamond_label = diamondText.get();
    if (diamond_label && (shown_diamond_label_ != diamond_label || diamonds != shown_diamond_)) {
        diamond_label->set_text(eng::format_n0(diamonds));
        shown_diamond_ = diamonds;
    }
    shown_diamond_label_ = diamond_label;

    WeaponCheck();

    // The equip button: the first rule that matches.
    const WeaponEntry* w = cat::find(weapon);
    const std::string equipped = profile::get(keys::EquippedWeapon);
    bool equipable = true;
    std::string_view entry = sceneWeapons_Equip;
    // This stands ahead of the price rule, so the starter weapon, once equipped, reads as equipped
    // whatever its bought flag holds.
    if (weapon == ids::kStarterWeapon && equipped == ids::kStarterWeapon) {
        entry = sceneWeapons_Equiped;
        equipable = false;
    } else if (w && w->has_price && bought_state(*w) == Bought::No) {
        equipable = false;
    } else if (equipped == weapon) {
        entry = sceneWeapons_Equiped;
        equipable = false;
    }
    ChangeEquipText(entry);
    if (eng::Button* b = equip_Weapon_Btn.get()) b->interactable = equipable;
}

// ------------------------------------------------------------------ the panel

Upgrades::Bought Upgrades::bought_state(const WeaponEntry& w) {
    if (!w.has_price) return Bought::Always;
    const std::string flag = profile::get(keys::TextKey(keys_of(w).bought));
    if (flag == profile::kNo) return Bought::No;
    if (flag == profile::kYes) return Bought::Yes;
    return Bought::Other;
}

void Upgrades::WeaponCheck() {
    const WeaponEntry* w = cat::find(weapon);
    if (!w) return;
    const WeaponKeys& k = keys_of(*w);

    if (eng::Text* t = weapon_Name_Text.get()) t->set_text(w->display_name);
    if (eng::Text* t = weapon_info_Text.get()) {
        // A negative index becomes a huge one here, so one comparison covers both ends. Without a
        // description the text is blanked and does not keep the previous weapon's.
        const std::size_t i = std::size_t(w->index);
        t->set_text(i < weapon_info.size() ? std::string_view(weapon_info[i]) : std::string_view());
    }

    // The three arrays run parallel to w->stats: position s holds the widgets of statistic s. A
    // kStatCount above 3 would index past their ends.
    const std::array<eng::Text*, 3> labels = {info1_Text.get(), info2_Text.get(),
                                              info3_Text.get()};
    const std::array<eng::Image*, 3> bars = {info1_Bar.get(), info2_Bar.get(), info3_Bar.get()};
    const std::array<eng::Text*, 3> values = {info1_Bar_Text.get(), info2_Bar_Text.get(),
                                              info3_Bar_Text.get()};
    for (std::size_t s = 0; s < std::size_t(cat::kStatCount); ++s) {
        const WeaponStat& stat = w->stats[s];
        if (labels[s]) labels[s]->set_text(stat.label);
        BarFiller(bars[s], profile::get(k.stats[s]), stat.bar_max, values[s], stat.unit);
    }

    // The icon of the weapon's currency beside the cost; none once it is maxed out.
    const bool diamonds = w->currency == WeaponCurrency::Diamonds;
    // Until the weapon is bought its price takes the place of the upgrade cost; the return keeps
    // the code below from overwriting it in the same call.
    if (w->has_price && bought_state(*w) == Bought::No) {
        show(diamond_weapon_cost_image, diamonds);
        show(cash_weapon_cost_image, !diamonds);
        show_cost(*w, kBuyMode, w->price);
        return;
    }
    const bool maxed = profile::get(k.level) == cat::kMaxUpgrades;
    show(diamond_weapon_cost_image, diamonds && !maxed);
    show(cash_weapon_cost_image, !diamonds && !maxed);
    if (maxed)
        show_cost(*w, kMaxedMode, 0);
    else
        show_cost(*w, kCostMode, profile::get(k.cost));
}

void Upgrades::show_cost(const WeaponEntry& w, int mode, long long amount) {
    eng::Text* t = upgrade_Cost_Text.get();
    if (!t) return;
    // The mode is compared too because the same number reads differently in each: 500 is "Buy
    // \n500" as a price but "500" as an upgrade cost.
    if (t == shown_cost_label_ && w.index == shown_cost_index_ && mode == shown_cost_mode_ &&
        amount == shown_cost_)
        return;
    if (mode == kBuyMode)
        t->set_text(std::string(kBuyPrefix) + eng::format_n0(amount));
    else if (mode == kMaxedMode)
        t->set_text(kMaxedOut);
    else
        t->set_text(eng::format_n0(amount));
    shown_cost_label_ = t;
    shown_cost_index_ = w.index;
    shown_cost_mode_ = mode;
    shown_cost_ = amount;
}

void Upgrades::BarValueText(float currentRating, float maxRating, std::string_view unit,
                            std::string& out) {
    // std::clamp needs an upper bound that is not below the lower one, so a negative maxRating
    // counts as 0.
    const float clamped = std::clamp(currentRating, 0.0f, std::max(maxRating, 0.0f));
    // Rounds in tenths: 2.25 becomes 22.5, the half goes to the even 22, and the text reads 2.2.
    const float shown = float(eng::round_half_even(clamped * 10.0f)) * 0.1f;
    // Seven significant digits: a float's own noise ("1.8000001") stays out of the text.
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::isfinite(shown) ? shown : 0.0f,
                                   std::chars_format::general, 7);
    out.assign(buf, res.ptr);
    out += ' ';
    out += unit;
}

void Upgrades::BarFiller(eng::Image* bar, float currentRating, float maxRating,
                         eng::Text* bar_Text, std::string_view bar_Text_Unit) {
    if (bar) {
        const float target = currentRating / maxRating;
        // A stored value that is no number leaves the bar where it is.
        if (std::isfinite(target)) {
            // Closes a share of the remaining gap: from 0.2 toward 0.6 at speed 0.05 gives 0.2 +
            // 0.4 * 0.05 = 0.22. Capping the share at 1 prevents overshoot after a long first
            // frame; the outer clamp stops a value above its maximum at a full bar.
            const float fill = bar->fill_amount +
                               (target - bar->fill_amount) * std::clamp(lerpSpeed, 0.0f, 1.0f);
            bar->fill_amount = std::clamp(fill, 0.0f, 1.0f);
        }
    }
    if (bar_Text) {
        BarValueText(currentRating, maxRating, bar_Text_Unit, bar_text_);
        bar_Text->set_text(bar_text_);
    }
}

// ------------------------------------------------------------------ the two actions

bool Upgrades::pay(const WeaponEntry& w, int amount) {
    // The test uses the balance held in Gmaster, so the caller must load the stored one first. An
    // exact balance is enough: 50 diamonds pay an amount of 50 and leave 0.
    if (w.currency == WeaponCurrency::Diamonds) {
        if (Gmaster::diamond < amount) return false;
        Gmaster::diamond -= amount;
        profile::write_diamonds(Gmaster::diamond);
        return true;
    }
    if (Gmaster::cash < eng::Money(amount)) return false;
    Gmaster::cash = Gmaster::cash - eng::Money(amount);
    Gmaster::StoreCash();
    return true;
}

void Upgrades::BuyOrUpgradeWeapon() {
    if (!play_click(mainmenuplay::buttonSound1)) return;
    const WeaponEntry* w = cat::find(weapon);
    if (!w) return;
    const WeaponKeys& k = keys_of(*w);
    // The wallet as stored now, not as it stood when the screen opened.
    Gmaster::CashToDecimal();
    Gmaster::diamond = profile::read_diamonds();

    switch (bought_state(*w)) {
        case Bought::No:
            // A purchase; the upgrade keys keep their defaults.
            if (pay(*w, w->price)) profile::set(keys::weapon_bought(w->id), true);
            // Returning here, paid or not, means one click never both buys and upgrades.
            return;
        case Bought::Other:
            return;
        case Bought::Yes:
        case Bought::Always:
            break;
    }

    upgrade_Cost = profile::get(k.cost);
    upgrade_Level = profile::get(k.level);
    // With a maximum of 3, levels 0 to 2 may still rise. The test comes before pay(), so a maxed
    // weapon is not charged.
    if (upgrade_Level > cat::kMaxUpgrades - 1) return;
    // Charges the cost as it stood before the step: at cost 100 and step 50 the player pays 100,
    // and 150 is stored for the next level.
    if (!pay(*w, upgrade_Cost)) return;
    upgrade_Cost += w->upgrade_cost_step;
    upgrade_Level += 1;
    profile::set(k.cost, upgrade_Cost);
    profile::set(k.level, upgrade_Level);
    // Each step is added to the stored value, so upgrades accumulate in the profile; WeaponCheck()
    // then glides the bars to the new values.
    for (std::size_t s = 0; s < std::size_t(cat::kStatCount); ++s)
        profile::set(k.stats[s], profile::get(k.stats[s]) + w->stats[s].step);
}

void Upgrades::EquipWeapon() {
    if (!play_click(mainmenuplay::buttonSound1)) return;
    if (ids::is_weapon(weapon)) profile::set(keys::EquippedWeapon, weapon);
}

// ------------------------------------------------------------------ the equip label

void Upgrades::ChangeEquipText(std::string_view entry) { localized_string_Equip.set_entry(entry); }

// The other half of ChangeEquipText(): that one names the entry, and its text arrives here through
// the subscription made in on_enable().
void Upgrades::UpdateEquipString(const std::string& translatedValue) {
    if (eng::Text* label = Equip_text_component.get()) label->set_text(translatedValue);
}
