// Shared names and the profile's stored value forms.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "battle/controls/boosters.h"
#include "game/campaign_values.h"
#include "game/ids.h"
#include "game/profile.h"
#include "engine/core/audio_source.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "tests/fixtures/headless.h"

namespace {

// --- names ---

TEST(SharedIds, WeaponsAreTheCarouselsTwentySevenDistinctIds) {
    // A set drops repeats, so a repeated id in a table of 27 would leave fewer than 27 here and
    // fail.
    std::set<std::string_view> unique(ids::kWeapons.begin(), ids::kWeapons.end());
    EXPECT_EQ(unique.size(), 27u);
    EXPECT_EQ(ids::kWeapons.front(), "Flak88Gun");
    EXPECT_EQ(ids::kWeapons.back(), "OSA");
    // Exact numbers are pinned, not just found or not found, so a reorder that shifts these ids
    // fails too.
    EXPECT_EQ(ids::weapon_index("Tunguska"), 7);
    EXPECT_EQ(ids::weapon_index("M163_Vulcan"), 22);
    EXPECT_EQ(ids::weapon_index("s400"), -1);  // ids are case-sensitive
    EXPECT_EQ(ids::weapon_index(""), -1);
}

TEST(SharedIds, NationsCarryTheirKeyStemsAndScenes) {
    const auto* usa = ids::nation_by_id("USA");
    ASSERT_NE(usa, nullptr);
    EXPECT_EQ(usa->level_stem, "US");  // "USlevelReached", but "USAEnemy_currentPower"
    // Both scene numbers of a row must lead back through the scene list to names held in that same
    // row, so the two tables cannot drift apart unnoticed.
    for (const ids::Nation& n : ids::kNations) {
        SCOPED_TRACE(std::string(n.id));
        EXPECT_EQ(ids::scene::name(n.battle_scene), n.id);
        EXPECT_EQ(ids::scene::name(n.levels_scene_index), n.levels_scene);
        // USA is the one exception, and its stem is checked above.
        if (n.id != "USA") {
            EXPECT_EQ(n.level_stem, n.id);
        }
    }
    // Both are valid scene names, but neither is a nation, so callers must be ready for null.
    EXPECT_EQ(ids::nation_by_id("Rage"), nullptr);
    EXPECT_EQ(ids::nation_by_id("menu"), nullptr);
}

TEST(SharedIds, SceneListByBuildIndex) {
    struct Case {
        int index;
        const char* name;
    };
    const Case cases[] = {
        {0, "menu"},       {1, "levels"},     {6, "Arsenal"},     {7, "MissionStats"},
        {13, "Store"},     {14, "Rage Mode"}, {15, "Rage"},       {20, "Iran Levels"},
        {21, "Iran"},
    };
    // Checked in both directions: 14 gives "Rage Mode" and "Rage Mode" gives 14.
    for (const auto& c : cases) {
        EXPECT_EQ(ids::scene::name(c.index), c.name) << c.index;
        EXPECT_EQ(ids::scene::index_of(c.name), c.index) << c.name;
    }
    // With a repeated name, index_of could not lead back to both of its indexes.
    std::set<std::string_view> unique(ids::scene::kNames.begin(), ids::scene::kNames.end());
    EXPECT_EQ(unique.size(), std::size_t(ids::scene::kCount));
    // -1 and 22 lie just outside the valid range of 0 to 21; both give an empty name instead of
    // reading past the table.
    EXPECT_EQ(ids::scene::name(-1), "");
    EXPECT_EQ(ids::scene::name(22), "");
    EXPECT_EQ(ids::scene::index_of("Unknown"), -1);
}

// --- stored value forms ---

class ProfileTest : public testing_support::HeadlessTest {};

TEST_F(ProfileTest, StoredBooleanIsTrueOnlyForExactlyOne) {
    struct Case {
        const char* name;
        int stored;  // INT_MIN: absent
        bool def;
        bool expected;
    };
    // The default counts only when the key is absent. Zero and minus one are paired with a default
    // of true to show that a stored value wins over it.
    const Case cases[] = {
        {"one", 1, false, true},         {"zero", 0, true, false},
        {"two", 2, false, false},        {"minus one", -1, true, false},
        {"absent, default false", INT_MIN, false, false},
        {"absent, default true", INT_MIN, true, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new key for each case (flag0, flag1, ...) keeps the absent cases from seeing a value
        // stored by an earlier one.
        std::string key = "flag" + std::to_string(n++);
        if (c.stored != INT_MIN) eng::prefs().set_int(key, c.stored);
        EXPECT_EQ(profile::get_bool(key, c.def), c.expected);
    }
    profile::set_bool("written", true);
    // The fallback -5 is neither 0 nor 1, so a write that never reached the store cannot pass.
    EXPECT_EQ(eng::prefs().get_int("written", -5), 1);
    profile::set_bool("written", false);
    EXPECT_EQ(eng::prefs().get_int("written", -5), 0);
}

TEST_F(ProfileTest, BoughtFlagIsTheTextYes) {
    EXPECT_FALSE(profile::is_bought("isS400_Bought"));  // absent reads "No"
    // The match is exact, including case: every text here reads as not bought.
    for (const char* text : {"No", "yes", "YES", "1", ""}) {
        eng::prefs().set_string("isS400_Bought", text);
        EXPECT_FALSE(profile::is_bought("isS400_Bought")) << text;
    }
    eng::prefs().set_int("isS400_Bought", 1);  // not the text form
    EXPECT_FALSE(profile::is_bought("isS400_Bought"));
    profile::set_bought("isS400_Bought", true);
    EXPECT_EQ(eng::prefs().get_string("isS400_Bought"), "Yes");
    // Takes the bare weapon id: S400 finds the flag just set under isS400_Bought.
    EXPECT_TRUE(profile::weapon_bought("S400"));
    profile::set_bought("isS400_Bought", false);
    EXPECT_EQ(eng::prefs().get_string("isS400_Bought"), "No");

    EXPECT_TRUE(profile::weapon_bought("Flak88Gun"));  // owned from the start, no key
    // Asking about a weapon owned from the start must not store a key as a side effect.
    EXPECT_FALSE(eng::prefs().has_key("isFlak88Gun_Bought"));
}

TEST_F(ProfileTest, CashReadsAsADecimalNumberAndZeroForAnythingElse) {
    struct Case {
        const char* stored;  // null: absent
        std::int64_t cash;
    };
    // A fraction is cut off (12.5 gives 12) and a leading plus is accepted, but an exponent makes
    // the whole text read as 0. The twenty nines exceed the 64-bit range and also give 0, not the
    // largest value.
    const Case cases[] = {
        {nullptr, 0},
        {"0", 0},
        {"125000", 125000},
        {"5000000000", 5000000000LL},
        {"abc", 0},
        {"12.5", 12},
        {"1e5", 0},
        {"+7", 7},
        {"99999999999999999999", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        // The absent case must stay first: the later ones all store under this same key and
        // nothing removes it between them.
        if (c.stored) eng::prefs().set_string("MyCash", c.stored);
        EXPECT_EQ(profile::read_cash().value(), c.cash);
    }
    // An earlier install's int under the key is not the text form.
    eng::prefs().set_int("MyCash", 5000);
    EXPECT_EQ(profile::read_cash().value(), 0);

    profile::write_cash(eng::Money(1234567890123LL));
    EXPECT_EQ(eng::prefs().get_string("MyCash"), "1234567890123");  // no separators
}

TEST_F(ProfileTest, DiamondPaymentsReadAddAndWriteBack) {
    EXPECT_EQ(profile::read_diamonds(), 0);
    // The new total is returned and stored: 0 + 25 = 25, then 25 - 5 = 20.
    EXPECT_EQ(profile::add_diamonds(25), 25);
    EXPECT_EQ(profile::add_diamonds(-5), 20);
    EXPECT_EQ(eng::prefs().get_int("diamond", -1), 20);
    // One below the limit, so adding 10 would pass INT_MAX by 9, an overflow in plain int
    // arithmetic.
    profile::write_diamonds(INT_MAX - 1);
    EXPECT_EQ(profile::add_diamonds(10), INT_MAX);  // saturates, never wraps negative
}

// --- campaign values ---

TEST(CampaignValues, StartValues) {
    EXPECT_FLOAT_EQ(PowerBar::Rage_maxXP, 200000.0f);
    struct Case {
        const char* nation;
        float max;
    };
    // Rage has a maximum here although nation_by_id does not know it; menu has none and gives 0.
    const Case cases[] = {
        {"USA", 700000.0f},      {"Russia", 1000000.0f}, {"Israel", 400000.0f},
        {"China", 600000.0f},    {"Ukraine", 6000000.0f}, {"DPRK", 8000000.0f},
        {"Iran", 10000000.0f},   {"Rage", 200000.0f},    {"menu", 0.0f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(PowerBar::max_power(c.nation), c.max) << c.nation;
    EXPECT_EQ(boosters::doubleAmmoUsed, "DoubleAmmoUsed");
    EXPECT_EQ(boosters::doubleAmmoNotUsed, "DoubleAmmoNotUsed");
}

class ClickSoundTest : public testing_support::HeadlessTest {};

TEST_F(ClickSoundTest, MissingClickSoundDoesNotPlay) {
    EXPECT_FALSE(play_click(eng::Ref<eng::GameObject>()));
    // An object that exists but has no audio source is refused just like the empty reference
    // above.
    auto& silent = world().create("NoSource");
    EXPECT_FALSE(play_click(&silent));

    auto& obj = world().create("Click");
    obj.set_tag(ids::tag::kButtonSound1);
    auto& source = obj.add_component<eng::AudioSource>("click");
    step();
    mainmenuplay::buttonSound1 = &obj;
    EXPECT_TRUE(play_click(mainmenuplay::buttonSound1));
    EXPECT_TRUE(source.is_playing());

    // The shared reference is deliberately not cleared first: play_click has to notice by itself
    // that its object is gone.
    world().destroy(obj);
    step();
    EXPECT_FALSE(play_click(mainmenuplay::buttonSound1));  // the object of a scene since left
    // This variable outlives the test, so it is cleared to keep later tests from starting with a
    // reference into this world.
    mainmenuplay::buttonSound1 = nullptr;
}

}  // namespace
