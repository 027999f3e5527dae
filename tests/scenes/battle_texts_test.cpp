// What a player reads in a battle and on its results screen comes from the localisation tables:
// the English texts as before, and every label follows a change of language.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "battle/director/gm.h"
#include "engine/base/json.h"
#include "engine/base/localization.h"
#include "engine/base/paths.h"
#include "engine/core/ui/graphics.h"
#include "engine/core/ui/ui_build.h"
#include "game/campaign_values.h"
#include "game/ids.h"
#include "harness/autoplay.h"
#include "tests/fixtures/headless.h"

namespace {

using testing_support::HeadlessTest;

class BattleTexts : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // A test language beside the shipped ones: every entry of English marked "ZZ ".
        eng::Localization& loc = eng::Localization::instance();
        std::filesystem::path shipped = eng::paths::assets_dir();
        std::filesystem::create_directories(assets_.path() / "locales");
        std::filesystem::copy_file(shipped / "locales/en.json",
                                   assets_.path() / "locales/en.json");
        std::ifstream in(shipped / "locales/en.json");
        std::stringstream text;
        text << in.rdbuf();
        eng::Json doc;
        ASSERT_TRUE(eng::parse_json(text.str(), doc));
        doc["name"] = "Test";
        for (auto& table : doc["tables"])
            for (auto& entry : table) entry = "ZZ " + entry.get<std::string>();
        std::ofstream(assets_.path() / "locales/zz.json") << doc.dump();
        eng::paths::set_assets_dir(assets_.path());
        loc.load();
        eng::paths::set_assets_dir(shipped);  // sprites and settings stay the shipped ones
        ASSERT_TRUE(loc.set_current("en"));
    }
    void TearDown() override {
        eng::Localization::instance().set_current("en");
        eng::Localization::instance().load();
        HeadlessTest::TearDown();
    }

    void start_battle() {
        mark_tutorials_shown();  // the battle runs from its first frame
        GM::levelBeingPlayed = 1;
        GM::AttackTimer = 3;
        GM::IsBankRageMode = GM::IsCapitalRageMode = GM::IsOilRigRageMode = false;
        GM::Cash = GM::Experience = 0;
        ASSERT_TRUE(load_scene(ids::scene::kUsa));
        step(2);
    }
    // The first label at or below the named object, found among inactive objects too.
    std::string shown(const char* name) {
        eng::GameObject* obj = world().find(name, true);
        if (!obj) return "<no " + std::string(name) + ">";
        eng::Text* t = eng::ui::label_of(*obj);
        return t ? t->text() : "<no label>";
    }
    bool language(const char* code) { return eng::Localization::instance().set_current(code); }

    testing_support::TempDir assets_;
};

TEST_F(BattleTexts, BattleLabelsComeFromTheTablesAndFollowTheLanguage) {
    start_battle();
    const char* tips[] = {"Tip: guns fire where you touch the sky.",
                          "Tip: launchers send an interceptor to the marker you place.",
                          "Tip: a building's shield takes the first hit.",
                          "Tip: buy ammunition before the magazine runs dry.",
                          "Tip: in Rage, protect the marked building at all costs."};
    const std::string tip = shown("Tip");
    EXPECT_NE(std::find(std::begin(tips), std::end(tips), tip), std::end(tips)) << tip;
    const std::string mission =
        "Protect at least " + std::to_string(100 - GM::live->winPercentage) + "% of the homes";
    struct Label {
        const char* name;
        std::string english;
    };
    const std::vector<Label> labels = {
        {"WavesText", "WAVES:3"},      {"CashText", "$0"},          {"XPText", "XP:0"},
        {"MissionText", mission},      {"BuyAmmoButton", "AMMO $2,000"},
        {"PausedText", "PAUSED"},      {"ResumeButton", "RESUME"},  {"QuitButton", "QUIT"},
        {"EMPText", "EMP"},            {"Tip", tip},
    };
    for (const Label& l : labels) EXPECT_EQ(shown(l.name), l.english) << l.name;

    // The pause menu is hidden while the language changes: it catches up when shown.
    ASSERT_TRUE(language("zz"));
    ASSERT_TRUE(click_button("PauseButton"));
    for (const Label& l : labels) EXPECT_EQ(shown(l.name), "ZZ " + l.english) << l.name;
    EXPECT_TRUE(click_button("ResumeButton"));

    // Numbers keep their "n0" form in any language.
    GM::Cash = 1234567;
    GM::Experience = 2500;
    step();
    EXPECT_EQ(shown("CashText"), "ZZ $1,234,567");
    EXPECT_EQ(shown("XPText"), "ZZ XP:2,500");
    ASSERT_TRUE(language("en"));
    EXPECT_EQ(shown("CashText"), "$1,234,567");
    EXPECT_EQ(shown("WavesText"), "WAVES:3");

    // The ammunition caption keeps the next purchase's price through a change of language.
    ASSERT_TRUE(click_button("BuyAmmoButton"));
    step();
    EXPECT_EQ(shown("BuyAmmoButton"), "AMMO $3,000");
    ASSERT_TRUE(language("zz"));
    EXPECT_EQ(shown("BuyAmmoButton"), "ZZ AMMO $3,000");
}

TEST_F(BattleTexts, ResultsLabelsComeFromTheTablesInTheCurrentLanguage) {
    GM::mission_end_state = 1;
    GM::Experience = 12345;
    GM::Cash = 0;
    ExperienceBar::playerlevel = 1;
    ASSERT_TRUE(language("zz"));
    ASSERT_TRUE(load_scene(ids::scene::kMissionStats));
    step();
    eng::GameObject* complete = world().find("MissionComplete");
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(eng::ui::label_of(*complete)->text(), "ZZ MISSION COMPLETE");
    EXPECT_EQ(shown("XPText"), "ZZ XP: 12,345");
    EXPECT_EQ(shown("XPDouble"), "ZZ x2");
    EXPECT_EQ(shown("DoubleCashButton"), "ZZ DOUBLE CASH");
    EXPECT_EQ(shown("NoInternet"), "ZZ No Internet");
    ASSERT_TRUE(language("en"));
    EXPECT_EQ(eng::ui::label_of(*complete)->text(), "MISSION COMPLETE");
    EXPECT_EQ(shown("XPText"), "XP: 12,345");
    // The panels of the other ends are hidden; shown, they read in the language of the moment.
    for (auto [panel, heading] : {std::pair{"MissionFailed", "MISSION FAILED"},
                                  std::pair{"MissionOver", "MISSION OVER"}}) {
        eng::GameObject* p = world().find(panel, true);
        ASSERT_NE(p, nullptr);
        p->set_active(true);
        EXPECT_EQ(eng::ui::label_of(*p)->text(), heading);
    }
}

}  // namespace
