// The shipped localisation tables: every language holds every entry the game shows, with the
// same arguments, and the English texts read as the game has always shown them.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "engine/base/localization.h"
#include "engine/base/paths.h"
#include "game/texts.h"

namespace {

// The "{name}" placeholders of a text, with the "$" of an amount shown in dollars ("${cash}").
std::set<std::string> placeholders(std::string_view text) {
    std::set<std::string> out;
    for (size_t open = text.find('{'); open != std::string_view::npos;
         open = text.find('{', open + 1)) {
        size_t close = text.find('}', open + 1);
        if (close == std::string_view::npos) break;
        std::string name(text.substr(open + 1, close - open - 1));
        out.insert(open > 0 && text[open - 1] == '$' ? "$" + name : name);
    }
    return out;
}

class Texts : public ::testing::Test {
protected:
    void SetUp() override {
        loc.load();
        ASSERT_TRUE(loc.set_current("en"));
    }
    void TearDown() override { loc.set_current("en"); }
    eng::Localization& loc = eng::Localization::instance();
};

TEST_F(Texts, EveryLanguageHoldsEveryEntryWithTheSameArguments) {
    // A damaged table is skipped when loading; a shipped one must load.
    std::set<std::string> files, loaded;
    for (const auto& f : std::filesystem::directory_iterator(eng::paths::assets_dir() / "locales"))
        if (f.path().extension() == ".json") files.insert(f.path().stem().string());
    for (const eng::Language& lang : loc.languages()) loaded.insert(lang.code);
    EXPECT_EQ(loaded, files);
    ASSERT_FALSE(loc.languages().empty());
    const auto english = loc.entries("en");
    for (const texts::Entry& e : texts::kUsed)
        EXPECT_TRUE(loc.has("en", e.table, e.entry)) << e.table << "/" << e.entry;
    for (const eng::Language& lang : loc.languages()) {
        SCOPED_TRACE(lang.code);
        // The same entries in every language: none missing, none left over.
        EXPECT_EQ(loc.entries(lang.code), english);
        for (const auto& [table, entry] : english) {
            ASSERT_TRUE(loc.set_current("en"));
            std::set<std::string> args = placeholders(loc.get(table, entry));
            ASSERT_TRUE(loc.set_current(lang.code));
            const std::string text = loc.get(table, entry);
            EXPECT_FALSE(text.empty()) << table << "/" << entry;
            EXPECT_EQ(placeholders(text), args) << table << "/" << entry;
        }
    }
}

TEST_F(Texts, EnglishReadsAsTheBattleHasAlwaysShownIt) {
    namespace b = texts::battle;
    namespace m = texts::mission_stats;
    struct Case {
        std::string_view table, entry;
        std::vector<eng::LocArg> args;
        const char* shown;
    };
    const Case cases[] = {
        {texts::kBattle, b::kWaves, {{"waves", "12"}}, "WAVES:12"},
        {texts::kBattle, b::kWavesEndless, {}, "WAVES: Endless"},
        {texts::kBattle, b::kCash, {{"cash", "1,234,567"}}, "$1,234,567"},
        {texts::kBattle, b::kExperience, {{"xp", "391"}}, "XP:391"},
        {texts::kBattle, b::kProtectHomes, {{"percent", "25"}},
         "Protect at least 25% of the homes"},
        {texts::kBattle, b::kProtectCapital, {}, "Protect the Capital Building"},
        {texts::kBattle, b::kBuyAmmo, {{"price", "2,000"}}, "AMMO $2,000"},
        {texts::kMissionStats, m::kExperience, {{"xp", "12,345"}}, "XP: 12,345"},
        {texts::kMissionStats, m::kNoInternet, {}, "No Internet"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loc.format(c.table, c.entry, c.args), c.shown) << c.entry;
}

}  // namespace
