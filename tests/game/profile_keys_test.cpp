// The catalogue of profile keys: each key once, with the form and default its owners give it; the
// key families' texts; typed reads and writes; and a played battle leaves nothing outside it.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <string>
#include <variant>
#include <vector>

#include "battle/director/gm.h"
#include "campaign/weapon_catalogue.h"
#include "game/campaign_values.h"
#include "game/ids.h"
#include "game/profile.h"
#include "game/profile_keys.h"
#include "engine/prefs/pref_store.h"
#include "harness/autoplay.h"
#include "tests/fixtures/headless.h"

namespace {

using keys::Form;

// The lookup's result is dereferenced unchecked, so pass only an id the nation table holds, such
// as "USA" or "DPRK".
const ids::Nation& nation(std::string_view id) { return *ids::nation_by_id(id); }

// Indexes the catalogue by stored text for lookups. A map keeps the first of two equal texts and
// drops the second silently, so duplicates can't be found through it; the listing test walks the
// raw list for that reason.
std::map<std::string, keys::Entry> by_text() {
    std::map<std::string, keys::Entry> m;
    // The map's pair builds its key before its value, so the text is copied before the entry
    // holding it is moved from.
    for (keys::Entry& e : keys::all()) m.emplace(e.text, std::move(e));
    return m;
}

// The alternative of the default that each form takes.
bool default_fits(const keys::Entry& e) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when a form is added.
    switch (e.form) {
        case Form::Int: return std::holds_alternative<int>(e.def);
        case Form::Float: return std::holds_alternative<float>(e.def);
        // A bought flag is a bool in the catalogue even though the store holds it as the text
        // "Yes".
        case Form::Bool:
        case Form::Bought: return std::holds_alternative<bool>(e.def);
        // Cash takes the text alternative because the balance is stored as decimal digits: the
        // default of "MyCash" is the text "0", not the number.
        case Form::Text:
        case Form::Cash: return std::holds_alternative<std::string_view>(e.def);
    }
    // Reached only by a form without a case above, which then counts as a misfit and fails the
    // listing test.
    return false;
}

TEST(ProfileKeys, EachKeyListedOnceWithADefaultOfItsForm) {
    const auto list = keys::all();
    std::set<std::string> seen;
    for (const keys::Entry& e : list) {
        // Names the key in each failure of this pass, since the expectations below print only
        // their own values.
        SCOPED_TRACE(e.text);
        EXPECT_FALSE(e.text.empty());
        // The second member of insert's result is false when the text was already in the set,
        // which is how a repeat shows up.
        EXPECT_TRUE(seen.insert(e.text).second) << "listed twice";
        EXPECT_TRUE(default_fits(e)) << keys::form_name(e.form);
        // Mission records are recognised by pattern through is_mission_key, not by a catalogue
        // row, so a listed key that matched the pattern would belong to both groups.
        EXPECT_FALSE(keys::is_mission_key(e.text));
        if (e.form == Form::Bought) {
            EXPECT_FALSE(std::get<bool>(e.def)) << "absent reads \"No\"";
        }
    }
}

// The cloud save copies 179 keys, each in the form it reads them; every one is catalogued so.
TEST(ProfileKeys, TheCloudSavesKeysAreAllCataloguedInTheirForms) {
    const auto cat = by_text();
    std::vector<std::pair<std::string, Form>> snapshot = {
        {"MyCash", Form::Cash},           {"diamond", Form::Int},
        {"IsCashStorageMoved", Form::Bool}, {"playerlevel", Form::Int},
        {"maxExperience", Form::Float},   {"currentExperience", Form::Float},
        {"isLaserTruckOwned", Form::Int}, {"IsCenturionOwned", Form::Bool},
        {"centurionAmmo", Form::Float},   {"totalmissilehits", Form::Int},
        {"bombsintercepted", Form::Int},  {"jethits", Form::Int},
        {"nukes_intercepted", Form::Int}, {"IsraellevelReached", Form::Int},
        {"ChinalevelReached", Form::Int}, {"USlevelReached", Form::Int},
        {"RussialevelReached", Form::Int}, {"UkrainelevelReached", Form::Int},
    };
    // One bought flag for each weapon but the starter, which has no such key.
    for (std::string_view w : ids::kWeapons)
        if (w != "Flak88Gun") snapshot.push_back({"is" + std::string(w) + "_Bought", Form::Bought});
    // Each weapon adds its upgrade level, its upgrade cost and one float per statistic, with the
    // key suffixes taken from the weapon catalogue itself.
    for (const WeaponEntry& w : weapon_catalogue::entries()) {
        const std::string id(w.id);
        snapshot.push_back({id + "_upgrade_Level", Form::Int});
        snapshot.push_back({id + "_upgrade_Cost", Form::Int});
        for (const WeaponStat& stat : w.stats)
            snapshot.push_back({id + std::string(stat.suffix), Form::Float});
    }
    // The sum is 18 fixed keys, 26 bought flags and 27 weapons times 5 keys (level, cost, three
    // statistics): 18 + 26 + 135 = 179. A new weapon adds six, so this number has to change along
    // with the weapon tables.
    ASSERT_EQ(snapshot.size(), 179u);
    for (const auto& [key, form] : snapshot) {
        auto it = cat.find(key);
        // This has to be an ASSERT: the next line dereferences the iterator, which is not allowed
        // at the end of the map.
        ASSERT_NE(it, cat.end()) << key;
        // Forms are compared by name so that a failure prints readable words instead of enum
        // numbers.
        EXPECT_EQ(keys::form_name(it->second.form), keys::form_name(form)) << key;
    }
    EXPECT_EQ(cat.count("isFlak88Gun_Bought"), 0u) << "the starter weapon is always owned";
}

// Forms and defaults as the owning screens give them, chosen where a slip is easy: stored booleans
// against plain ints, defaults other than 0 or empty, and texts.
TEST(ProfileKeys, FixedKeysCarryTheirOwnersFormsAndDefaults) {
    const auto cat = by_text();
    struct Row {
        const char* text;
        Form form;
        keys::DefaultValue def;
    };
    // Each default must have the exact type of its form. Variants holding different alternatives
    // are unequal, so an int 0 would not match 0.0f or false, and texts are wrapped in string_view
    // to select that alternative explicitly.
    const Row rows[] = {
        {"MyCash", Form::Cash, std::string_view("0")},
        {"diamond", Form::Int, 0},
        {"IsCashStorageMoved", Form::Bool, false},
        {"playerlevel", Form::Int, 1},
        {"maxExperience", Form::Float, 20000.0f},
        {"currentExperience", Form::Float, 0.0f},
        {"equiped_Weapon", Form::Text, std::string_view("Flak88Gun")},
        {"Ammo_Multiplier", Form::Int, 1},
        {"doubleAmmoState", Form::Text, std::string_view("")},
        {"IsCenturionOwned", Form::Bool, false},
        {"centurionAmmo", Form::Float, 0.0f},
        {"isLaserTruckOwned", Form::Int, 0},  // 2 leaves the truck as the scene has it
        {"RageXP", Form::Float, PowerBar::Rage_maxXP},
        {"Rage_opened_chest", Form::Int, 0},
        {"highest_xp_gained", Form::Int, 0},
        {"campaign_xp", Form::Int, 0},
        {"google_player_score_rank", Form::Int, 31},
        {"isCampaignResetted", Form::Bool, true},
        {"campaignRewardSelector", Form::Int, 1},
        {"reward1", Form::Int, 4000000},
        {"reward2", Form::Int, 2000000},
        {"reward3", Form::Int, 1000000},
        {"time_to_reward_in_milliseconds", Form::Float, 0.0f},
        {"Last_saved_campaign_date", Form::Text, std::string_view("0")},
        {"flak_tutorial_has_shown", Form::Int, 0},
        {"hasReceivedPastLevelUpRewards", Form::Bool, false},
        {"hasMissionsBeenAddedToList", Form::Int, 0},
        {"SoundState", Form::Int, 0},
        {"isDiscordClicked", Form::Int, 0},
        {"100_missile_old_step", Form::Int, 0},
        {"250_nukes_old_step", Form::Int, 0},
        {"isFirstLoad", Form::Bool, true},
        {"PlayerName", Form::Text, std::string_view("You")},
        {"IsProfileTutorialShown", Form::Bool, false},
        {"old_promo_code", Form::Text, std::string_view("")},
        {"playerHasRedeemedPromoCode", Form::Bool, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        auto it = cat.find(r.text);
        ASSERT_NE(it, cat.end()) << "not catalogued";
        EXPECT_EQ(keys::form_name(it->second.form), keys::form_name(r.form));
        // Compares both the alternative and the value. It is written as a plain bool test, so a
        // mismatch reports the key from the trace but not the two values.
        EXPECT_TRUE(it->second.def == r.def);
    }
    // Remote names are not profile keys, though one of them is a profile key's stem.
    EXPECT_EQ(cat.count(std::string(keys::remote::IsWinter)), 0u);
    // For "USA" the remote name is "USAEnemy_AddedPower", while the profile key is
    // "LastUSAEnemy_AddedPower"; only the second may be in the catalogue.
    EXPECT_EQ(cat.count(keys::remote::enemy_added_power(nation("USA"))), 0u);
}

TEST(ProfileKeys, FamiliesBuildTheStoredTexts) {
    struct Case {
        std::string built, text;
    };
    const ids::Nation& usa = nation("USA");
    const ids::Nation& dprk = nation("DPRK");
    // The expected texts are spelled out rather than assembled, because they are the names under
    // which saved values are found: a changed letter would make an existing value read as absent.
    const Case cases[] = {
        // The level stem of "USA" is "US"; every other USA key takes the id.
        {keys::level_reached(usa).text, "USlevelReached"},
        {keys::level_reached(dprk).text, "DPRKlevelReached"},
        {keys::enemy_current_power(usa).text, "USAEnemy_currentPower"},
        {keys::last_enemy_added_power(usa).text, "LastUSAEnemy_AddedPower"},
        {keys::opened_chest(usa).text, "USA_opened_chest"},
        {keys::remote::enemy_added_power(usa), "USAEnemy_AddedPower"},
        {keys::weapon_bought("S400").text, "isS400_Bought"},
        {keys::weapon_bought("Nike_Hercules").text, "isNike_Hercules_Bought"},
        {keys::weapon_upgrade_level("S400").text, "S400_upgrade_Level"},
        {keys::weapon_upgrade_cost("Iron_Dome").text, "Iron_Dome_upgrade_Cost"},
        {keys::weapon_stat("Flak88Gun", 0).text, "Flak88Gun_shell_Velocity"},
        {keys::weapon_stat("Flak88Gun", 1).text, "Flak88Gun_aim_Time"},
        {keys::weapon_stat("M163_Vulcan", 1).text, "M163_Vulcan_maxAmmo"},
        {keys::weapon_stat("Avenger", 1).text, "Avenger_max_bullets"},
        {keys::weapon_stat("PantsirS2", 0).text, "PantsirS2_max_missiles"},
        {keys::weapon_stat("TorM2E", 2).text, "TorM2E_reload_Time"},
        {keys::mission(0).text, "mission0"},
        {keys::mission(12).text, "mission12"},
        // No key: the starter weapon's "bought" flag, an unknown id, a statistic out of range.
        {keys::weapon_bought("Flak88Gun").text, ""},
        {keys::weapon_upgrade_level("s400").text, ""},
        {keys::weapon_stat("OSA", 3).text, ""},
    };
    // An empty text is how a family answers that it has no key for its argument, so the last three
    // cases compare with "".
    for (const Case& c : cases) EXPECT_EQ(c.built, c.text);

    // Defaults: the power bar's maximum, the weapon catalogue's first cost and statistics.
    EXPECT_EQ(keys::level_reached(usa).def, 1);
    // Two nations with different values show that this default depends on the nation and is not
    // one shared constant.
    EXPECT_FLOAT_EQ(keys::enemy_current_power(usa).def, 700000.0f);
    EXPECT_FLOAT_EQ(keys::enemy_current_power(nation("Iran")).def, 10000000.0f);
    EXPECT_FLOAT_EQ(keys::last_enemy_added_power(usa).def, 0.0f);
    EXPECT_EQ(keys::weapon_upgrade_cost("Starstreak").def, 14500000);
    EXPECT_EQ(keys::weapon_upgrade_cost("Gepard").def, 2700);  // diamonds
    EXPECT_FLOAT_EQ(keys::weapon_stat("Gepard", 1).def, 120.0f);
    EXPECT_FLOAT_EQ(keys::weapon_stat("Skyranger35", 2).def, 2.4f);
    // Exact equality is intended even for floats: the key should carry the table's number
    // unchanged, with no arithmetic that could round it.
    for (const WeaponEntry& w : weapon_catalogue::entries())
        for (int s = 0; s < weapon_catalogue::kStatCount; ++s)
            EXPECT_EQ(keys::weapon_stat(w.id, s).def, w.stats[std::size_t(s)].def) << w.id << s;

    // Digits must follow the word directly. The three texts below fail because they have no
    // number, other letters after the word, or a minus sign.
    EXPECT_TRUE(keys::is_mission_key("mission7"));
    EXPECT_FALSE(keys::is_mission_key("mission"));
    EXPECT_FALSE(keys::is_mission_key("missions_count"));
    EXPECT_FALSE(keys::is_mission_key("mission-1"));
}

class ProfileKeysStore : public testing_support::HeadlessTest {};

// Starts from an empty store, so the first block sees pure defaults. The second block then writes
// through typed keys and reads the raw store, and the other way round, to pin down the stored
// representation.
TEST_F(ProfileKeysStore, TypedReadsPassTheKeysDefaultAndWriteItsForm) {
    EXPECT_EQ(profile::get(keys::PlayerLevel), 1);
    EXPECT_FLOAT_EQ(profile::get(keys::MaxExperience), 20000.0f);
    EXPECT_EQ(profile::get(keys::EquippedWeapon), "Flak88Gun");
    EXPECT_TRUE(profile::get(keys::IsFirstLoad));
    // Cash is parsed from its text on reading, so the default "0" arrives as the amount 0.
    EXPECT_EQ(profile::get(keys::MyCash).value(), 0);
    EXPECT_EQ(profile::get(keys::GooglePlayerScoreRank), 31);
    EXPECT_FALSE(profile::get(keys::weapon_bought("S400")));
    EXPECT_EQ(profile::get(keys::weapon_upgrade_cost("Patriot")), 5500000);
    EXPECT_FLOAT_EQ(profile::get(keys::enemy_current_power(nation("China"))), 600000.0f);
    EXPECT_EQ(profile::get(keys::mission(3)), "");
    // Must stay ahead of the first write: it proves that reading an absent key returns the default
    // without saving it.
    EXPECT_EQ(eng::prefs().size(), 0u) << "reads store nothing";

    eng::PrefStore& p = eng::prefs();
    profile::set(keys::IsCenturionOwned, true);
    // The fallback of -1 tells a missing key apart from a stored 0 or 1.
    EXPECT_EQ(p.get_int("IsCenturionOwned", -1), 1);
    // Plants a value that the typed write of a bool doesn't produce; a plain nonzero test would
    // read it as true.
    p.set_int("IsCenturionOwned", 2);
    EXPECT_FALSE(profile::get(keys::IsCenturionOwned)) << "true only for exactly 1";
    profile::set(keys::weapon_bought("S400"), true);
    EXPECT_EQ(p.get_string("isS400_Bought"), "Yes");
    EXPECT_TRUE(profile::weapon_bought("S400"));
    // The starter has no stored flag at all, so its ownership comes from the function and not from
    // the profile.
    EXPECT_TRUE(profile::weapon_bought("Flak88Gun"));
    // Five billion is above 2,147,483,647, the largest 32-bit int, so this fails if the balance
    // passes through an int anywhere on the way to its text.
    profile::set(keys::MyCash, eng::Money(5000000000LL));
    EXPECT_EQ(p.get_string("MyCash"), "5000000000");
    // Text that is not a number reads as zero cash rather than failing.
    p.set_string("MyCash", "abc");
    EXPECT_EQ(profile::get(keys::MyCash).value(), 0);
    // The nation's id is "USA" but the raw key checked next starts with "US", so the typed write
    // goes through the special level stem.
    profile::set(keys::level_reached(nation("USA")), 4);
    EXPECT_EQ(p.get_int("USlevelReached", -1), 4);

    // A read that names its own default (an old value's repair) keeps the key's text.
    const auto gepard = keys::weapon_stat("Gepard", 1).with_default(80);
    EXPECT_EQ(gepard.text, "Gepard_maxAmmo");
    EXPECT_FLOAT_EQ(profile::get(gepard), 80.0f);
}

// --- a played battle leaves only catalogued keys, each in its catalogued form ---

using Type = eng::PrefStore::Type;

// Maps the six forms onto the store's three types. Bool shares Int because it is saved as 0 or 1.
Type stored_as(Form f) {
    switch (f) {
        case Form::Int:
        case Form::Bool: return Type::Int;
        case Form::Float: return Type::Float;
        // Text, Cash and Bought all end here. A newly added form would too, so give it its own
        // case if it is stored as a number.
        default: return Type::Text;
    }
}

class ProfileKeysBattle : public testing_support::HeadlessTest {
protected:
    // Steps until the results scene is active and returns false if the limit runs out first. The
    // limit counts 60 steps a second, so 300 seconds allow 18,000 steps.
    bool run_to_results(float max_seconds) {
        return step_until([&] { return world().active_scene_index() == ids::scene::kMissionStats; },
                          int(max_seconds * 60));
    }
    // Every stored key is in the catalogue (or a mission record), in its catalogued form.
    void expect_only_catalogued_keys() {
        for (const eng::PrefStore::StoredKey& stored : eng::prefs().keys()) {
            // Mission records have no catalogue row to compare with, so they are accepted on their
            // name alone.
            if (keys::is_mission_key(stored.key)) continue;
            const keys::Entry* entry = nullptr;
            for (const keys::Entry& e : keys::all())
                if (e.text == stored.key) entry = &e;
            if (!entry) {
                // Records the failure and carries on, so a single run can name several stray keys.
                ADD_FAILURE() << "the profile holds \"" << stored.key << "\", not in the catalogue";
                continue;
            }
            EXPECT_EQ(int(stored.type), int(stored_as(entry->form)))
                << stored.key << " is not stored as its " << keys::form_name(entry->form);
        }
    }
};

TEST_F(ProfileKeysBattle, AWonBattleStoresOnlyCatalogueKeys) {
    profile::set(keys::EquippedWeapon, "Patriot");
    profile::set(keys::IsCenturionOwned, true);
    profile::set(keys::CenturionAmmo, 1000.0f);
    // Together with the next line this sets up an unused double ammo: multiplier 2 and the state
    // "DoubleAmmoNotUsed". The battle has to spend it, which the checks after the results confirm
    // as 1 and "DoubleAmmoUsed".
    profile::set(keys::AmmoMultiplier, 2);
    profile::set(keys::DoubleAmmoState, "DoubleAmmoNotUsed");
    GM::levelBeingPlayed = 1;
    GM::AttackTimer = 3;
    // These are statics and outlive a test, so each mode is set explicitly instead of relying on
    // what an earlier battle left.
    GM::IsBankRageMode = GM::IsCapitalRageMode = GM::IsOilRigRageMode = false;
    // The level is also held in a static, which is brought in line with the profile before the
    // scene loads.
    ExperienceBar::playerlevel = profile::get(keys::PlayerLevel);
    ASSERT_TRUE(load_scene(ids::scene::kUsa));
    // Joins after the load, because it is handed the world that now holds the battle scene.
    AutoPlayer::join(world());
    ASSERT_TRUE(run_to_results(300));
    // Gives the results scene a few frames to run before its writes are checked.
    step(3);
    ASSERT_EQ(GM::mission_end_state, 1);

    // What the battle and its results wrote, under the catalogue's texts.
    EXPECT_EQ(profile::get(keys::level_reached(nation("USA"))), 2);
    // The comparison is strict because an unwritten key would read as its default, exactly
    // 700,000; the checks against 0 below work the same way.
    EXPECT_LT(profile::get(keys::enemy_current_power(nation("USA"))), 700000.0f);
    EXPECT_GT(profile::get(keys::CurrentExperience), 0.0f);
    EXPECT_EQ(profile::get(keys::AmmoMultiplier), 1);
    EXPECT_EQ(profile::get(keys::DoubleAmmoState), "DoubleAmmoUsed");
    EXPECT_GT(profile::get(keys::TotalMissileHits), 0);
    EXPECT_GT(profile::get(keys::MyCash).value(), 0);
    expect_only_catalogued_keys();

    restart();  // and so does the profile read back from its file
    expect_only_catalogued_keys();
}

TEST_F(ProfileKeysBattle, ARageBattleStoresOnlyCatalogueKeys) {
    RageRankingManager::hasCampaignStarted = true;
    GM::levelBeingPlayed = 25;
    GM::AttackTimer = 1000;
    GM::IsBankRageMode = GM::IsOilRigRageMode = false;
    GM::IsCapitalRageMode = true;
    mark_tutorials_shown();  // the battle runs from its first frame
    ASSERT_TRUE(load_scene(ids::scene::kRage));
    // The outcome is kept and asserted only after the static below is reset, since a failing
    // ASSERT leaves the test at once and would carry the flag into later tests.
    const bool ended = run_to_results(900);
    RageRankingManager::hasCampaignStarted = false;
    ASSERT_TRUE(ended);
    step(3);
    // This battle ends in state 2, where the won battle above ends in 1, so the two tests cover
    // the writes of different endings.
    ASSERT_EQ(GM::mission_end_state, 2);
    // Asks for the key itself, because a typed read would return the default and hide that nothing
    // had been stored.
    EXPECT_TRUE(eng::prefs().has_key(keys::RageXP.text));
    EXPECT_TRUE(eng::prefs().has_key(keys::CampaignXp.text));
    expect_only_catalogued_keys();
}

}  // namespace
