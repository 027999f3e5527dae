// The battle director: goal, set-up, HUD, lost share and the three ends.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/director/gm.h"
#include "game/campaign_values.h"
#include "campaign/level_changer.h"
#include "engine/core/audio_source.h"
#include "engine/core/report.h"
#include "engine/core/time.h"
#include "engine/core/ui/graphics.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "tests/battle/battle_rows.h"
#include "tests/fixtures/headless.h"

namespace {

// Index the battle scene is registered under. The report test takes the next one, 901, for a scene
// without a director, so the two must stay distinct.
constexpr int kBattleScene = 900;


// Much of the battle's state sits in static fields of GM, which outlive a scene. Tests therefore
// write the level, the wave count and the rage flags before load_battle. What the load draws or
// clears, such as winPercentage and Experience, they write after it. A step then lets the director
// act on those values.
class GmTest : public testing_support::HeadlessTest {
protected:
    // Both calls come before the test body, so whatever statics a test writes afterwards are not
    // overwritten by them.
    void SetUp() override {
        HeadlessTest::SetUp();
        play_level_one();
    }

    // A battle scene of this name: the director with its labels, turret and alarm, and a row of
    // buildings. `extra` adds more before the scene wakes.
    GM& load_battle(const std::string& scene, int building_count = 13,
                    std::function<void(eng::World&)> extra = {}) {
        // The builder runs when the scene is loaded, so the count and `extra` are captured by
        // value. Tests may call load_battle repeatedly on the same index, with another name or
        // level each time.
        world().scenes().add(kBattleScene, scene, [this, building_count, extra](eng::World& w) {
            for (int i = 0; i < building_count; ++i) {
                auto& b = w.create("building" + std::to_string(i));
                b.set_tag("buildings");
                // The row stands on y = -14 with 6 units between neighbours: building 0 at x =
                // -36, building 6 at x = 0 and, with the usual 13, the last one at x = 36.
                b.transform().set_position(eng::Vec3{-36.0f + 6.0f * float(i), -14.0f, 0});
            }
            auto& obj = w.create("GM");
            // Makes a child of the director's object with a Text of its own. The reference it
            // returns is wired into the director further down.
            auto label = [&w, &obj](const char* name) -> eng::Text& {
                auto& o = w.create(name, &obj.transform());
                return o.add_component<eng::Text>();
            };
            auto& waves = label("waves");
            auto& cash = label("cash");
            auto& xp = label("xp");
            auto& mission = label("mission");
            auto& turret = w.create("Centurion");
            // Switched off to begin with, so a test that finds the turret active knows that the
            // director turned it on.
            turret.set_active(false);
            auto& alarm = obj.add_component<eng::AudioSource>("alarm");
            auto& gm = obj.add_component<GM>();
            // The references are filled in while the scene is still being built, because the
            // director needs them as soon as it wakes: the goal text is read straight after a
            // load, before any step.
            gm.Wavestext = waves;
            gm.Cashtext = cash;
            gm.experiencetext = xp;
            gm.target_of_the_mission_text = mission;
            gm.centurion = turret;
            gm.alarm = alarm;
            // The default argument is an empty std::function, and calling an empty one throws
            // std::bad_function_call.
            if (extra) extra(w);
        });
        // EXPECT is used here because the ASSERT macros return without a value and do not compile
        // in a function that returns a reference.
        EXPECT_TRUE(load_scene(kBattleScene));
        // The director is fetched through its static handle, since the builder's own reference
        // ends with the lambda.
        GM* gm = GM::live.get();
        EXPECT_NE(gm, nullptr);
        return *gm;
    }

    // An empty profile, for rows that must not see each other's stored values.
    void fresh_profile() {
        // The directory objects are kept until the fixture goes, so opening a new profile never
        // takes away the directory of an earlier one in the middle of a test.
        profiles_.push_back(std::make_unique<testing_support::TempDir>());
        eng::prefs().open(profiles_.back()->path());
    }

    // A bare object with a tag and no collider or script is enough, because the director looks for
    // attackers by tag. The reference lets the test deactivate or destroy it later.
    eng::GameObject& spawn_tagged(const std::string& tag) {
        auto& o = world().create("attacker");
        o.set_tag(tag);
        return o;
    }

private:
    std::vector<std::unique_ptr<testing_support::TempDir>> profiles_;
};

// ---------------------------------------------------------------- goal and mission text

TEST_F(GmTest, WinPercentageBandsByLevel) {
    struct Row {
        int level, lo, hi;
    };
    const Row rows[] = {{0, 70, 79},  {1, 70, 79},  {9, 70, 79},  {10, 50, 59},
                        {19, 50, 59}, {20, 30, 39}, {25, 30, 39}, {40, 30, 39}};
    for (const Row& r : rows) {
        // A single load could land in the right band by luck, so each level is loaded six times.
        for (int rep = 0; rep < 6; ++rep) {
            // Must be set before the load: the goal and its text are checked below without a step
            // in between.
            GM::levelBeingPlayed = r.level;
            GM& gm = load_battle("USA");
            SCOPED_TRACE("level " + std::to_string(r.level));
            EXPECT_GE(gm.winPercentage, r.lo);
            EXPECT_LE(gm.winPercentage, r.hi);
            // The text gives the other side of the goal. With a winPercentage of 73 it reads
            // "Protect at least 27% of the homes".
            EXPECT_EQ(gm.target_of_the_mission_text->text(),
                      "Protect at least " + std::to_string(100 - gm.winPercentage) +
                          "% of the homes");
        }
    }
}

// A rage flag overrides the level band: level 25 alone would give 30 to 39. The wave label also
// ignores the 1000 in AttackTimer and shows the endless text.
TEST_F(GmTest, RageVariantsAlwaysHaveAHundredAndTheirText) {
    struct Row {
        // Points at the static flag itself, so one loop can switch on each mode in turn.
        bool* flag;
        const char* text;
    };
    const Row rows[] = {{&GM::IsCapitalRageMode, "Protect the Capital Building"},
                        {&GM::IsBankRageMode, "Protect the Bank Building"},
                        {&GM::IsOilRigRageMode, "Protect the Oil Rig"}};
    for (const Row& r : rows) {
        // The flags are static, so the previous row's must be cleared before this row sets its
        // own. A capital flag left set would win over the bank and oil rig rows.
        next_battle();
        *r.flag = true;
        GM::levelBeingPlayed = 25;
        GM::AttackTimer = 1000;
        GM& gm = load_battle("Rage");
        EXPECT_EQ(gm.winPercentage, 100);
        EXPECT_EQ(gm.target_of_the_mission_text->text(), r.text);
        step();
        EXPECT_EQ(gm.Wavestext->text(), "WAVES: Endless");
    }
    // Capital wins over the others when several are set.
    next_battle();
    GM::IsBankRageMode = GM::IsCapitalRageMode = true;
    EXPECT_EQ(load_battle("Rage").target_of_the_mission_text->text(),
              "Protect the Capital Building");
}

// The delay counts game time, not frames. Ten seconds at scale 0 leave the text up, 3.4 seconds at
// scale 1 still do, and 0.2 more make 3.6, which is past the limit of 3.5.
TEST_F(GmTest, MissionTextHidesAfterThreeAndAHalfGameSeconds) {
    GM& gm = load_battle("USA");
    eng::GameObject& text = gm.target_of_the_mission_text->game_object();
    eng::Time::set_time_scale(0);
    step_seconds(10);  // paused: game time stands still
    EXPECT_TRUE(text.active_self());
    eng::Time::set_time_scale(1);
    step_seconds(3.4f);
    EXPECT_TRUE(text.active_self());
    step_seconds(0.2f);
    EXPECT_FALSE(text.active_self());
}

// ---------------------------------------------------------------- set-up

TEST_F(GmTest, SetUpCollectsTheCityAndResetsTheBattle) {
    // Leftovers of the previous battle.
    GM::lostInfra = 4;
    // Every leftover is given a value other than the one expected below, so a reset that misses a
    // field shows up.
    GM::missilehit = GM::jethit = GM::Bombhit = GM::nukehit = 7;
    GM::Experience = 500;
    GM::Cash = 900;
    GM::mission_end_state = 1;
    GM::IsProtectedBuildingHit = true;
    // Waves still to come keep the mission from completing in the first step, which would set
    // mission_end_state to 1 and spoil the check for 0.
    GM::AttackTimer = 5;
    GM& gm = load_battle("USA", 13);
    step();
    EXPECT_EQ(GM::startInfra, 13.0f);
    EXPECT_EQ(GM::lostInfra, 0.0f);
    EXPECT_EQ(GM::missilehit + GM::jethit + GM::Bombhit + GM::nukehit, 0);
    EXPECT_EQ(GM::Experience, 0);
    EXPECT_EQ(GM::Cash, 0);
    EXPECT_EQ(GM::mission_end_state, 0);
    EXPECT_FALSE(GM::IsProtectedBuildingHit);
    EXPECT_FALSE(gm.missioncompleted);
    EXPECT_FALSE(gm.missionfailed);
    // The two lists run in parallel: entry i of buildingslocation is the place of building i. Both
    // sizes are asserted because the loop below indexes them side by side.
    ASSERT_EQ(gm.buildings.size(), 13u);
    ASSERT_EQ(gm.buildingslocation.size(), 13u);
    for (size_t i = 0; i < 13; ++i) {
        EXPECT_EQ(gm.buildings[i]->transform().position().x, gm.buildingslocation[i].x);
        EXPECT_EQ(gm.buildingslocation[i].y, -14.0f);
    }
    EXPECT_TRUE(gm.alarm->is_playing());
}

// Only a stored 1 brings the turret out; a missing key, 0 and 2 all leave it off. The row without
// a stored value must come first, because the later rows write the key and share one profile.
TEST_F(GmTest, TurretFollowsTheStoredOwnership) {
    struct Row {
        bool stored;
        int value;
        bool active;
    };
    const Row rows[] = {{false, 0, false}, {true, 1, true}, {true, 0, false}, {true, 2, false}};
    for (const Row& r : rows) {
        if (r.stored) eng::prefs().set_int("IsCenturionOwned", r.value);
        GM& gm = load_battle("USA");
        step();
        EXPECT_EQ(gm.centurion->active_self(), r.active) << "stored " << r.value;
    }
}

TEST_F(GmTest, HudTexts) {
    GM::AttackTimer = 12;
    GM& gm = load_battle("USA");
    step();
    // The number follows the colon directly, while the endless text of Rage has a space there.
    EXPECT_EQ(gm.Wavestext->text(), "WAVES:12");
    EXPECT_EQ(gm.Cashtext->text(), "$0");
    EXPECT_EQ(gm.experiencetext->text(), "XP:0");
    // The labels are refreshed from the static fields by the step, so new values only show after
    // it. Cash is grouped in thousands, and a minus sign goes between the dollar sign and the
    // digits.
    GM::Cash = 1234567;
    GM::Experience = 391;
    GM::AttackTimer = 7;
    step();
    EXPECT_EQ(gm.Wavestext->text(), "WAVES:7");
    EXPECT_EQ(gm.Cashtext->text(), "$1,234,567");
    EXPECT_EQ(gm.experiencetext->text(), "XP:391");
    GM::Cash = -200;  // bought ammunition may take cash below zero
    step();
    EXPECT_EQ(gm.Cashtext->text(), "$-200");
}

// ---------------------------------------------------------------- lost share

TEST(GmLostShare, RoundsHalvesToEvenAndNeverDividesByZero) {
    // Lost and start are numbers of buildings; share is the percentage as a whole number, which is
    // why the floats can be compared exactly. The function is static and needs no scene, hence the
    // plain TEST.
    struct Row {
        float lost, start, share;
    };
    // 9 of 13 is 69.23 and gives 69; 10 of 13 is 76.92 and gives 77. An exact half goes to the
    // even neighbour: 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives 38. With a start of 0
    // the share is 0, even if 3 are counted as lost.
    const Row rows[] = {
        {0, 13, 0},    {9, 13, 69},   {10, 13, 77}, {13, 13, 100},
        {1, 8, 12},    {3, 8, 38},    {5, 8, 62},   {7, 8, 88},  // exact halves
        {27, 200, 14},                                         // 13.5
        {0, 0, 0},     {3, 0, 0},                              // no city at all
    };
    for (const Row& r : rows)
        EXPECT_EQ(GM::lost_share(r.lost, r.start), r.share) << r.lost << "/" << r.start;
}

// 0 divided by 0 would be NaN, which compares false with everything and would make any test
// against the goal meaningless. A share of 0 lies under each goal, so zero waves and a clear sky
// complete the mission at once.
TEST_F(GmTest, BattleWithoutBuildingsHasNoLostShareAndCompletes) {
    GM::AttackTimer = 0;
    GM& gm = load_battle("USA", 0);
    step();
    EXPECT_EQ(GM::startInfra, 0.0f);
    EXPECT_EQ(GM::lostInfraPercentage, 0.0f);
    // The check above already fails on NaN; this one names the cause.
    EXPECT_FALSE(std::isnan(GM::lostInfraPercentage));
    EXPECT_TRUE(gm.missioncompleted);
    EXPECT_EQ(GM::mission_end_state, 1);
}

// ---------------------------------------------------------------- failure

TEST_F(GmTest, LosingTheTenthOfThirteenFailsAtSeventyFive) {
    // Waves remain, so completion stays out of the way and the lost share alone decides.
    GM::AttackTimer = 5;
    GM& gm = load_battle("USA");
    // The load draws a goal of its own, so it is pinned afterwards. At 75, nine of thirteen lost
    // (69%) is still within it and ten (77%) is beyond it.
    gm.winPercentage = 75;
    step();
    // Written after the load, because set-up puts Experience back to 0.
    GM::Experience = 1000;
    ExperienceBar::currentExperience = 50;
    GM::lostInfra = 9;
    step();
    EXPECT_EQ(GM::lostInfraPercentage, 69.0f);
    EXPECT_FALSE(gm.missionfailed);
    EXPECT_FALSE(LevelChanger::fade);

    GM::lostInfra = 10;
    step();
    EXPECT_EQ(GM::lostInfraPercentage, 77.0f);
    EXPECT_TRUE(gm.missionfailed);
    EXPECT_FALSE(gm.missioncompleted);
    // Failure leaves the same 0 as a battle that is still running; missionfailed tells the two
    // apart.
    EXPECT_EQ(GM::mission_end_state, 0);
    EXPECT_TRUE(LevelChanger::fade);
    // The end doubles the battle's XP, 1000 to 2000, and adds the doubled figure to the running
    // total: 50 + 2000 = 2050. That total is also stored.
    EXPECT_EQ(GM::Experience, 2000);
    EXPECT_EQ(ExperienceBar::currentExperience, 2050.0f);
    EXPECT_EQ(eng::prefs().get_float("currentExperience", -1), 2050.0f);

    // Failing happens once: more losses change nothing.
    LevelChanger::fade = false;
    GM::lostInfra = 12;
    step();
    // The flag was cleared above, so a second failure would show here, and in Experience as 4000.
    EXPECT_FALSE(LevelChanger::fade);
    EXPECT_EQ(GM::Experience, 2000);
}

// While an object tagged NukeExplosion exists, failure has to wait. 11 of 13 lost is 85%, well
// over the goal of 75, so only the blast holds it back during the three steps.
TEST_F(GmTest, NuclearBlastHoldsBackFailureButNotCompletion) {
    GM::AttackTimer = 5;
    GM& gm = load_battle("USA");
    gm.winPercentage = 75;
    step();
    auto& blast = spawn_tagged("NukeExplosion");
    GM::lostInfra = 11;
    step(3);
    EXPECT_FALSE(gm.missionfailed);
    world().destroy(blast);  // gone at the end of the next frame
    // One step for the blast to leave the world and one for the director to look at a sky without
    // it.
    step(2);
    EXPECT_TRUE(gm.missionfailed);
    EXPECT_EQ(GM::mission_end_state, 0);

    // Completion goes ahead under a blast.
    next_battle();
    GM::AttackTimer = 0;
    // The drawn goal can stay as it is, since nothing is lost and a share of 0 is under every
    // band.
    load_battle("USA");
    spawn_tagged("NukeExplosion");
    step();
    EXPECT_TRUE(GM::live->missioncompleted);
    EXPECT_EQ(GM::mission_end_state, 1);
}

// ---------------------------------------------------------------- completion

TEST_F(GmTest, CompletionWaitsForAttackersOfTheFiveTags) {
    // Waves and losses are both at 0 in each row, so the attacker alone stands between the battle
    // and its completion.
    for (const char* tag : {"missile", "Bomber", "jet", "Bomb", "ClusterSubmunition"}) {
        // The previous row ended with the fade on, and this one expects it off while the attacker
        // is there, so the shared state has to be put back first.
        next_battle();
        GM::AttackTimer = 0;
        GM& gm = load_battle("USA");
        auto& attacker = spawn_tagged(tag);
        step(5);
        EXPECT_FALSE(gm.missioncompleted) << tag;
        EXPECT_FALSE(LevelChanger::fade) << tag;
        // An inactive attacker is not in the sky.
        attacker.set_active(false);
        step();
        EXPECT_TRUE(gm.missioncompleted) << tag;
        EXPECT_EQ(GM::mission_end_state, 1) << tag;
        EXPECT_TRUE(LevelChanger::fade) << tag;
    }
}

// Counterpart of the test above: objects with these tags may still be around when the battle
// completes. A nuclear blast delays failure, but not this end.
TEST_F(GmTest, DecoysAndWarheadsDoNotHoldBackCompletion) {
    for (const char* tag : {"ICBM", "EnemyBullet", "Flare", "NukeExplosion", "Untagged"}) {
        next_battle();
        GM::AttackTimer = 0;
        GM& gm = load_battle("USA");
        spawn_tagged(tag);
        step();
        EXPECT_TRUE(gm.missioncompleted) << tag;
    }
}

// A clear sky is not enough. With two waves to come, ten steps pass without an end; the first step
// with AttackTimer at 0 brings it.
TEST_F(GmTest, CompletionNeedsWavesAtZero) {
    GM::AttackTimer = 2;
    GM& gm = load_battle("USA");
    step(10);
    EXPECT_FALSE(gm.missioncompleted);
    GM::AttackTimer = 0;
    step();
    EXPECT_TRUE(gm.missioncompleted);
}

// The tenth loss and the end of the last bomb fall into the same step. Completion also needs the
// share to be within the goal, so 77 against 75 fails the mission, and the empty sky in the steps
// after must not turn that into a win.
TEST_F(GmTest, BuildingLostWhileTheLastBombFallsFailsInstead) {
    GM::AttackTimer = 0;
    GM& gm = load_battle("USA");
    gm.winPercentage = 75;
    auto& bomb = spawn_tagged("Bomb");
    step();
    // 69% is within the goal, so at this point it is only the bomb that holds back completion.
    GM::lostInfra = 9;
    step();
    EXPECT_FALSE(gm.missioncompleted);
    GM::lostInfra = 10;  // the bomb's building
    world().destroy(bomb);
    step();
    EXPECT_TRUE(gm.missionfailed);
    EXPECT_FALSE(gm.missioncompleted);  // the share is above the goal now
    step(5);
    EXPECT_FALSE(gm.missioncompleted);
    EXPECT_EQ(GM::mission_end_state, 0);
}

// Completion is not final: a share that passes the goal later still turns the mission into a
// failure and sets the end state back to 0. The XP was booked at completion and must not be booked
// again.
TEST_F(GmTest, FailureAfterCompletionBooksTheXpOnce) {
    GM::AttackTimer = 0;
    eng::prefs().set_int("USlevelReached", 1);
    GM& gm = load_battle("USA");
    gm.winPercentage = 75;
    eng::GameObject& missile = spawn_tagged("missile");
    step();
    ASSERT_FALSE(gm.missioncompleted);
    GM::Experience = 1500;  // the last missile's kill, doubled by the end
    ExperienceBar::currentExperience = 100;
    missile.set_active(false);
    step();
    ASSERT_TRUE(gm.missioncompleted);
    // 1500 doubles to 3000, the total rises from 100 to 3100, and the nation's power, not stored
    // yet, falls from its starting 700000 by the same 3000.
    EXPECT_EQ(GM::Experience, 3000);
    EXPECT_EQ(ExperienceBar::currentExperience, 3100.0f);
    EXPECT_EQ(eng::prefs().get_float("USAEnemy_currentPower", 0), 700000.0f - 3000.0f);

    // Cleared so that the failure has to start the fade itself.
    LevelChanger::fade = false;
    GM::lostInfra = 10;
    step();
    EXPECT_TRUE(gm.missionfailed);
    EXPECT_EQ(GM::mission_end_state, 0);
    EXPECT_TRUE(LevelChanger::fade);
    // A second booking would give 6000 here and 9100 in the total.
    EXPECT_EQ(GM::Experience, 3000);
    EXPECT_EQ(ExperienceBar::currentExperience, 3100.0f);
    EXPECT_EQ(eng::prefs().get_float("currentExperience", 0), 3100.0f);
}

// Level 0 shares the lowest band, 70 to 79, and ends like any other win. The unlock needs the
// played level to equal the highest one, which counts as 1 while its key is missing, so the key
// stays unwritten.
TEST_F(GmTest, EnteredWithoutALevelButtonCompletesOnAClearSky) {
    GM::levelBeingPlayed = 0;
    GM::AttackTimer = 0;
    GM& gm = load_battle("Israel");
    EXPECT_GE(gm.winPercentage, 70);
    EXPECT_LE(gm.winPercentage, 79);
    step();
    EXPECT_TRUE(gm.missioncompleted);
    EXPECT_EQ(GM::mission_end_state, 1);
    // Level 0 is not the stored highest level (1): nothing unlocks.
    EXPECT_EQ(eng::prefs().get_int("IsraellevelReached", -1), -1);
}

// A win raises the stored level by one only if the level played is that highest one: with 3
// stored, playing 3 gives 4 and playing 2 leaves 3. A missing key counts as 1, so level 1 writes 2
// and level 2 writes nothing.
TEST_F(GmTest, CompletionUnlocksOnlyFromTheHighestLevel) {
    struct Row {
        const char* scene;
        const char* key;
        // The director's static copy of the key. It is filled when the scene loads, with 1 for a
        // missing key.
        int* field;
        int stored;  // 0: not stored
        int level;
        int expect_stored;  // -1: still not stored
    };
    const Row rows[] = {
        {"China", "ChinalevelReached", &GM::ChinalevelReached, 3, 3, 4},
        {"China", "ChinalevelReached", &GM::ChinalevelReached, 3, 2, 3},
        {"USA", "USlevelReached", &GM::USlevelReached, 0, 1, 2},
        {"USA", "USlevelReached", &GM::USlevelReached, 0, 2, -1},
        {"Russia", "RussialevelReached", &GM::RussialevelReached, 7, 7, 8},
        {"Israel", "IsraellevelReached", &GM::IsraellevelReached, 2, 2, 3},
        {"Ukraine", "UkrainelevelReached", &GM::UkrainelevelReached, 5, 5, 6},
        {"DPRK", "DPRKlevelReached", &GM::DPRKlevelReached, 4, 4, 5},
        {"Iran", "IranlevelReached", &GM::IranlevelReached, 9, 9, 10},
    };
    for (const Row& r : rows) {
        // Rows share keys. In one profile the first USA row would leave a 2 behind, and the
        // second, played at level 2, would then unlock 3 where nothing is expected.
        fresh_profile();
        next_battle();
        if (r.stored) eng::prefs().set_int(r.key, r.stored);
        GM::levelBeingPlayed = r.level;
        GM::AttackTimer = 0;
        load_battle(r.scene);
        EXPECT_EQ(*r.field, r.stored ? r.stored : 1) << r.scene << " loaded at creation";
        step();
        SCOPED_TRACE(std::string(r.scene) + " level " + std::to_string(r.level));
        EXPECT_EQ(GM::mission_end_state, 1);
        EXPECT_EQ(eng::prefs().get_int(r.key, -1), r.expect_stored);
        if (r.expect_stored > 0) {
            EXPECT_EQ(*r.field, r.expect_stored);
        }
    }
}

// The nation's power falls by the doubled XP, so 1000 earned takes 2000. Without a stored value
// the nation's own starting figure is used, and there is no floor: 1000 stored for Iran ends at
// -1000.
TEST_F(GmTest, CompletionLowersTheNationsEnemyPower) {
    struct Row {
        const char* scene;
        const char* key;
        float stored;  // < 0: not stored
        float expect;
    };
    const Row rows[] = {
        {"USA", "USAEnemy_currentPower", -1, 700000.0f - 2000.0f},
        {"Russia", "RussiaEnemy_currentPower", 5000.0f, 3000.0f},
        {"DPRK", "DPRKEnemy_currentPower", -1, 8000000.0f - 2000.0f},
        {"Iran", "IranEnemy_currentPower", 1000.0f, -1000.0f},
    };
    for (const Row& r : rows) {
        fresh_profile();
        next_battle();
        if (r.stored >= 0) eng::prefs().set_float(r.key, r.stored);
        GM::AttackTimer = 0;
        GM& gm = load_battle(r.scene);
        // The XP of the battle comes in while the last missile is in the air.
        eng::GameObject& missile = spawn_tagged("missile");
        step();
        // Earned after the first step because set-up clears Experience. The missile keeps the
        // battle open until then.
        GM::Experience = 1000;
        missile.set_active(false);
        step();
        ASSERT_TRUE(gm.missioncompleted) << r.scene;
        // The fallback -99 is not expected in any row, so a key that was never written cannot
        // pass.
        EXPECT_EQ(eng::prefs().get_float(r.key, -99), r.expect) << r.scene;
    }
}

TEST_F(GmTest, CompletionOutsideTheNationsStoresNoNationValues) {
    GM::AttackTimer = 0;
    // In a nation's scene, level 1 without a stored key would unlock level 2. The scene name
    // decides the nation, and this name belongs to none.
    GM::levelBeingPlayed = 1;
    GM& gm = load_battle("Sandbox");
    step();
    EXPECT_TRUE(gm.missioncompleted);
    EXPECT_EQ(GM::mission_end_state, 1);
    EXPECT_EQ(eng::prefs().get_int("USlevelReached", -1), -1);
    EXPECT_EQ(eng::prefs().get_float("USAEnemy_currentPower", -1), -1.0f);
}

// ---------------------------------------------------------------- Rage

TEST_F(GmTest, RageNeverFailsByShare) {
    GM::IsBankRageMode = true;
    GM::levelBeingPlayed = 25;
    GM::AttackTimer = 1000;
    GM& gm = load_battle("Rage");
    step();
    // Losing all 13 gives a share of 100, the same as the goal in Rage, and neither end follows
    // from it.
    GM::lostInfra = 13;
    step(5);
    EXPECT_EQ(GM::lostInfraPercentage, 100.0f);
    EXPECT_FALSE(gm.missionfailed);
    EXPECT_FALSE(gm.missioncompleted);
    EXPECT_FALSE(LevelChanger::fade);
}

// A hit on the protected building ends Rage as a completion with end state 2. Under a nuclear
// blast the hit stays pending and takes effect once the blast is gone.
TEST_F(GmTest, ProtectedBuildingEndsRageUnlessANuclearBlastIsOnScreen) {
    GM::IsCapitalRageMode = true;
    GM::levelBeingPlayed = 25;
    GM::AttackTimer = 1000;
    GM& gm = load_battle("Rage");
    step();
    GM::Experience = 600;
    auto& blast = spawn_tagged("NukeExplosion");
    GM::IsProtectedBuildingHit = true;
    step(3);
    EXPECT_FALSE(gm.missioncompleted);
    world().destroy(blast);
    step(2);
    EXPECT_TRUE(gm.missioncompleted);
    EXPECT_EQ(GM::mission_end_state, 2);
    EXPECT_TRUE(LevelChanger::fade);
    // The end uses up the hit and switches off all three modes, so neither is carried into the
    // next battle.
    EXPECT_FALSE(GM::IsProtectedBuildingHit);
    EXPECT_FALSE(GM::IsCapitalRageMode || GM::IsBankRageMode || GM::IsOilRigRageMode);
    // 600 doubles to 1200. With nothing stored, RageXP starts at 200000 and falls to 198800, and
    // 1200 becomes the best result.
    EXPECT_EQ(GM::Experience, 1200);
    EXPECT_EQ(eng::prefs().get_float("RageXP", -1), 200000.0f - 1200.0f);
    EXPECT_EQ(eng::prefs().get_int("highest_xp_gained", -1), 1200);
    EXPECT_EQ(eng::prefs().get_int("campaign_xp", -1), -1);  // no campaign running
    EXPECT_EQ(eng::prefs().get_float("currentExperience", -1), 1200.0f);
    // Once over, it stays over.
    LevelChanger::fade = false;
    // A second booking would set the fade again and double the XP to 2400.
    step(3);
    EXPECT_FALSE(LevelChanger::fade);
    EXPECT_EQ(GM::Experience, 1200);
}

TEST_F(GmTest, RageEndsWhenItsWavesRunOutEvenWithAttackersInTheSky) {
    GM::IsOilRigRageMode = true;
    GM::levelBeingPlayed = 25;
    GM::AttackTimer = 1000;
    GM& gm = load_battle("Rage");
    // In an ordinary battle this jet would hold back completion. In Rage, AttackTimer at 0 is
    // enough.
    spawn_tagged("jet");
    step();
    EXPECT_FALSE(gm.missioncompleted);
    GM::AttackTimer = 0;
    step();
    EXPECT_TRUE(gm.missioncompleted);
    EXPECT_EQ(GM::mission_end_state, 2);
    EXPECT_FALSE(GM::IsOilRigRageMode);
}

TEST_F(GmTest, RageBookkeepingOfTheBestAndTheCampaign) {
    struct Row {
        int stored_best;  // < 0: not stored
        bool campaign;
        int stored_campaign;
        int xp;  // before doubling
        int expect_best;
        int expect_campaign;  // -1: not stored
        float stored_rage;    // < 0: not stored
        float expect_rage;
    };
    // XP is doubled before anything is stored. The best changes only when beaten: 800 leaves 1000,
    // while 1200 replaces it. Campaign XP grows only while a campaign runs: 300 + 200 = 500.
    // RageXP falls by the doubled figure and may go below zero: 100 - 200 = -100.
    const Row rows[] = {
        {1000, false, 0, 400, 1000, -1, -1, 200000.0f - 800.0f},
        {1000, false, 0, 600, 1200, -1, 5000.0f, 3800.0f},
        {-1, true, 0, 50, 100, 100, -1, 199900.0f},
        {500, true, 300, 100, 500, 500, 100.0f, -100.0f},
    };
    for (const Row& r : rows) {
        fresh_profile();
        next_battle();
        if (r.stored_best >= 0) eng::prefs().set_int("highest_xp_gained", r.stored_best);
        if (r.stored_campaign) eng::prefs().set_int("campaign_xp", r.stored_campaign);
        if (r.stored_rage >= 0) eng::prefs().set_float("RageXP", r.stored_rage);
        // Static like the mode flags, so each row sets it, false included.
        RageRankingManager::hasCampaignStarted = r.campaign;
        GM::IsBankRageMode = true;
        GM::levelBeingPlayed = 25;
        GM::AttackTimer = 1000;
        load_battle("Rage");
        step();
        // Both values are written after the first step, since set-up would clear them.
        GM::Experience = r.xp;
        GM::IsProtectedBuildingHit = true;
        step();
        SCOPED_TRACE("xp " + std::to_string(r.xp));
        EXPECT_EQ(GM::mission_end_state, 2);
        EXPECT_EQ(eng::prefs().get_int("highest_xp_gained", -1), r.expect_best);
        EXPECT_EQ(eng::prefs().get_int("campaign_xp", -1), r.expect_campaign);
        EXPECT_EQ(eng::prefs().get_float("RageXP", -1), r.expect_rage);
    }
}

// A hit left set would end Rage in its first frame, so set-up has to clear it before the director
// looks at it.
TEST_F(GmTest, SetUpClearsAStaleProtectedBuildingHit) {
    GM::IsCapitalRageMode = true;
    GM::levelBeingPlayed = 25;
    GM::AttackTimer = 1000;
    GM::IsProtectedBuildingHit = true;  // left over from the pause menu or an earlier battle
    GM& gm = load_battle("Rage");
    step(3);
    EXPECT_FALSE(gm.missioncompleted);
    EXPECT_FALSE(LevelChanger::fade);
    EXPECT_TRUE(GM::IsCapitalRageMode);
}

// ---------------------------------------------------------------- run report

TEST_F(GmTest, ReportCarriesTheBattleStateUnderItsOwnNames) {
    GM::AttackTimer = 4;
    GM::levelBeingPlayed = 6;
    GM& gm = load_battle("USA");
    step();
    // Changed after the last step on purpose: the report reads the static fields as they are when
    // it is written.
    GM::missilehit = 3;
    GM::Experience = 777;
    GM::Cash = 888;
    eng::Report report;
    GM::WriteReport(report);
    const auto& d = report.data();
    for (const char* key :
         {"mission_end_state", "lostInfraPercentage", "missilehit", "jethit", "Bombhit", "nukehit",
          "startInfra", "lostInfra", "Experience", "Cash", "AttackTimer", "levelBeingPlayed",
          "IsBankRageMode", "IsCapitalRageMode", "IsOilRigRageMode", "IsProtectedBuildingHit"})
        EXPECT_TRUE(d.contains(key)) << key;
    EXPECT_EQ(d["missilehit"], 3);
    EXPECT_EQ(d["Experience"], 777);
    EXPECT_EQ(d["Cash"], 888);
    EXPECT_EQ(d["startInfra"], 13.0);
    EXPECT_EQ(d["levelBeingPlayed"], 6);
    EXPECT_EQ(d["IsBankRageMode"], false);
    // The goal belongs to the director object and not to the statics, so it can be reported only
    // while a director is live.
    EXPECT_EQ(d["winPercentage"], gm.winPercentage);

    // Without a battle running there is no win percentage to report.
    world().scenes().add(kBattleScene + 1, "Empty", [](eng::World&) {});
    ASSERT_TRUE(load_scene(kBattleScene + 1));
    step();
    eng::Report empty;
    GM::WriteReport(empty);
    EXPECT_FALSE(empty.data().contains("winPercentage"));
    // The director went with its scene, but the statics did not: the report still has the 3 set
    // above.
    EXPECT_EQ(empty.data()["missilehit"], 3);
}

}  // namespace
