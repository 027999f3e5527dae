/*
 * Exercises the process-wide text table singleton against small locale files written into a
 * temporary assets folder. The fixture points the assets path at that folder and loads; a test
 * then switches language, reads texts, or changes the files and loads again. The singleton and the
 * path outlive a test, so tear-down puts the old path back and reloads, which drops the temporary
 * tables. Warnings are part of the checked behaviour, so a log capture has to be alive before the
 * call that may log.
 */
#include "engine/base/localization.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "tests/engine/base/hostile_json.h"
#include "tests/engine/base/temp_dir.h"

namespace eng {
namespace {

class LocalizationTest : public ::testing::Test {
protected:
    // Covers the kinds of file load() must sort out: a full table, a partial one, an empty one,
    // one without a name, one cut off in mid-value and one that is not JSON by its extension.
    void SetUp() override {
        saved_assets_ = paths::assets_dir();
        paths::set_assets_dir(assets_.path());
        assets_.write("locales/en.json", R"({"name": "English", "tables": {
            "sceneLevels": {"title": "Levels", "reward": "You earned {amount} of {total}!"},
            "common": {"ok": "OK", "bad": 5}}})");
        assets_.write("locales/de.json", R"({"name": "Deutsch", "tables": {
            "sceneLevels": {"title": "Stufen"}}})");
        assets_.write("locales/aa.json", R"({"name": "Afar", "tables": {}})");
        assets_.write("locales/fr.json", R"({"tables": {"common": {"ok": "D'accord"}}})");
        assets_.write("locales/zz.json", R"({"name": "Broken", "tables": )");
        assets_.write("locales/notes.txt", "not a table");
        // The capture lives only inside SetUp, so what it saw is kept in a flag for the test
        // bodies.
        log::Capture capture;
        Localization::instance().load();
        load_warned_ = capture.contains(log::Level::Warning, "zz.json");
    }
    void TearDown() override {
        // The path has to change before the reload, or the singleton would read the temporary
        // tables again.
        paths::set_assets_dir(saved_assets_);
        Localization::instance().load();
    }

    test::TempDir assets_;
    std::filesystem::path saved_assets_;
    bool load_warned_ = false;
};

TEST_F(LocalizationTest, ListsLanguagesWithEnglishFirst) {
    auto& loc = Localization::instance();
    std::vector<std::string> codes, names;
    for (const Language& l : loc.languages()) {
        codes.push_back(l.code);
        names.push_back(l.name);
    }
    // English comes first although "aa" sorts before it, and the rest follow by code. The cut-off
    // "zz" is left out, and "fr" has no name of its own, so its code stands in for it.
    EXPECT_EQ(codes, (std::vector<std::string>{"en", "aa", "de", "fr"}));
    EXPECT_EQ(names, (std::vector<std::string>{"English", "Afar", "Deutsch", "fr"}));
    EXPECT_TRUE(load_warned_);
    EXPECT_EQ(loc.current(), "en");
}

// A file nested 200,000 levels deep and one with 60,000 keys must each be reported by file name
// and left out of the languages, while the good files of the same load still work.
TEST_F(LocalizationTest, HostileTablesAreSkippedLikeDamagedOnes) {
    assets_.write("locales/xd.json", R"({"name": "Deep", "tables": )" +
                                         test::deep_objects(200000) + "}");
    assets_.write("locales/xw.json",
                  R"({"name": "Wide", "tables": {"common": )" + test::wide_object(60000) + "}}");
    log::Capture capture;
    auto& loc = Localization::instance();
    loc.load();
    EXPECT_TRUE(capture.contains(log::Level::Warning, "xd.json"));
    EXPECT_TRUE(capture.contains(log::Level::Warning, "xw.json"));
    EXPECT_FALSE(loc.set_current("xd"));
    EXPECT_FALSE(loc.set_current("xw"));
    EXPECT_EQ(loc.get("sceneLevels", "title"), "Levels");
}

TEST_F(LocalizationTest, SwitchesLanguageAndFallsBackToEntryNames) {
    auto& loc = Localization::instance();
    EXPECT_EQ(loc.get("sceneLevels", "title"), "Levels");
    EXPECT_TRUE(loc.set_current("de"));
    EXPECT_EQ(loc.get("sceneLevels", "title"), "Stufen");
    // An unknown or empty code is refused and leaves the current language as it was, here "de".
    EXPECT_FALSE(loc.set_current("xx"));
    EXPECT_FALSE(loc.set_current(""));
    EXPECT_EQ(loc.current(), "de");

    log::Capture capture;
    // English has "OK" for this entry, so getting the lower-case "ok" shows that the entry's own
    // name is returned and not the English text.
    EXPECT_EQ(loc.get("common", "ok"), "ok");       // missing table in this language
    EXPECT_EQ(loc.get("common", "ok"), "ok");
    EXPECT_EQ(loc.get("sceneLevels", "nope"), "nope");
    ASSERT_TRUE(loc.set_current("en"));
    EXPECT_EQ(loc.get("common", "bad"), "bad");    // not a text
    EXPECT_EQ(loc.get("common", "ok"), "OK");
    auto warnings =
        std::count_if(capture.lines().begin(), capture.lines().end(),
                      [](const log::Line& l) { return l.level == log::Level::Warning; });
    // Four lookups failed but only three warnings came: the repeated common/ok in "de" is reported
    // once, then sceneLevels/nope and common/bad add one each.
    EXPECT_EQ(warnings, 3);
    EXPECT_TRUE(capture.contains(log::Level::Warning, "de/common/ok"));
}

TEST_F(LocalizationTest, FormatReplacesNamedArguments) {
    auto& loc = Localization::instance();
    EXPECT_EQ(loc.format("sceneLevels", "reward", {{"amount", "1,500"}, {"total", "3,000"}}),
              "You earned 1,500 of 3,000!");
    // An argument that was not given leaves its placeholder in the text, braces included.
    EXPECT_EQ(loc.format("sceneLevels", "reward", {{"amount", "5"}}), "You earned 5 of {total}!");

    struct Case {
        const char* text;
        const char* expected;
    };
    // Each case runs with n = "7" and m = "{amount}". Only a closed pair of braces around a known
    // name is replaced; in "{{n}}" that is the inner pair, so the outer braces stay and the result
    // is "{7}".
    const Case cases[] = {
        {"{n} and {n}", "7 and 7"},
        {"{n}{m}", "7{amount}"},          // inserted values are not searched again
        {"{{n}}", "{7}"},
        {"{", "{"},
        {"{n", "{n"},
        {"}{n}{", "}7{"},
        {"{unknown} {n}", "{unknown} 7"},
        {"{}", "{}"},
        {"no braces", "no braces"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Localization::substitute(c.text, {{"n", "7"}, {"m", "{amount}"}}), c.expected)
            << c.text;
    }
}

TEST_F(LocalizationTest, SubscribersHearActualChangesOnly) {
    auto& loc = Localization::instance();
    int a = 0, b = 0;
    int ta = loc.subscribe([&] { ++a; });
    int tb = loc.subscribe([&] { ++b; });
    ASSERT_NE(ta, tb);

    // The revision must stand still when a switch changes nothing, and grow when it does.
    uint64_t rev = loc.revision();
    loc.set_current("en");  // unchanged
    loc.set_current("xx");  // unknown
    EXPECT_EQ(a + b, 0);
    EXPECT_EQ(loc.revision(), rev);
    EXPECT_EQ(loc.subscriber_count(), 2);
    loc.set_current("de");
    EXPECT_GT(loc.revision(), rev);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    loc.unsubscribe(tb);
    loc.set_current("en");
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    loc.unsubscribe(ta);
    loc.unsubscribe(ta);  // twice is harmless

    // A callback that removes itself and the one after it.
    int self = 0, later = 0, t_later = 0;
    // Declared before subscribing because the callback captures it by reference: the token is
    // known only once subscribe() has returned, and is read when the callback runs.
    int t_self = 0;
    t_self = loc.subscribe([&] {
        ++self;
        loc.unsubscribe(t_self);
        loc.unsubscribe(t_later);
    });
    t_later = loc.subscribe([&] { ++later; });
    // This switch calls the first callback, which removes both. The second must not run even
    // though it was subscribed when the round began, and the switch back to "en" then reaches
    // neither.
    loc.set_current("de");
    loc.set_current("en");
    EXPECT_EQ(self, 1);
    EXPECT_EQ(later, 0);
}

TEST_F(LocalizationTest, ReloadKeepsTheCurrentLanguageWhileItExists) {
    auto& loc = Localization::instance();
    ASSERT_TRUE(loc.set_current("de"));
    uint64_t rev = loc.revision();
    // The revision grows on a reload even when the language stays the same, so a holder of old
    // texts can tell that they need fetching again.
    loc.load();
    EXPECT_GT(loc.revision(), rev);  // texts fetched before may be out of date
    EXPECT_EQ(loc.current(), "de");
    std::filesystem::remove(assets_.path() / "locales/de.json");
    // When the current language has gone, load() falls back to English, then to the first language
    // left ("aa"), and with none at all to an empty code, where lookups still give the entry name.
    loc.load();
    EXPECT_EQ(loc.current(), "en");

    std::filesystem::remove(assets_.path() / "locales/en.json");
    loc.load();
    EXPECT_EQ(loc.current(), "aa");
    std::filesystem::remove_all(assets_.path() / "locales");
    loc.load();
    EXPECT_TRUE(loc.languages().empty());
    EXPECT_EQ(loc.current(), "");
    EXPECT_EQ(loc.get("common", "ok"), "ok");
}

TEST_F(LocalizationTest, ListsAndTestsEntriesWithoutWarnings) {
    auto& loc = Localization::instance();
    log::Capture capture;
    EXPECT_TRUE(loc.has("de", "sceneLevels", "title"));
    // Only English has "reward", so has() looks in the named language alone, with no fallback.
    EXPECT_FALSE(loc.has("de", "sceneLevels", "reward"));
    EXPECT_FALSE(loc.has("de", "common", "ok"));
    EXPECT_FALSE(loc.has("xx", "sceneLevels", "title"));
    EXPECT_FALSE(loc.has("en", "common", "bad"));  // not a text
    using Entries = std::vector<std::pair<std::string, std::string>>;
    // Entries come sorted by table and then by key. "common/bad" holds a number and is left out,
    // in line with has().
    EXPECT_EQ(loc.entries("en"),
              (Entries{{"common", "ok"}, {"sceneLevels", "reward"}, {"sceneLevels", "title"}}));
    EXPECT_TRUE(loc.entries("xx").empty());
    EXPECT_TRUE(capture.lines().empty());

    // Into a reused text: what was there before goes.
    std::string out = "old text that is longer";
    Localization::substitute("{n}%", {{"n", "25"}}, out);
    EXPECT_EQ(out, "25%");
}

TEST_F(LocalizationTest, ShippedEnglishLoads) {
    // Replaces the fixture's temporary folder with the assets below AD_SOURCE_DIR; tear-down still
    // restores the path saved at the start.
    paths::set_assets_dir(std::filesystem::path(AD_SOURCE_DIR) / "assets");
    Localization::instance().load();
    ASSERT_FALSE(Localization::instance().languages().empty());
    EXPECT_EQ(Localization::instance().languages().front().code, "en");
    EXPECT_EQ(Localization::instance().languages().front().name, "English");
}

}  // namespace
}  // namespace eng
