// The profile snapshot: what it copies from the profile, its JSON text, and the local save file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "campaign/weapon_catalogue.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/prefs/pref_store.h"
#include "game/profile.h"
#include "game/profile_keys.h"
#include "services/snapshot/player_data.h"
#include "tests/fixtures/headless.h"

namespace {

// Follows profile values from eng::prefs() into a PlayerData, on to JSON text and a save file, and
// back. Constructing a PlayerData takes the copy at that moment, so the tests set the preferences
// first and build the snapshot afterwards. Serializer writes the same text that to_json() gives,
// and loading returns a snapshot without changing the profile. Expected member names come from the
// weapon catalogue, while expected default values are spelled out in a table here.
class PlayerDataTest : public testing_support::HeadlessTest {
protected:
    std::filesystem::path save_file() const { return Serializer::save_file_path(); }
};

// A text that does not parse is reported as a failure, but the test goes on with whatever obj
// holds.
eng::Json members(const PlayerData& p) {
    eng::Json obj;
    EXPECT_TRUE(eng::parse_json(p.to_json(), obj));
    return obj;
}

// The weapon defaults a fresh profile's snapshot must hold: upgrade cost, stat 1, stat 2, reload.
struct WeaponDefaults {
    const char* id;
    int cost;
    // s1, s2 and reload stand for the catalogue's stat indices 0, 1 and 2.
    float s1, s2, reload;
};
// Rows are looked up by id, so their order is free. Their number is compared with the catalogue's,
// so a weapon added there needs a row here.
constexpr WeaponDefaults kWeaponDefaults[] = {
    {"Flak88Gun", 50000, 70, 0.5f, 1},         {"M19", 90000, 4.5f, 50, 1.4f},
    {"Shilka", 130000, 5.5f, 100, 1.5f},       {"Nike_Hercules", 210000, 25, 700, 1.5f},
    {"Avenger", 270000, 16, 100, 1.8f},        {"Akash", 370000, 18, 700, 2.2f},
    {"Strela10", 450000, 24, 750, 2.6f},       {"Tunguska", 800000, 16, 760, 2.8f},
    {"TorM2E", 920000, 32, 780, 2.8f},         {"PantsirS2", 1040000, 24, 790, 2.5f},
    {"Iron_Dome", 1160000, 20, 850, 3},        {"NASAMS", 1160000, 12, 950, 1.5f},
    {"HQ9", 1280000, 24, 950, 1.9f},           {"S400", 2500000, 12, 1050, 1.6f},
    {"Patriot", 5500000, 32, 1150, 2.1f},      {"Indian_Shilka", 8500000, 3.5f, 150, 1.6f},
    {"Starstreak", 14500000, 16, 1250, 1.9f},  {"Gepard", 2700, 3.5f, 120, 2.5f},
    {"IRIST", 19500000, 16, 1100, 1.5f},       {"DavidSling", 5000, 48, 1500, 2.9f},
    {"THAAD", 49500000, 24, 1400, 2},          {"S500", 100000000, 12, 2000, 1.6f},
    {"M163_Vulcan", 50000000, 3.5f, 1200, 3},  {"Bavar373", 125000000, 16, 1600, 2},
    {"Arrow3", 175000000, 12, 1740, 2},        {"Skyranger35", 200000000, 3, 160, 2.4f},
    {"OSA", 1000000, 48, 1650, 2},
};

TEST_F(PlayerDataTest, FreshProfileHoldsTheDefaultsInFieldOrder) {
    const PlayerData p;
    EXPECT_EQ(p, PlayerData::defaults());
    const std::string text = p.to_json();
    EXPECT_TRUE(text.starts_with(R"({"cash_saveable":"0",)")) << text.substr(0, 40);
    // Whole floats are written with nlohmann's ".0".
    EXPECT_TRUE(text.ends_with(R"("OSA_reload_Time_saveable":2.0})")) << text;
    // The text is compact; this also means that no default value contains a space.
    EXPECT_EQ(text.find(' '), std::string::npos);

    // The comparison of names below checks order as well, which relies on eng::Json keeping
    // members in the order of the text.
    const eng::Json obj = members(p);
    ASSERT_EQ(obj.size(), std::size_t(PlayerData::kFieldCount));
    const char* profile_names[] = {
        "cash_saveable", "diamond_saveable", "cash_storage_saveable", "playerlevel_saveable",
        "maxExperience_saveable", "currentExperience_saveable", "isLaserTruckOwned_saveable",
        "IsCenturionOwned_saveable", "ammoCount_saveable", "totalmissilehits_saveable",
        "bombsintercepted_saveable", "jethits_saveable", "nukehits_saveable",
        "israel_level_Reached_saveable", "china_level_Reached_saveable",
        "US_level_Reached_saveable", "russia_level_Reached_saveable",
        "Ukraine_level_Reached_saveable"};
    // The expected order has three groups: the profile members, then a bought flag for each weapon
    // with a price, then level, cost and three stats weapon by weapon.
    std::vector<std::string> expected(std::begin(profile_names), std::end(profile_names));
    for (const auto& w : weapon_catalogue::entries())
        if (w.has_price) expected.push_back(weapon_catalogue::bought_key(w) + "_saveable");
    for (const auto& w : weapon_catalogue::entries()) {
        expected.push_back(weapon_catalogue::level_key(w) + "_saveable");
        expected.push_back(weapon_catalogue::cost_key(w) + "_saveable");
        for (int s = 0; s < 3; ++s) expected.push_back(weapon_catalogue::stat_key(w, s) + "_saveable");
    }
    std::vector<std::string> names;
    for (const auto& [name, value] : obj.items()) names.push_back(name);
    EXPECT_EQ(names, expected);

    // The JSON types count too: cash_storage is a real boolean, the laser truck flag is the number
    // 0, and the bought flags are the strings "Yes" and "No".
    EXPECT_EQ(obj["diamond_saveable"], 0);
    EXPECT_EQ(obj["cash_storage_saveable"], false);
    EXPECT_EQ(obj["playerlevel_saveable"], 1);
    EXPECT_EQ(obj["maxExperience_saveable"], 20000.0);
    EXPECT_EQ(obj["isLaserTruckOwned_saveable"], 0);
    EXPECT_EQ(obj["Ukraine_level_Reached_saveable"], 1);
    EXPECT_EQ(obj["US_level_Reached_saveable"], 1);
    EXPECT_EQ(obj["isOSA_Bought_saveable"], "No");
    ASSERT_EQ(std::size(kWeaponDefaults), weapon_catalogue::entries().size());
    for (const auto& d : kWeaponDefaults) {
        const auto& w = *weapon_catalogue::find(d.id);
        SCOPED_TRACE(d.id);
        EXPECT_EQ(obj[weapon_catalogue::level_key(w) + "_saveable"], 0);
        EXPECT_EQ(obj[weapon_catalogue::cost_key(w) + "_saveable"], d.cost);
        // The fallback of -1 equals none of the defaults, so a missing or mistyped member fails
        // instead of passing unnoticed.
        EXPECT_EQ(eng::read_float(obj, weapon_catalogue::stat_key(w, 0) + "_saveable", -1), d.s1);
        EXPECT_EQ(eng::read_float(obj, weapon_catalogue::stat_key(w, 1) + "_saveable", -1), d.s2);
        EXPECT_EQ(eng::read_float(obj, weapon_catalogue::stat_key(w, 2) + "_saveable", -1),
                  d.reload);
    }
    // Reads the struct's own fields, whose stat names differ from weapon to weapon, to show that
    // construction fills them and not only the JSON.
    EXPECT_EQ(p.Flak88Gun_shell_Velocity_saveable, 70.0f);
    EXPECT_EQ(p.Avenger_max_bullets_saveable, 100.0f);
    EXPECT_EQ(p.OSA_reload_Time_saveable, 2.0f);
}

// Several preference keys differ from their field names: centurionAmmo ends up in ammoCount and
// nukes_intercepted in nukehits. The fractions 1000.5 and 1300.25 are exact in binary, so plain
// equality holds.
TEST_F(PlayerDataTest, CopiesTheStoredValuesAndNothingElse) {
    auto& s = eng::prefs();
    s.set_string("MyCash", "12abc");  // not a number: copied as it stands
    s.set_int("diamond", 75);
    s.set_int("IsCashStorageMoved", 2);  // stored boolean: only 1 is true
    s.set_int("IsCenturionOwned", 1);
    s.set_float("centurionAmmo", 1000.5f);
    s.set_int("nukes_intercepted", 9);
    s.set_int("USlevelReached", 7);
    s.set_string("isStarstreak_Bought", "Yes");
    s.set_int("Starstreak_upgrade_Level", 2);
    s.set_float("Starstreak_missile_speed", 1300.25f);
    // None of these travel.
    s.set_int("DPRKlevelReached", 9);
    s.set_int("IranlevelReached", 9);
    s.set_int("SoundState", 1);
    s.set_string("mission0", "{}");
    s.set_float("RageXP", 5.0f);

    const PlayerData p;
    EXPECT_EQ(p.cash_saveable, "12abc");
    EXPECT_EQ(p.diamond_saveable, 75);
    EXPECT_FALSE(p.cash_storage_saveable);
    EXPECT_TRUE(p.IsCenturionOwned_saveable);
    EXPECT_EQ(p.ammoCount_saveable, 1000.5f);
    EXPECT_EQ(p.nukehits_saveable, 9);
    EXPECT_EQ(p.US_level_Reached_saveable, 7);
    EXPECT_EQ(p.isStarstreak_Bought_saveable, "Yes");
    // Only the Starstreak was marked as bought, so another weapon's flag must still read "No".
    EXPECT_EQ(p.isM19_Bought_saveable, "No");
    EXPECT_EQ(p.Starstreak_upgrade_Level_saveable, 2);
    EXPECT_EQ(p.Starstreak_upgrade_Cost_saveable, 14500000);  // absent: the catalogue's default
    EXPECT_EQ(p.Starstreak_missile_speed_saveable, 1300.25f);

    const std::string text = p.to_json();
    EXPECT_NE(text.find(R"("cash_saveable":"12abc")"), std::string::npos);
    // Searches for fragments instead of full names, so a stray member is found whatever suffix it
    // carries.
    for (const char* absent : {"DPRK", "Iran", "SoundState", "mission", "Rage"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
}

TEST_F(PlayerDataTest, TextReadsBackToTheSameSnapshot) {
    auto& s = eng::prefs();
    s.set_string("MyCash", "987654321987");
    // Neither 0.1 nor 1.7 is exact in binary, so equality after reading back needs enough digits
    // in the text to restore the same float.
    s.set_float("currentExperience", 0.1f);
    s.set_float("OSA_reload_Time", 1.7f);
    s.set_int("HQ9_upgrade_Cost", 2000000);
    const PlayerData p;
    const auto back = PlayerData::from_json(p.to_json());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, p);
    EXPECT_EQ(back->to_json(), p.to_json());
}

// One wrong member does not spoil the rest. "lots" is no number and 12 is no string, so diamonds
// and cash keep their defaults; 99999999999 does not fit an int, so the HQ9 cost stays at 1280000.
// The level 4 is taken, and the whole number 2 is accepted for a float.
TEST_F(PlayerDataTest, ReadingIgnoresUnknownMembersAndKeepsDefaultsForWrongTypes) {
    const auto p = PlayerData::from_json(
        R"({"nobody":5,"diamond_saveable":"lots","playerlevel_saveable":4,)"
        R"("cash_saveable":12,"HQ9_upgrade_Cost_saveable":99999999999,"M19_precision_saveable":2})");
    ASSERT_TRUE(p);
    PlayerData expected = PlayerData::defaults();
    expected.playerlevel_saveable = 4;
    expected.M19_precision_saveable = 2.0f;
    EXPECT_EQ(*p, expected);

    // These fail as a whole: empty text, a list, an object cut short, and valid JSON that is a
    // string and not an object.
    for (const char* bad : {"", "[1,2]", "{\"cash_saveable\":", "\"text\""})
        EXPECT_FALSE(PlayerData::from_json(bad)) << bad;
}

TEST_F(PlayerDataTest, SerializerSavesAndLoadsTheLocalFile) {
    eng::prefs().set_int("jethits", 42);
    eng::log::Capture log;
    ASSERT_TRUE(Serializer::SavePlayer());
    EXPECT_TRUE(log.contains(eng::log::Level::Info, "Game saved."));
    EXPECT_EQ(save_file(), (data_dir() / "Savedata.Quelmarot").string());
    // No temporary file may stay beside the save once it has succeeded.
    EXPECT_FALSE(std::filesystem::exists(save_file().string() + ".tmp"));
    // Binary mode avoids line-end translation, so the comparison is byte for byte.
    std::ifstream in(save_file(), std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), PlayerData().to_json());

    // The profile now says 1 and the file 42, so a loaded 42 can only come from the file, and a
    // profile still at 1 shows that loading left it alone.
    eng::prefs().set_int("jethits", 1);  // loading writes nothing to the profile
    const auto loaded = Serializer::LoadProgress();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->jethits_saveable, 42);
    EXPECT_EQ(eng::prefs().get_int("jethits"), 1);
    EXPECT_TRUE(log.contains(eng::log::Level::Info, "Game loaded."));

    // A second save replaces the whole content.
    ASSERT_TRUE(Serializer::SavePlayer());
    EXPECT_EQ(Serializer::LoadProgress()->jethits_saveable, 1);
}

// Both cases return nothing but are logged differently: a missing file is normal for a new player
// and gets an Info line, an unreadable one gets a Warning.
TEST_F(PlayerDataTest, LoadWithoutAFileOrWithABrokenOne) {
    eng::log::Capture log;
    EXPECT_FALSE(Serializer::LoadProgress());
    EXPECT_TRUE(log.contains(eng::log::Level::Info, "No save file found."));
    // Looking for a save must not create one.
    EXPECT_FALSE(std::filesystem::exists(save_file()));

    std::ofstream(save_file(), std::ios::binary) << "{\"cash_saveable\":\"5\"";  // cut short
    // Drops the messages of the first half, so the checks below see only those of the broken file.
    log.clear();
    EXPECT_FALSE(Serializer::LoadProgress());
    EXPECT_TRUE(log.contains(eng::log::Level::Warning, "Save file not loaded"));
    EXPECT_FALSE(log.contains("Game loaded."));
}

}  // namespace
