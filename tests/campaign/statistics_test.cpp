// The statistics panel of the nation select: achievement steps and board scores reported at each
// opening, its buttons, and the statistics texts of the panel and of the results screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/director/gm.h"
#include "battle/results/gm_stats.h"
#include "campaign/experience/experience_bar.h"
#include "campaign/statistics/statistics.h"
#include "game/profile.h"
#include "game/profile_keys.h"
#include "services/game_services/gpgs_ids.h"
#include "services/platform/ui/platform_screens.h"
#include "services/rage/rage_ranking_manager.h"
#include "tests/services/gpgs_support.h"

namespace {

using platform::SavedGameRequestStatus;
using testing_support::GpgsTest;

// Opens the nation select and the results screen against a client that records each call, then
// compares the recorded reports, the profile and the texts on screen. The usual path is to change
// a counter in the profile, call reopen_levels(), and pass the index it returns to reports() or
// steps_sent(), so that calls from earlier openings are left out. The steps already reported are
// kept in the profile under AchievementOldSteps, which is how one opening affects the next.
class StatisticsTest : public GpgsTest {
protected:
    // For an achievement, `value` is the number of steps sent; for a board it is the score.
    struct Report {
        std::string target;
        std::int64_t value;
    };
    // The reports of one kind since the given call index.
    std::vector<Report> reports(Kind kind, std::size_t from = 0) const {
        std::vector<Report> out;
        const auto& calls = client->calls();
        for (std::size_t i = from; i < calls.size(); ++i)
            if (calls[i].kind == kind) out.push_back({calls[i].target, calls[i].value});
        return out;
    }
    // A result of 0 has two meanings: either no report was made for the id, or reports of zero
    // steps were. To prove that nothing was sent, go through reports() instead.
    std::int64_t steps_sent(const std::string& id, std::size_t from) const {
        std::int64_t sum = 0;
        for (const Report& r : reports(Kind::IncrementAchievement, from))
            if (r.target == id) sum += r.value;
        return sum;
    }
    // Opens the nation select again; returns where its calls start.
    std::size_t reopen_levels() {
        // Taken before the load, so reports made while the scene starts are included.
        const std::size_t from = client->calls().size();
        world().load_scene_now(ids::scene::kLevels);
        step();
        settle();
        return from;
    }
};

TEST_F(StatisticsTest, FreshProfileReportsTwentyZeroStepsAndTheBoardsInOrder) {
    // Starts at 0, so the level of 1 expected on the first board has to come from opening the
    // menu.
    ExperienceBar::playerlevel = 0;
    enter_levels();
    const auto steps = reports(Kind::IncrementAchievement);
    // Achievements are reported even when there are no steps to send. The size is asserted first
    // because the checks below index up to 19.
    ASSERT_EQ(steps.size(), 20u);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].target, Statistics::Achievements()[i].id());
        EXPECT_EQ(steps[i].value, 0);
    }
    EXPECT_EQ(steps[0].target, "ach.missiles.100") << "identifiers are settings";
    EXPECT_EQ(steps[19].target, "ach.nukes.250");

    const auto boards = reports(Kind::ReportScore);
    const std::vector<std::string> order = {
        GPGSIds::leaderboard_level(), GPGSIds::leaderboard_missiles_destroyed(),
        GPGSIds::leaderboard_bombs_destroyed(), GPGSIds::leaderboard_jets_destroyed(),
        GPGSIds::leaderboard_nukes_destroyed()};
    ASSERT_EQ(boards.size(), order.size()) << "no Rage board while no campaign runs";
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(boards[i].target, order[i]);
    EXPECT_EQ(boards[0].value, 1) << "the level of the menu's experience bar";
    for (std::size_t i = 1; i < boards.size(); ++i) EXPECT_EQ(boards[i].value, 0);

    RageRankingManager::hasCampaignStarted = true;
    profile::set(keys::CampaignXp, 4321);
    // With the campaign flag set, the Rage board comes sixth, after the five that are reported in
    // any case.
    const auto with_rage = reports(Kind::ReportScore, reopen_levels());
    ASSERT_EQ(with_rage.size(), 6u);
    EXPECT_EQ(with_rage[5].target, GPGSIds::leaderboard_rage_experience_gained());
    EXPECT_EQ(with_rage[5].value, 4321);
}

TEST_F(StatisticsTest, StepsFollowTheCounterAcrossOpenings) {
    enter_levels();
    const std::string id = GPGSIds::achievement_100_missiles_intercepted();
    const std::string big = GPGSIds::achievement_1000_missiles_intercepted();
    // `sent` is what this opening alone should report; `old_step` is the total stored afterwards.
    struct Row {
        int missiles, sent, old_step;
    };
    // The rows fit one step per 20 missiles, rounded down: 99 gives 4, 100 gives 5 and 120 gives
    // 6. Each opening sends the difference from the stored step, so 120 after 100 sends 6 - 5 = 1,
    // and the same count again sends 0. The step goes on rising past the goal of 100.
    for (const Row& r : {Row{99, 4, 4}, Row{100, 1, 5}, Row{120, 1, 6}, Row{120, 0, 6}}) {
        SCOPED_TRACE(r.missiles);
        profile::set(keys::TotalMissileHits, r.missiles);
        const std::size_t from = reopen_levels();
        EXPECT_EQ(steps_sent(id, from), r.sent);
        EXPECT_EQ(profile::get(keys::AchievementOldSteps[0]), r.old_step);
        // None of these counts is enough for a first step of the 1000-missiles achievement.
        EXPECT_EQ(steps_sent(big, from), 0);
    }
}

TEST_F(StatisticsTest, TenNuclearBombsGiveTheFirstNukesStepOnly) {
    enter_levels();
    for (int nukes : {9, 10}) {
        SCOPED_TRACE(nukes);
        profile::set(keys::NukesIntercepted, nukes);
        const std::size_t from = reopen_levels();
        // Of the achievements at 15 to 19, only the first moves at 10 bombs; at 9 none does.
        for (std::size_t i = 15; i < 20; ++i)
            EXPECT_EQ(steps_sent(Statistics::Achievements()[i].id(), from),
                      nukes == 10 && i == 15 ? 1 : 0)
                << Statistics::Achievements()[i].target;
    }
}

TEST_F(StatisticsTest, RefusedReportKeepsTheOldStepAndIsSentAgain) {
    enter_levels();
    profile::set(keys::BombsIntercepted, 45);  // two steps of the 100-bombs achievement
    const std::string id = GPGSIds::achievement_100_bombs_intercepted();
    // The first increment of the opening is the 100-missiles one; script the 100-bombs one.
    for (int i = 0; i < 5; ++i)
        client->script_next(Kind::IncrementAchievement, SavedGameRequestStatus::Success);
    client->script_next(Kind::IncrementAchievement, SavedGameRequestStatus::InternalError);
    std::size_t from = reopen_levels();
    // The client records a call whether or not it succeeds, so the refused two steps are counted
    // here while the stored step stays 0.
    EXPECT_EQ(steps_sent(id, from), 2);
    EXPECT_EQ(profile::get(keys::AchievementOldSteps[5]), 0);

    from = reopen_levels();
    // The stored step is still 0, so the full 2 - 0 = 2 steps go out again, and this time they are
    // saved.
    EXPECT_EQ(steps_sent(id, from), 2);
    EXPECT_EQ(profile::get(keys::AchievementOldSteps[5]), 2);
}

TEST_F(StatisticsTest, CounterThatFellSendsNoStepsAndKeepsItsOldStep) {
    enter_levels();
    profile::set(keys::AchievementOldSteps[10], 3);  // 50-jets: 30 aircraft reported before
    // At ten aircraft a step, 10 hits make step 1, below the stored 3. The difference of -2 must
    // not be sent, and the stored step must not drop, or steps already reported would be sent
    // again later.
    profile::set(keys::JetHits, 10);
    const std::size_t from = reopen_levels();
    // Looks for any report at all, since steps_sent() would also give 0 for a report of zero
    // steps.
    for (const Report& r : reports(Kind::IncrementAchievement, from))
        EXPECT_NE(r.target, GPGSIds::achievement_50_jets_intercepted());
    EXPECT_EQ(profile::get(keys::AchievementOldSteps[10]), 3);
}

TEST_F(StatisticsTest, PanelOpensAfterItsDelayAndShowsTheLifetimeCounters) {
    profile::set(keys::TotalMissileHits, 12345);
    profile::set(keys::NukesIntercepted, 7);
    enter_levels();
    EXPECT_FALSE(shown("StatisticsPanel"));
    ASSERT_TRUE(click_button("StatisticsButton"));
    step_seconds(0.2f);
    EXPECT_FALSE(shown("StatisticsPanel"));
    // The panel is still closed 0.2 s after the press and open at 0.4 s, so its delay ends between
    // the two.
    step_seconds(0.2f);
    EXPECT_TRUE(shown("StatisticsPanel"));
    EXPECT_EQ(text_of("Counter1"), "Missiles intercepted: 12,345");
    EXPECT_EQ(text_of("Counter4"), "Nuclear bombs intercepted: 7");

    ASSERT_TRUE(click_button("CloseButton"));
    step_seconds(0.4f);
    EXPECT_FALSE(shown("StatisticsPanel"));
}

TEST_F(StatisticsTest, SignInPressedWhileSignedInShowsTheNoticeForTwoSeconds) {
    enter_levels();
    ASSERT_FALSE(manager()->signIn_Btn_Active);
    // Switched on directly, which skips the opening button and its delay.
    world().find("StatisticsPanel", true)->set_active(true);
    // The first start's own account: the press opens the sign-in panel, not the notice.
    ASSERT_TRUE(click_button("SignInButton"));
    EXPECT_FALSE(shown("AlreadySignedIn"));
    ASSERT_NE(client->sign_in_panel(), nullptr);
    client->sign_in_panel()->get_component<platform::SignInPanel>()->on_submit("Ace", "s3cret");
    // The second press has to wait until the sign-in panel has gone, because only then does it
    // meet a signed-in player.
    ASSERT_TRUE(wait_for([&] { return client->sign_in_panel() == nullptr; }));
    settle();

    ASSERT_TRUE(click_button("SignInButton"));
    EXPECT_TRUE(shown("AlreadySignedIn"));
    // Of the two presses only the first starts a sign-in; the second just shows the notice.
    EXPECT_EQ(count(Kind::ManuallyAuthenticate), 1);
    step_seconds(1.9f);
    EXPECT_TRUE(shown("AlreadySignedIn"));
    // 1.9 s plus 0.2 s is 2.1 s, just past the notice's two seconds.
    step_seconds(0.2f);
    EXPECT_FALSE(shown("AlreadySignedIn"));
}

TEST_F(StatisticsTest, ResultsScreenShowsTheBattlesFigures) {
    ExperienceBar::playerlevel = 3;
    // The battle's figures are static and must be set before the load, because the results screen
    // reads them as it starts.
    GM::Cash = 2000;  // paid doubled: 4,000
    GM::missilehit = 5;
    GM::Bombhit = 0;
    GM::jethit = 2;
    GM::lostInfraPercentage = 12.5f;
    GM::mission_end_state = 1;
    load_scene(ids::scene::kMissionStats);
    step();
    EXPECT_EQ(text_of("CashEarned"), "Cash earned: 4,000 + 3,000");
    EXPECT_EQ(text_of("BuildingsLost"), "Buildings lost: 12.5%") << "read before the stars reset it";
    EXPECT_EQ(GM::lostInfraPercentage, 0);
    EXPECT_EQ(text_of("Kills"), "Missiles 5   Bombs 0   Aircraft 2");

    // Doubles the 4,000 already paid to 8,000. The text must follow on the next frame, and the
    // second amount must stay at 3,000.
    GMstats::cash *= 2;  // the double-cash reward
    step();
    EXPECT_EQ(text_of("CashEarned"), "Cash earned: 8,000 + 3,000");
}

}  // namespace
