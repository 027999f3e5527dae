/*
 * Checks a process-wide settings store with three layers: a file in the assets folder, a file of
 * the same name in the data folder merged over it key by key, and values set by tests above both.
 * A test writes into two temporary folders, calls load() and reads back through typed getters with
 * dotted keys. The default passed to a getter differs from the expected value wherever a missing
 * or mistyped entry has to be told from a real one. Set-up does not load, so a test must do so
 * after writing its files.
 */
#include "engine/base/settings.h"

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "tests/engine/base/hostile_json.h"
#include "tests/engine/base/temp_dir.h"

namespace eng {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_assets_ = paths::assets_dir();
        saved_data_ = paths::data_dir();
        paths::set_assets_dir(assets_.path());
        paths::set_data_dir(data_.path());
    }
    // Test values survive load(), so they have to be cleared as well, and the paths must be back
    // in place before the final load reads them.
    void TearDown() override {
        paths::set_assets_dir(saved_assets_);
        paths::set_data_dir(saved_data_);
        Settings::instance().clear_for_test();
        Settings::instance().load();
    }

    test::TempDir assets_, data_;
    std::filesystem::path saved_assets_, saved_data_;
};

// Holds one value of each kind the getters treat differently, among them a whole number written as
// 5.0, a true fraction, and an object two levels down.
constexpr const char* kShipped = R"({
    "version_text": "1.0",
    "count": 3,
    "ratio": 0.25,
    "whole": 5.0,
    "flag": true,
    "links": {"store": "shop://game", "site": "web://game"},
    "services": {"time_url": "http://time", "leaderboard_url": "http://board",
                 "retry": {"count": 2}}
})";

TEST_F(SettingsTest, DataFileOverridesKeyByKey) {
    assets_.write("settings.json", kShipped);
    // Each object is merged with the shipped one instead of replacing it, so leaderboard_url and
    // links.store stay readable although this file does not mention them.
    data_.write("settings.json", R"({"services": {"time_url": "http://local", "retry": 9},
                                    "links": {"extra": "x"}, "count": 4})");
    Settings& s = Settings::instance();
    s.load();
    EXPECT_EQ(s.get_string("services.time_url", "?"), "http://local");
    EXPECT_EQ(s.get_string("services.leaderboard_url", "?"), "http://board");
    EXPECT_EQ(s.get_int("services.retry", 0), 9);  // a value replaces a whole object
    // The number 9 took the place of the whole retry object, so the shipped count of 2 below it is
    // gone and the default comes back.
    EXPECT_EQ(s.get_int("services.retry.count", -1), -1);
    EXPECT_EQ(s.get_string("links.store", "?"), "shop://game");
    EXPECT_EQ(s.get_string("links.extra", "?"), "x");
    EXPECT_EQ(s.get_int("count", 0), 4);
    EXPECT_EQ(s.get_string("version_text", "?"), "1.0");
}

TEST_F(SettingsTest, TypesAndMissingKeysGiveDefaults) {
    assets_.write("settings.json", kShipped);
    Settings& s = Settings::instance();
    s.load();
    EXPECT_EQ(s.get_int("count", 0), 3);
    // 5.0 has no fraction and reads as the integer 5, while 0.25 is not rounded: asking for it as
    // an integer gives the default.
    EXPECT_EQ(s.get_int("whole", 0), 5);
    EXPECT_EQ(s.get_int("ratio", -1), -1);
    EXPECT_DOUBLE_EQ(s.get_number("ratio", 0), 0.25);
    EXPECT_DOUBLE_EQ(s.get_number("count", 0), 3.0);
    EXPECT_TRUE(s.get_bool("flag", false));
    // A number is not taken as a truth value: count is 3, yet the default false is returned.
    EXPECT_FALSE(s.get_bool("count", false));
    EXPECT_EQ(s.get_string("count", "d"), "d");
    EXPECT_EQ(s.get_string("links", "d"), "d");
    EXPECT_EQ(s.get_int("services.retry.count", 0), 2);
    // Malformed paths count as missing keys: empty, with an empty part at the start, middle or
    // end, or leading on through a text that has no children.
    for (const char* key : {"", ".", "missing", "services.", ".services", "services..time_url",
                            "version_text.more", "services.time_url.x"}) {
        EXPECT_EQ(s.get_string(key, "d"), "d") << key;
    }
}

TEST_F(SettingsTest, DamagedOrMissingFilesAreSkippedWithAWarning) {
    assets_.write("settings.json", kShipped);
    // Cut-off JSON, an array, an empty file and a bare text. The array and the text parse, but the
    // top level has to be an object.
    for (const char* damaged : {"{\"count\": ", "[1, 2]", "", "\"text\""}) {
        data_.write("settings.json", damaged);
        log::Capture capture;
        Settings::instance().load();
        EXPECT_TRUE(capture.contains(log::Level::Warning, "settings")) << damaged;
        EXPECT_EQ(Settings::instance().get_int("count", 0), 3) << damaged;
    }

    std::filesystem::remove(data_.path() / "settings.json");
    std::filesystem::remove(assets_.path() / "settings.json");
    log::Capture capture;
    Settings::instance().load();
    EXPECT_TRUE(capture.contains(log::Level::Warning, "settings"));
    // With both files gone the getter returns its default, so a load that finds nothing does not
    // keep the values of the load before it.
    EXPECT_EQ(Settings::instance().get_string("version_text", "none"), "none");
}

// A settings file in the data folder is the player's to edit: one nested 200,000 levels deep
// crashed every start, one with 60,000 keys stalled it.
TEST_F(SettingsTest, HostileDataFileIsSkippedLikeADamagedOne) {
    assets_.write("settings.json", kShipped);
    // The third text puts the nesting below an ordinary key, so the depth has to be caught inside
    // an object and not just at the top.
    const std::string hostile[] = {
        test::deep_arrays(200000),
        test::deep_objects(200000),
        "{\"services\": " + test::deep_objects(200000) + "}",
        test::wide_object(60000),
    };
    for (const std::string& text : hostile) {
        data_.write("settings.json", text);
        log::Capture capture;
        Settings::instance().load();
        EXPECT_TRUE(capture.contains(log::Level::Warning, "settings: ignoring damaged"));
        // The shipped values must be intact after the refusal, with nothing merged from the
        // damaged file.
        EXPECT_EQ(Settings::instance().get_int("count", 0), 3);
        EXPECT_EQ(Settings::instance().get_string("services.time_url", "?"), "http://time");
    }
}

TEST_F(SettingsTest, DeepAndBroadOverridesMerge) {
    assets_.write("settings.json", kShipped);
    // New keys beside merged objects at every level, and a chain as deep as a file may go.
    std::string chain = "\"end\"";
    // Wraps the text in 60 objects, each with the single key "n". With the top-level object the
    // file is then 61 objects deep.
    for (int i = 0; i < 60; ++i) chain = "{\"n\": " + chain + "}";
    // "aaa" and "zzz" sort before and after every shipped key, so the merge has to add at both
    // ends as well as inside links, services and retry.
    data_.write("settings.json", R"({"aaa": 1, "links": {"extra": "x", "more": {"y": 2}},
        "services": {"retry": {"count": 5, "delay": 3}, "new_url": "http://new"},
        "zzz": 2, "chain": )" + chain + "}");
    Settings& s = Settings::instance();
    s.load();
    EXPECT_EQ(s.get_int("aaa", 0), 1);
    EXPECT_EQ(s.get_int("zzz", 0), 2);
    EXPECT_EQ(s.get_string("links.store", "?"), "shop://game");
    EXPECT_EQ(s.get_string("links.extra", "?"), "x");
    EXPECT_EQ(s.get_int("links.more.y", 0), 2);
    EXPECT_EQ(s.get_string("services.time_url", "?"), "http://time");
    EXPECT_EQ(s.get_string("services.new_url", "?"), "http://new");
    EXPECT_EQ(s.get_int("services.retry.count", 0), 5);
    EXPECT_EQ(s.get_int("services.retry.delay", 0), 3);
    std::string key = "chain";
    // Builds "chain.n.n" and so on with 60 parts ".n", one for each wrapping above.
    for (int i = 0; i < 60; ++i) key += ".n";
    EXPECT_EQ(s.get_string(key, "?"), "end");
}

TEST_F(SettingsTest, TestValuesSitAboveFilesUntilCleared) {
    assets_.write("settings.json", kShipped);
    Settings& s = Settings::instance();
    s.load();
    s.set_for_test("services.time_url", "http://127.0.0.1:1234");
    s.set_for_test("new.key", 17);
    // Loading again must not drop the test values, and "new.key" must hold although no file has an
    // object "new".
    s.load();
    EXPECT_EQ(s.get_string("services.time_url", "?"), "http://127.0.0.1:1234");
    EXPECT_EQ(s.get_int("new.key", 0), 17);
    // Clearing uncovers the values from the files at once, without another load.
    s.clear_for_test();
    EXPECT_EQ(s.get_string("services.time_url", "?"), "http://time");
    EXPECT_EQ(s.get_int("new.key", 0), 0);
}

TEST_F(SettingsTest, ShippedFileLoads) {
    paths::set_assets_dir(std::filesystem::path(AD_SOURCE_DIR) / "assets");
    log::Capture capture;
    Settings::instance().load();
    // The data folder is empty here, so this also shows that a missing data file alone is no
    // reason for a warning.
    EXPECT_FALSE(capture.contains(log::Level::Warning, "settings"));
    EXPECT_EQ(Settings::instance().get_string("version_text", "?"), "1.0");
    EXPECT_EQ(Settings::instance().get_string("services.time_url", "?"), "");
}

}  // namespace
}  // namespace eng
