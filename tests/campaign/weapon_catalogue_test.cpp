// The weapons' fixed table and its stored keys: rows, key spelling, currencies, lookups and the
// defaults an empty profile reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "game/ids.h"
#include "campaign/weapon_catalogue.h"
#include "engine/prefs/pref_store.h"
#include "tests/fixtures/headless.h"

namespace cat = weapon_catalogue;

namespace {

// Checks the weapon catalogue in two parts: the constant table with its lookups, keys and upgrade
// sums, and the readers that take stored values and fall back on that table when the profile holds
// none. The expected rows are spelled out in full here, so a changed key, price or step in the
// catalogue fails instead of being compared with itself. Stored keys are built from a weapon's id
// and a suffix, which makes the exact spelling of both part of the saved data. Tests of the table
// alone are plain, while those that touch the profile run on a headless fixture.
struct StatRow {
    std::string_view key;
    std::string_view label;
    std::string_view unit;
    float def, bar_max, step;
};

// What one catalogue entry must hold. s1, s2 and reload stand for stats[0], stats[1] and stats[2],
// and a price of 0 also means that has_price must be false.
struct Row {
    std::string_view id;
    int index;
    std::string_view name;
    int price;  // 0: always owned
    WeaponCurrency currency;
    StatRow s1, s2, reload;
    int cost_first, cost_step;
};

constexpr auto kCash = WeaponCurrency::Cash;
constexpr auto kDiamonds = WeaponCurrency::Diamonds;

// One row of each family plus the rows the table singles out.
const Row kRows[] = {
    {"Flak88Gun", 0, "Flak 88 Gun", 0, kCash,
     {"Flak88Gun_shell_Velocity", "Shell velocity", "m/s", 70, 130, 20},
     {"Flak88Gun_aim_Time", "Aim time", "sec", 0.5f, 0.5f, -0.1f},
     {"Flak88Gun_reload_Time", "Reload time", "sec", 1, 1, -0.2f}, 50000, 60000},
    {"M19", 1, "M19", 120000, kCash,
     {"M19_precision", "Precision error", "m", 4.5f, 4.5f, -1},
     {"M19_maxAmmo", "Max ammo", "rounds", 50, 110, 20},
     {"M19_reload_Time", "Reload time", "sec", 1.4f, 1.4f, -0.4f}, 90000, 60000},
    {"Nike_Hercules", 3, "Nike_Hercules", 240000, kCash,
     {"Nike_Hercules_max_missiles", "Max missiles", "pieces", 25, 70, 15},
     {"Nike_Hercules_missile_speed", "Missile speed", "Km/h", 700, 1000, 100},
     {"Nike_Hercules_reload_Time", "Reload time", "sec", 1.5f, 1.5f, -0.2f}, 210000, 60000},
    {"Avenger", 4, "Avenger", 300000, kCash,
     {"Avenger_max_missiles", "Max missiles", "pieces", 16, 40, 8},
     {"Avenger_max_bullets", "Max bullets", "rounds", 100, 220, 40},
     {"Avenger_reload_Time", "Reload time", "sec", 1.8f, 1.8f, -0.3f}, 270000, 60000},
    {"Gepard", 17, "Flakpanzer Gepard", 5000, kDiamonds,
     {"Gepard_precision", "Dispersion", "m", 3.5f, 3.5f, -1},
     {"Gepard_maxAmmo", "Max ammo", "rounds", 120, 300, 60},
     {"Gepard_reload_Time", "Reload time", "sec", 2.5f, 2.5f, -0.3f}, 2700, 300},
    {"DavidSling", 19, "DavidSling", 10000, kDiamonds,
     {"DavidSling_max_missiles", "Max missiles", "pieces", 48, 120, 24},
     {"DavidSling_missile_speed", "Missile speed", "Km/h", 1500, 1800, 150},
     {"DavidSling_reload_Time", "Reload time", "sec", 2.9f, 2.9f, -0.4f}, 5000, 500},
    {"M163_Vulcan", 22, "M163 Vulcan", 100000000, kCash,
     {"M163_Vulcan_precision", "Dispersion", "m", 3.5f, 3.5f, -1},
     {"M163_Vulcan_maxAmmo", "Max ammo", "rounds", 1200, 2100, 300},
     {"M163_Vulcan_reload_Time", "Reload time", "sec", 3, 3, -0.3f}, 50000000, 50000000},
    {"Skyranger35", 25, "Skyranger 35", 500000000, kCash,
     {"Skyranger35_precision", "Dispersion", "m", 3, 3, -0.8f},
     {"Skyranger35_maxAmmo", "Max ammo", "rounds", 160, 280, 40},
     {"Skyranger35_reload_Time", "Reload time", "sec", 2.4f, 2.5f, -0.3f}, 200000000, 50000000},
    {"OSA", 26, "OSA", 50000000, kCash,
     {"OSA_max_missiles", "Max missiles", "pieces", 48, 66, 6},
     {"OSA_missile_speed", "Missile speed", "Km/h", 1650, 2100, 150},
     {"OSA_reload_Time", "Reload time", "sec", 2, 2, -0.4f}, 1000000, 2000000},
};

// Compares one statistic with its expected row. The key is compared whole, so a wrong id and a
// wrong suffix both show. The index goes straight into stats, so i must lie within 0 to 2.
void expect_stat(const WeaponEntry& w, int i, const StatRow& want) {
    SCOPED_TRACE(want.key);
    const WeaponStat& s = w.stats[std::size_t(i)];
    EXPECT_EQ(cat::stat_key(w, i), want.key);
    EXPECT_EQ(s.label, want.label);
    EXPECT_EQ(s.unit, want.unit);
    EXPECT_FLOAT_EQ(s.def, want.def);
    EXPECT_FLOAT_EQ(s.bar_max, want.bar_max);
    EXPECT_FLOAT_EQ(s.step, want.step);
}

TEST(WeaponCatalogue, RepresentativeRows) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.id);
        const WeaponEntry* w = cat::find(r.id);
        // A missing id ends the whole test, not just this row, because the lines below dereference
        // the pointer.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->index, r.index);
        EXPECT_EQ(w->id, r.id);
        EXPECT_EQ(w->display_name, r.name);
        EXPECT_EQ(w->has_price, r.price != 0);
        EXPECT_EQ(w->price, r.price);
        EXPECT_EQ(w->currency, r.currency);
        expect_stat(*w, 0, r.s1);
        expect_stat(*w, 1, r.s2);
        expect_stat(*w, 2, r.reload);
        EXPECT_EQ(w->upgrade_cost_first, r.cost_first);
        EXPECT_EQ(w->upgrade_cost_step, r.cost_step);
        EXPECT_EQ(cat::level_key(*w), std::string(r.id) + "_upgrade_Level");
        EXPECT_EQ(cat::cost_key(*w), std::string(r.id) + "_upgrade_Cost");
    }
}

// A weapon's position must agree in three places: the table row, its index field and
// ids::kWeapons. The carousel selects by button number, so a shifted row would show and sell
// another weapon.
TEST(WeaponCatalogue, RowsFollowTheCarouselOrder) {
    const auto& all = cat::entries();
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(all[i].index, int(i));
        EXPECT_EQ(all[i].id, ids::kWeapons[i]);
        EXPECT_EQ(cat::id_at(int(i)), ids::kWeapons[i]);
        // Addresses are compared, not contents: at() and find() must point into the table itself
        // and not at a copy.
        EXPECT_EQ(cat::at(int(i)), &all[i]);
        EXPECT_EQ(cat::find(ids::kWeapons[i]), &all[i]);
        EXPECT_FALSE(all[i].display_name.empty());
        EXPECT_EQ(all[i].stats[2].suffix, "_reload_Time");
    }
    // Valid positions run from 0 to 26, so 27 is the first one past the end. at() answers with
    // null and id_at() with an empty id.
    for (int bad : {-1, 27, 1000}) {
        EXPECT_EQ(cat::at(bad), nullptr);
        EXPECT_TRUE(cat::id_at(bad).empty());
    }
}

// The family decides the stat keys, so a weapon in the wrong family reads the wrong keys.
TEST(WeaponCatalogue, FamiliesGiveTheStatKeys) {
    const std::string_view guns[] = {"M19", "Shilka", "Indian_Shilka", "Gepard", "M163_Vulcan",
                                     "Skyranger35"};
    for (const WeaponEntry& w : cat::entries()) {
        SCOPED_TRACE(w.id);
        bool gun = std::find(std::begin(guns), std::end(guns), w.id) != std::end(guns);
        // Launcher suffixes are the starting point, and the branches below replace them. A gun
        // replaces both, Avenger keeps "_max_missiles" and changes the second, and Flak88Gun
        // changes both. A new gun must be added to the list above or it is expected to have
        // launcher keys.
        std::string_view s1 = "_max_missiles", s2 = "_missile_speed";
        if (gun) {
            s1 = "_precision";
            s2 = "_maxAmmo";
        } else if (w.id == "Avenger") {
            s2 = "_max_bullets";
        } else if (w.id == "Flak88Gun") {
            s1 = "_shell_Velocity";
            s2 = "_aim_Time";
        }
        EXPECT_EQ(w.stats[0].suffix, s1);
        EXPECT_EQ(w.stats[1].suffix, s2);
        // M19 shares the suffix "_precision" with the other guns but has a label of its own.
        // Gepard, for one, shows "Dispersion" for the same suffix.
        EXPECT_EQ(w.stats[0].label == "Precision error", w.id == "M19");
    }
}

TEST(WeaponCatalogue, UnknownIdsSelectNoRow) {
    // Lookup is by exact match: letter case, a trailing space, a missing underscore or a space in
    // its place each make an id unknown. "Iron_Dome" is a row, for example, but "IronDome" and
    // "Iron Dome" are not.
    for (std::string_view bad : {"", "flak88gun", "FLAK88GUN", "Flak88Gun ", "S-400", "IronDome",
                                 "Iron Dome", "Nike Hercules", "Centurion"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(cat::find(bad), nullptr);
    }
}

// Runs over the whole table, so another weapon sold for diamonds fails here until it is named
// below.
TEST(WeaponCatalogue, OnlyGepardAndDavidSlingCostDiamonds) {
    for (const WeaponEntry& w : cat::entries()) {
        SCOPED_TRACE(w.id);
        bool diamonds = w.id == "Gepard" || w.id == "DavidSling";
        EXPECT_EQ(w.currency, diamonds ? WeaponCurrency::Diamonds : WeaponCurrency::Cash);
        // Only the starter is unpriced; every other weapon has a positive price and cost.
        EXPECT_EQ(w.has_price, w.id != "Flak88Gun");
        EXPECT_GT(w.upgrade_cost_first, 0);
        EXPECT_GT(w.upgrade_cost_step, 0);
    }
}

TEST(WeaponCatalogue, KeySpelling) {
    // Dereferences without a check, so pass only ids that are in the table.
    auto w = [](std::string_view id) { return *cat::find(id); };
    EXPECT_EQ(cat::bought_key(w("Nike_Hercules")), "isNike_Hercules_Bought");
    EXPECT_EQ(cat::level_key(w("Iron_Dome")), "Iron_Dome_upgrade_Level");
    EXPECT_EQ(cat::stat_key(w("Flak88Gun"), 0), "Flak88Gun_shell_Velocity");
    EXPECT_EQ(cat::stat_key(w("M163_Vulcan"), 1), "M163_Vulcan_maxAmmo");
    EXPECT_EQ(cat::stat_key(w("TorM2E"), 1), "TorM2E_missile_speed");
    EXPECT_EQ(cat::stat_key(w("PantsirS2"), 0), "PantsirS2_max_missiles");  // a launcher's keys
    EXPECT_EQ(cat::stat_key(w("Tunguska"), 1), "Tunguska_missile_speed");
    // The starter weapon has no bought key; out-of-range statistics have no key.
    EXPECT_TRUE(cat::bought_key(w("Flak88Gun")).empty());
    // 2 is the last statistic, the reload time, so 3 and -1 lie just outside on either side.
    EXPECT_TRUE(cat::stat_key(w("OSA"), 3).empty());
    EXPECT_TRUE(cat::stat_key(w("OSA"), -1).empty());
    // "Avenger" is the only weapon with "_max_bullets".
    for (const WeaponEntry& e : cat::entries())
        EXPECT_EQ(e.stats[1].suffix == "_max_bullets", e.id == "Avenger") << e.id;
}

// Three upgrades reach the bar maximum (falling statistics keep it at the default), except the
// two entries the table sets apart; nothing reaches zero; the cost rises by its step.
TEST(WeaponCatalogue, ThreeUpgradesStayInsideTheBars) {
    for (const WeaponEntry& w : cat::entries()) {
        for (int s = 0; s < cat::kStatCount; ++s) {
            SCOPED_TRACE(cat::stat_key(w, s));
            const WeaponStat& st = w.stats[std::size_t(s)];
            // The value after the last upgrade. M19's ammunition gives 50 + 3 x 20 = 110, which is
            // its bar maximum.
            float top = cat::stat_after(w, s, cat::kMaxUpgrades);
            EXPECT_GT(top, 0.0f);
            bool skyranger_reload = w.id == "Skyranger35" && s == 2;
            // The two rows where bar and upgrades disagree: DavidSling's speed ends at 1500 + 3 x
            // 150 = 1950 on a bar of 1800, and Skyranger35 starts reloading at 2.4 on a bar of
            // 2.5.
            bool sling_speed = w.id == "DavidSling" && s == 1;
            // A rising statistic fills its bar at the last upgrade, a falling one at the start.
            // M19's precision goes from 4.5 down to 1.5, so its bar stays at 4.5.
            float bar_end = st.step > 0 ? top : st.def;
            if (skyranger_reload)
                EXPECT_FLOAT_EQ(st.bar_max, 2.5f);
            else if (sling_speed)
                EXPECT_FLOAT_EQ(top, 1950.0f);
            else
                EXPECT_NEAR(st.bar_max, bar_end, 1e-4f);
        }
        // The sum after three upgrades is checked although no fourth is sold, because the weapons
        // screen stores it too. For M19 it is 90,000 + 3 x 60,000 = 270,000.
        EXPECT_EQ(cat::upgrade_cost_after(w, 3), w.upgrade_cost_first + 3 * w.upgrade_cost_step);
    }
    const WeaponEntry& m19 = *cat::find("M19");
    // Adds the step three times, one after the other, because float rounding depends on the order
    // of work. Computing 1.4 + 3 x -0.4 in one go may differ in the last bit and fail the exact
    // comparison.
    float r = 1.4f;
    r += -0.4f;
    r += -0.4f;
    r += -0.4f;
    EXPECT_EQ(cat::stat_after(m19, 2, 3), r);  // bit for bit, the stored sum
    EXPECT_NEAR(cat::stat_after(m19, 2, 3), 0.2f, 1e-5f);
    EXPECT_NEAR(cat::stat_after(*cat::find("Flak88Gun"), 1, 3), 0.2f, 1e-5f);
    const WeaponEntry& osa = *cat::find("OSA");
    // Gives 48, 54, 60 and 66 for n from 0 to 3, so n = 0 must return the default unchanged.
    for (int n = 0; n <= 3; ++n) EXPECT_FLOAT_EQ(cat::stat_after(osa, 0, n), 48.0f + 6.0f * n);
    EXPECT_EQ(cat::upgrade_cost_after(*cat::find("S500"), 3), 250000000);
}

// A suite of its own, since GoogleTest does not allow TEST and TEST_F under one suite name.
class WeaponCatalogueProfile : public testing_support::HeadlessTest {};

TEST_F(WeaponCatalogueProfile, EmptyProfileReadsTheDefaults) {
    for (const WeaponEntry& w : cat::entries()) {
        SCOPED_TRACE(w.id);
        // The starter counts as bought with nothing stored, as it has no bought key to read.
        EXPECT_EQ(cat::is_bought(w.id), w.id == "Flak88Gun");
        EXPECT_EQ(cat::stored_level(w.id), 0);
        // With no stored cost the reader answers with the first upgrade's cost, not 0, so a newly
        // bought weapon needs no upgrade keys.
        EXPECT_EQ(cat::stored_upgrade_cost(w.id), w.upgrade_cost_first);
        for (int s = 0; s < cat::kStatCount; ++s)
            EXPECT_EQ(cat::stored_stat(w.id, s), w.stats[std::size_t(s)].def);
    }
    EXPECT_EQ(cat::equipped_weapon(), "Flak88Gun");
}

TEST_F(WeaponCatalogueProfile, StoredValuesAreReadUnderTheirKeys) {
    auto& p = eng::prefs();
    // Keys are written here as literal strings rather than through the key helpers, so a
    // misspelling in a helper cannot cancel itself out.
    p.set_string("isGepard_Bought", "Yes");
    p.set_string("isOSA_Bought", "yes");  // only "Yes" counts
    p.set_int("Iron_Dome_upgrade_Level", 2);
    p.set_int("Iron_Dome_upgrade_Cost", 1400000);
    p.set_float("Avenger_max_bullets", 180.0f);
    p.set_float("Flak88Gun_aim_Time", 0.3f);
    // The key has a single p in "equiped". Stored choices sit under that spelling, so it has to
    // stay.
    p.set_string("equiped_Weapon", "S400");
    EXPECT_TRUE(cat::is_bought("Gepard"));
    EXPECT_FALSE(cat::is_bought("OSA"));
    EXPECT_EQ(cat::stored_level("Iron_Dome"), 2);
    EXPECT_EQ(cat::stored_upgrade_cost("Iron_Dome"), 1400000);
    EXPECT_FLOAT_EQ(cat::stored_stat("Avenger", 1), 180.0f);
    EXPECT_FLOAT_EQ(cat::stored_stat("Flak88Gun", 1), 0.3f);
    EXPECT_EQ(cat::equipped_weapon(), "S400");
}

TEST_F(WeaponCatalogueProfile, UnknownIdReadsNothing) {
    // This is the very key the wrongly spelled id would lead to. is_bought() must therefore look
    // the id up in the table before it trusts a stored flag.
    eng::prefs().set_string("isflak88gun_Bought", "Yes");
    EXPECT_FALSE(cat::is_bought("flak88gun"));
    EXPECT_FALSE(cat::is_bought(""));
    EXPECT_EQ(cat::stored_level("Centurion"), 0);
    // For an unknown id 0 means "no such row", not "free". A known weapon with a statistic index
    // out of range likewise reads 0.
    EXPECT_EQ(cat::stored_upgrade_cost("Centurion"), 0);
    EXPECT_EQ(cat::stored_stat("Centurion", 0), 0.0f);
    EXPECT_EQ(cat::stored_stat("OSA", 3), 0.0f);
}

}  // namespace
