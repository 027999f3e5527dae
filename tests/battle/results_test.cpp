// The results screen: payment, lifetime counters, panels, stars and the stored wallet.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>
#include <string>

#include "battle/director/gm.h"
#include "battle/results/gm_stats.h"
#include "battle/results/score_stars.h"
#include "game/campaign_values.h"
#include "battle/wallet/gmaster.h"
#include "engine/base/log.h"
#include "engine/core/report.h"
#include "engine/core/ui/controls.h"
#include "engine/core/ui/graphics.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "services/service_entry_points.h"
#include "tests/fixtures/headless.h"

namespace {

// Registering the scene under this same number again before a load lets one test open the screen
// several times with different battles and different extra wiring.
constexpr int kResultsScene = 7;

// The battle that just ended, as GM leaves it.
struct Battle {
    // The defaults describe a won battle that earned nothing. A test names only the values it
    // cares about, and what it leaves out is still written, so nothing carries over from the case
    // before.
    int cash = 0;
    int xp = 0;
    int end_state = 1;
    float lost = 0;
    int missiles = 0, bombs = 0, jets = 0, nukes = 0;
};

// Must run before the results scene is stepped, because the screen takes its figures from these
// static GM fields. It does not touch the wallet, the player level or the lifetime counters. Those
// come from preferences and ExperienceBar, which a test sets separately.
void set_battle(const Battle& b) {
    GM::Cash = b.cash;
    GM::Experience = b.xp;
    GM::mission_end_state = b.end_state;
    GM::lostInfraPercentage = b.lost;
    GM::missilehit = b.missiles;
    GM::Bombhit = b.bombs;
    GM::jethit = b.jets;
    GM::nukehit = b.nukes;
}

class ResultsTest : public testing_support::HeadlessTest {
protected:
    // "MissionStats" as the results scene lays it out: the panels, badges and stars inactive.
    void load_results(std::function<void(eng::World&)> extra = {}) {
        // The builder runs when the scene loads, not here. It holds its own copy of extra but only
        // a pointer to the fixture, which it needs for star_names, so the fixture has to be alive
        // at load time.
        world().scenes().add(kResultsScene, "MissionStats", [this, extra](eng::World& w) {
            auto hidden = [&w](const char* name) -> eng::GameObject& {
                auto& o = w.create(name);
                o.set_active(false);
                return o;
            };
            auto& stats_obj = w.create("Stats");
            auto& xp = w.create("XpText").add_component<eng::Text>();
            auto& fail = hidden("MissionFail");
            auto& complete = hidden("MissionComplete");
            auto& over = hidden("MissionOver");
            auto& xp_double = hidden("XpDouble");
            auto& cash_double = hidden("CashDouble");
            auto& no_internet = w.create("NoInternet");
            auto& button_obj = w.create("DoubleCash");
            button_obj.add_component<eng::Image>();
            auto& button = button_obj.add_component<eng::Button>();
            auto& stats = stats_obj.add_component<GMstats>();
            // The links are made by hand, as a scene file would make them, and have to be in place
            // before the first step, when the payment tests already expect a finished screen.
            stats.xp = xp;
            stats.missionfail = fail;
            stats.missioncomplete = complete;
            stats.mission_over = over;
            stats.xp_double = xp_double;
            stats.cash_double = cash_double;
            stats.doubleCash = button;
            stats.noInternet = no_internet;

            auto& stars_obj = w.create("Stars");
            auto& stars = stars_obj.add_component<ScoreStars>();
            for (int i = 0; i < 3; ++i) stars.stars[size_t(i)] = hidden(star_names[size_t(i)]);
            // Runs last, so a test can look up and change objects that were built above, such as
            // lighting a star the scene normally hides.
            if (extra) extra(w);
        });
        ASSERT_TRUE(load_scene(kResultsScene));
    }

    // The second argument lets the lookup reach inactive objects, which the panels and stars
    // usually are. A name that does not exist reads as inactive, so a misspelt name would satisfy
    // an EXPECT_FALSE.
    bool active(const char* name) {
        eng::GameObject* o = world().find(name, true);
        return o && o->active_self();
    }
    int lit_stars() {
        int n = 0;
        for (const char* s : star_names) n += active(s) ? 1 : 0;
        return n;
    }
    // Dereferences the lookup without a check, so call it only after load_results has succeeded.
    GMstats* stats() { return world().find("Stats")->get_component<GMstats>(); }

    std::array<const char*, 3> star_names{"Star1", "Star2", "Star3"};
};

// The payment is twice the battle cash plus 1000 for each player level. Here that is 2 * 3000 + 7
// * 1000 = 13000, which takes the stored 1000 to 14000. GMstats::cash holds just the doubled part,
// 6000.
TEST_F(ResultsTest, CompletedBattlePaysDoubleCashPlusTheLevelBonus) {
    eng::prefs().set_string("MyCash", "1000");
    ExperienceBar::playerlevel = 7;
    set_battle({.cash = 3000, .xp = 12345, .end_state = 1});
    load_results();
    step();
    EXPECT_EQ(GMstats::cash, 6000);
    EXPECT_EQ(Gmaster::cash.value(), 1000 + 6000 + 7000);
    EXPECT_EQ(eng::prefs().get_string("MyCash"), "14000");
    EXPECT_TRUE(GMstats::isDoubleCashAvailable);
    EXPECT_TRUE(active("CashDouble"));
    EXPECT_TRUE(active("XpDouble"));
    EXPECT_EQ(world().find("XpText")->get_component<eng::Text>()->text(), "XP: 12,345");
    EXPECT_TRUE(active("MissionComplete"));
    EXPECT_FALSE(active("MissionFail"));
    EXPECT_FALSE(active("MissionOver"));

    // Paid once: the screen standing open pays nothing more.
    step(120);
    EXPECT_EQ(Gmaster::cash.value(), 14000);
    EXPECT_EQ(eng::prefs().get_string("MyCash"), "14000");
}

// A damaged stored level below 1 earns no bonus; it never takes cash from the wallet.
TEST_F(ResultsTest, LevelBelowOneEarnsNoBonus) {
    // paid is the whole payment without the starting 1000. The doubled battle cash gives 4000, so
    // level 1 brings 5000 and level 2 brings 6000.
    struct Case { int level; int64_t paid; };
    // INT_MIN is here because multiplying it by 1000 does not fit in an int. The level has to be
    // checked before the bonus is worked out.
    for (const Case& c : {Case{-3, 4000}, Case{INT_MIN, 4000}, Case{0, 4000}, Case{1, 5000},
                          Case{2, 6000}}) {
        SCOPED_TRACE(c.level);
        eng::prefs().set_string("MyCash", "1000");
        // The level goes through preferences and back, the way a damaged stored value would reach
        // the game.
        eng::prefs().set_int("playerlevel", c.level);
        ExperienceBar::playerlevel = eng::prefs().get_int("playerlevel", 1);
        set_battle({.cash = 2000, .end_state = 1});
        load_results();
        step();
        EXPECT_EQ(Gmaster::cash.value(), 1000 + c.paid);
        EXPECT_EQ(eng::prefs().get_string("MyCash"), std::to_string(1000 + c.paid));
    }
}

TEST_F(ResultsTest, EndStatePicksThePanel) {
    struct Case {
        int state;
        const char* panel;  // null: none
    };
    // States 3 and -1 lie just outside the known range on either side and must leave all three
    // panels hidden.
    for (const Case& c : {Case{0, "MissionFail"}, Case{1, "MissionComplete"},
                          Case{2, "MissionOver"}, Case{3, nullptr}, Case{-1, nullptr}}) {
        SCOPED_TRACE(c.state);
        set_battle({.cash = 10, .end_state = c.state});
        load_results();
        step();
        // All three panels are checked for each state, so a second panel showing beside the right
        // one also fails. Testing c.panel first matters, since a std::string must not be built
        // from null.
        for (const char* p : {"MissionFail", "MissionComplete", "MissionOver"})
            EXPECT_EQ(active(p), c.panel && std::string(c.panel) == p) << p;
    }
}

TEST_F(ResultsTest, FailedBattleShowsNoStarsYetPaysAndCounts) {
    eng::prefs().set_int("totalmissilehits", 4);
    ExperienceBar::playerlevel = 2;
    // A lost share of 0 would earn three stars in a won battle, so the missing stars can only come
    // from the failed end state. The payment is 2 * 500 + 2 * 1000 = 3000, and the counter goes
    // from 4 to 7.
    set_battle({.cash = 500, .end_state = 0, .lost = 0, .missiles = 3});
    load_results([](eng::World& w) {
        w.find("Star1", true)->set_active(true);  // the scene had one lit: a failure hides it
    });
    step();
    EXPECT_TRUE(active("MissionFail"));
    EXPECT_EQ(lit_stars(), 0);
    EXPECT_EQ(Gmaster::cash.value(), 1000 + 2000);
    EXPECT_EQ(eng::prefs().get_int("totalmissilehits"), 7);
}

// The cases sit on both sides of each limit: 0 gives three stars, up to 50 two, up to 80 one, and
// above that none. End states 1 and 2 are rated alike.
TEST_F(ResultsTest, StarsFollowTheLostShareOfAWonBattle) {
    struct Case {
        float lost;
        int stars;
    };
    for (int state : {1, 2}) {
        for (const Case& c : {Case{0, 3}, Case{1, 2}, Case{50, 2}, Case{51, 1}, Case{80, 1},
                              Case{81, 0}, Case{100, 0}}) {
            SCOPED_TRACE(std::to_string(state) + " lost " + std::to_string(c.lost));
            set_battle({.end_state = state, .lost = c.lost});
            load_results();
            step();
            EXPECT_EQ(lit_stars(), c.stars);
            // Stars light from the first one on, so two stars means Star1 and Star2. The count
            // alone would accept a gap.
            for (int i = 0; i < 3; ++i) EXPECT_EQ(active(star_names[size_t(i)]), i < c.stars);
            // The screen clears the share once it has rated the battle, which is why set_battle
            // has to supply it again for the next case.
            EXPECT_FLOAT_EQ(GM::lostInfraPercentage, 0.0f);
        }
    }
}

// Rating a won battle only switches stars on. A loss of 60 earns one star, and Star3, lit by the
// scene, stays lit, whereas a failed battle hides a star that was lit.
TEST_F(ResultsTest, StarsNotEarnedKeepTheSceneLook) {
    set_battle({.end_state = 1, .lost = 60});
    load_results([](eng::World& w) { w.find("Star3", true)->set_active(true); });
    step();
    EXPECT_TRUE(active("Star1"));
    EXPECT_FALSE(active("Star2"));
    EXPECT_TRUE(active("Star3"));
}

TEST_F(ResultsTest, LifetimeCountersGrowByThisBattleOncePerScreen) {
    eng::prefs().set_int("totalmissilehits", 100);
    eng::prefs().set_int("bombsintercepted", 20);
    eng::prefs().set_int("jethits", 3);
    // "nukes_intercepted" never stored: reads 0
    set_battle({.missiles = 5, .bombs = 4, .jets = 2, .nukes = 1});
    load_results();
    // Sixty frames instead of one show that the counters are added once and not on each update.
    step(60);
    EXPECT_EQ(eng::prefs().get_int("totalmissilehits"), 105);
    EXPECT_EQ(eng::prefs().get_int("bombsintercepted"), 24);
    EXPECT_EQ(eng::prefs().get_int("jethits"), 5);
    EXPECT_EQ(eng::prefs().get_int("nukes_intercepted"), 1);

    // Survives a restart of the game, and the next results screen adds its own battle.
    restart();
    EXPECT_EQ(eng::prefs().get_int("totalmissilehits"), 105);
    // No new set_battle call comes first, so the same hits are added a second time: 105 + 5 = 110
    // missiles and 1 + 1 = 2 nukes.
    load_results();
    step();
    EXPECT_EQ(eng::prefs().get_int("totalmissilehits"), 110);
    EXPECT_EQ(eng::prefs().get_int("nukes_intercepted"), 2);
}

// The level bonus is zero here, so the payment is 2 * 100 = 200 on top of what was read. A
// fraction is cut off, a leading plus and surrounding spaces are accepted, and a number too long
// for 64 bits counts as zero, not as the largest value.
TEST_F(ResultsTest, StoredCashReadsAsADecimalNumberAndUnreadableAsZero) {
    struct Case {
        const char* stored;
        std::int64_t read;
    };
    for (const Case& c : {Case{"abc", 0}, Case{"99999999999999999999999", 0}, Case{"", 0},
                          Case{"12.5", 12}, Case{"+1500", 1500}, Case{" 40 ", 40}}) {
        SCOPED_TRACE(c.stored);
        eng::prefs().set_string("MyCash", c.stored);
        set_battle({.cash = 100});
        load_results();
        step();
        EXPECT_EQ(Gmaster::cash.value(), c.read + 200);
        EXPECT_EQ(eng::prefs().get_string("MyCash"), std::to_string(c.read + 200));
    }
}

// The every-frame store writes the wallet only once it differs from what was read: a battle that
// pays nothing leaves a text the wallet cannot read exactly as it was.
TEST_F(ResultsTest, NothingPaidLeavesTheStoredTextAlone) {
    struct Case {
        const char* stored;
        const char* after_payment;  // once the screen pays 10
    };
    for (const Case& c : {Case{"abc", "10"}, Case{"1500.5", "1510"}, Case{"+1500", "1510"},
                          Case{"99999999999999999999999", "10"}}) {
        SCOPED_TRACE(c.stored);
        eng::prefs().set_string("MyCash", c.stored);
        // No battle cash and no level bonus leave the wallet equal to what was read, so there is
        // nothing to write back.
        set_battle({.cash = 0});
        load_results();
        // Several frames pass because the store runs again on each of them, and a single unwanted
        // write would replace the text.
        step(5);
        EXPECT_EQ(eng::prefs().get_string("MyCash"), c.stored);

        // A payment made on the screen is stored all the same.
        Gmaster::cash = Gmaster::cash + eng::Money(10);
        step();
        EXPECT_EQ(eng::prefs().get_string("MyCash"), c.after_payment);
    }
}

// The stored amount is above 4294967296, the number of values 32 bits can hold. The payment is 2 *
// 1 + 3 * 1000 = 3002, small enough that rounding in a float would show.
TEST_F(ResultsTest, CashBeyondThirtyTwoBitsStaysExact) {
    eng::prefs().set_string("MyCash", "5000000000");
    ExperienceBar::playerlevel = 3;
    set_battle({.cash = 1});
    load_results();
    step();
    EXPECT_EQ(eng::prefs().get_string("MyCash"), "5000003002");
}

TEST_F(ResultsTest, WalletIsStoredEveryFrameAndTheButtonFollowsTheFlag) {
    set_battle({.cash = 1000, .end_state = 1});
    load_results();
    step();
    ASSERT_EQ(eng::prefs().get_string("MyCash"), "2000");
    EXPECT_TRUE(world().find("DoubleCash")->get_component<eng::Button>()->interactable);
    EXPECT_FALSE(active("NoInternet"));

    // The double-cash reward pays into the wallet and clears the flag without storing.
    Gmaster::cash = Gmaster::cash + eng::Money(2000);
    GMstats::isDoubleCashAvailable = false;
    step();
    EXPECT_EQ(eng::prefs().get_string("MyCash"), "4000");
    EXPECT_FALSE(world().find("DoubleCash")->get_component<eng::Button>()->interactable);

    // Switched back on by hand to show that the screen hides it on later frames too, not just when
    // it opens.
    world().find("NoInternet", true)->set_active(true);
    step();
    EXPECT_FALSE(active("NoInternet"));
}

// None of the links on GMstats or ScoreStars is set, so each use of one has to cope with an empty
// reference. The wallet still gets 2 * 50 = 100 and the lost share is still cleared.
TEST_F(ResultsTest, ScreenWithoutAnyOfItsObjectsStillPays) {
    set_battle({.cash = 50, .end_state = 1, .lost = 10});
    world().scenes().add(kResultsScene, "MissionStats", [](eng::World& w) {
        w.create("Stats").add_component<GMstats>();
        w.create("Stars").add_component<ScoreStars>();
    });
    ASSERT_TRUE(load_scene(kResultsScene));
    step();
    EXPECT_EQ(Gmaster::cash.value(), 100);
    EXPECT_FLOAT_EQ(GM::lostInfraPercentage, 0.0f);
}

TEST_F(ResultsTest, FindsTheGameServicesManagerByTagAndSavesOnlyWhenItExists) {
    // The manager refuses a save by a player who is not signed in, with this warning.
    constexpr const char* kRefused = "User is not authenticated to Google Play Services";

    // No manager (a scene reached without the main menu): no save, the payment stands.
    set_battle({.cash = 10});
    {
        // The capture sits in its own block so that it covers just the run without a manager. The
        // warning is the visible trace of a save attempt, so its absence means none was made.
        eng::log::Capture log;
        load_results();
        step();
        EXPECT_FALSE(log.contains(kRefused));
    }
    EXPECT_FALSE(stats()->gPGSManager);
    EXPECT_EQ(Gmaster::cash.value(), 20);

    // With one, the screen keeps it and asks it to save, once.
    set_battle({.cash = 10});
    eng::log::Capture log;
    // The manager is found by its tag. Its object name differs from the tag, so a lookup by name
    // would not pass for one by tag.
    load_results([](eng::World& w) {
        auto& m = w.create("GPGS");
        m.set_tag("GPGSManager");
        m.add_component<GPGSManager>();
    });
    step();
    GMstats* s = stats();
    ASSERT_TRUE(s->gPGSManager);
    EXPECT_EQ(s->gPGSManager.get(), world().find("GPGS")->get_component<GPGSManager>());
    // Counting after thirty more frames shows that the save is asked for once and not repeated
    // while the screen stays open.
    step(30);
    int refusals = 0;
    for (const auto& line : log.lines()) refusals += line.text == kRefused ? 1 : 0;
    EXPECT_EQ(refusals, 1);
    // The second screen adds its 20 to the 20 stored by the first.
    EXPECT_EQ(Gmaster::cash.value(), 40);
}

TEST_F(ResultsTest, ReportCarriesTheWalletAndLifetimeCounters) {
    eng::prefs().set_int("diamond", 17);
    eng::prefs().set_int("jethits", 8);
    ExperienceBar::playerlevel = 1;
    set_battle({.cash = 250, .missiles = 2, .bombs = 3, .jets = 1, .nukes = 0});
    load_results();
    step();
    eng::Report report;
    // Called after the screen has paid and counted, so the report shows totals that include this
    // battle: 2 * 250 + 1000 = 1500 cash and 8 + 1 = 9 jets. The diamonds are only read.
    GMstats::WriteReport(report);
    const auto& d = report.data();
    EXPECT_EQ(d["MyCash"].get<std::int64_t>(), 1500);
    EXPECT_EQ(d["diamond"].get<int>(), 17);
    EXPECT_EQ(d["totalmissilehits"].get<int>(), 2);
    EXPECT_EQ(d["bombsintercepted"].get<int>(), 3);
    EXPECT_EQ(d["jethits"].get<int>(), 9);
    EXPECT_EQ(d["nukes_intercepted"].get<int>(), 0);
}

}  // namespace
