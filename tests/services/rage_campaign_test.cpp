// The weekly Rage campaign on the Rage Mode screen: the window by the network time at several
// device zones, the countdown, the reward draw and the payout by rank, the weekly top 30, and
// one payment per ended campaign over a two-week run.
#include "services/rage/rage_ranking_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/wallet/gmaster.h"
#include "campaign/experience/experience_bar.h"
#include "engine/core/time.h"
#include "engine/core/ui/ui.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/ids.h"
#include "game/profile.h"
#include "services/platform/game_services.h"
#include "services/platform/service_queue.h"
#include "services/time/time_api.h"
#include "services/time/time_source.h"
#include "tests/fixtures/headless.h"
#include "tests/services/device_zone.h"

namespace {

using eng::DateTime;
using platform::LeaderboardScore;
using platform::LeaderboardScoreData;
using platform::SavedGameRequestStatus;

using testing_support::DeviceZone;

// Game services that answer the board from a script, from the next pump, and record the asks.
class BoardServices : public platform::GameServices {
public:
    struct Ask {
        std::string board;
        platform::LeaderboardTimeSpan span;
        int rows;
    };
    std::vector<Ask> asks;
    SavedGameRequestStatus status = SavedGameRequestStatus::Success;
    LeaderboardScoreData data;
    std::string me = "me";

    void load_scores(const std::string& board, platform::LeaderboardTimeSpan span, int rows,
                     ScoresHandler handler) override {
        asks.push_back({board, span, rows});
        platform::ServiceQueue::instance().post(
            [handler, s = status, d = data] { handler(s, d); });
    }
    std::string user_id() const override { return me; }

    void authenticate(SignInHandler) override {}
    void manually_authenticate(SignInHandler) override {}
    bool is_authenticated() const override { return true; }
    std::string user_name() const override { return "Me"; }
    void open_with_automatic_conflict_resolution(const std::string&, platform::DataSource,
                                                 platform::ConflictResolutionStrategy,
                                                 OpenHandler) override {}
    void read_binary_data(const platform::SavedGameMetadata&, ReadHandler) override {}
    void commit_update(const platform::SavedGameMetadata&,
                       const platform::SavedGameMetadataUpdate&, std::vector<std::uint8_t>,
                       CommitHandler) override {}
    void report_score(std::int64_t, const std::string&, DoneHandler) override {}
    void increment_achievement(const std::string&, int, DoneHandler) override {}
    void show_achievements_ui() override {}
    void show_leaderboard_ui() override {}
};

// Rows ranked 1 to n, the signed-in player at `mine` (0: not on the board).
LeaderboardScoreData board_of(int n, int mine = 0) {
    LeaderboardScoreData d;
    for (int i = 1; i <= n; ++i) {
        const std::string id = i == mine ? "me" : "p" + std::to_string(i);
        d.scores.push_back({id, "Player " + std::to_string(i), 1000000 - i * 1000, i});
    }
    return d;
}

// 2024: 1 January is a Monday; 5 May a Sunday, 6 May a Monday.
DateTime utc(int y, int mo, int d, int h, int mi = 0, int s = 0, int ms = 0) {
    return DateTime::from_utc(y, mo, d, h, mi, s, ms);
}

class RageCampaignTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        source_ = &timeapi::install_scripted_time_source();  // never answers: the tests set it
        auto services = std::make_unique<BoardServices>();
        services_ = services.get();
        platform::install_game_services(std::move(services));
        ExperienceBar::playerlevel = 12;
    }

    // A network time that has loaded, kept across loads like the menu's.
    TimeAPI& network_time() {
        if (!TimeAPI::Instance) {
            auto& api = world().create("TimeAPI").add_component<TimeAPI>();
            api.IsTimeLodaed = true;
        }
        return *TimeAPI::Instance;
    }
    // The network time reads `now` from this moment on (it runs on with the real time).
    void set_now(DateTime now) {
        TimeAPI& api = network_time();
        api._currentDateTime = now.add_seconds(-eng::Time::real_time()).to_local();
    }

    RageRankingManager& open_screen() {
        EXPECT_TRUE(load_scene(ids::scene::kRageMode));
        step();
        auto* m = world().find_object_of_type<RageRankingManager>();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    // The screen opened at `now`, with its first frame run.
    RageRankingManager& open_screen_at(DateTime now) {
        set_now(now);
        return open_screen();
    }

    static std::string text(const eng::Ref<eng::Text>& t) { return t ? t->text() : "<none>"; }
    static bool shown(const eng::Ref<eng::GameObject>& g) { return g && g->active_self(); }

    timeapi::ScriptedTimeSource* source_ = nullptr;
    BoardServices* services_ = nullptr;
};

// ---------------------------------------------------------------------------------- window

struct WindowCase {
    DateTime now;
    bool open;
    DateTime target;  // the end while open, the start while closed
    const char* countdown;
};

class CampaignWindowTest : public RageCampaignTest,
                           public ::testing::WithParamInterface<WindowCase> {};

TEST_P(CampaignWindowTest, OpensMondayAndEndsSunday0800UtcInEveryDeviceZone) {
    const WindowCase& c = GetParam();
    auto& m = world().create("Rage").add_component<RageRankingManager>();
    for (const char* tz : {"UTC0", "<-05>5", "<+09>-9", "<+0545>-5:45", "<-1130>11:30"}) {
        DeviceZone zone(tz);
        set_now(c.now);
        m.GetCampaignStartDate();
        EXPECT_EQ(RageRankingManager::hasCampaignStarted, c.open) << c.now.iso_text() << " " << tz;
        EXPECT_EQ(m.campaign_start_or_end_date, c.target) << c.now.iso_text() << " " << tz;
        EXPECT_EQ(m.campaign_start_or_end_date.kind(), DateTime::Kind::Utc);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moments, CampaignWindowTest,
    ::testing::Values(
        WindowCase{utc(2024, 5, 5, 7, 59, 59), true, utc(2024, 5, 5, 8), "0h 00m 01s"},
        WindowCase{utc(2024, 5, 5, 7, 59, 0), true, utc(2024, 5, 5, 8), "0h 01m 00s"},
        WindowCase{utc(2024, 5, 5, 8, 0, 0), false, utc(2024, 5, 6, 8), "1d 0h 00m 00s"},
        WindowCase{utc(2024, 5, 5, 8, 0, 1), false, utc(2024, 5, 6, 8), "23h 59m 59s"},
        WindowCase{utc(2024, 5, 5, 23, 59, 59), false, utc(2024, 5, 6, 8), "8h 00m 01s"},
        WindowCase{utc(2024, 5, 6, 0, 0, 0), true, utc(2024, 5, 12, 8), "6d 8h 00m 00s"},
        WindowCase{utc(2024, 5, 6, 0, 30, 0), true, utc(2024, 5, 12, 8), "6d 7h 30m 00s"},
        WindowCase{utc(2024, 5, 11, 23, 0, 0), true, utc(2024, 5, 12, 8), "9h 00m 00s"},
        // Across a month and a year.
        WindowCase{utc(2024, 12, 31, 12, 0, 0), true, utc(2025, 1, 5, 8), "4d 20h 00m 00s"}));

// The countdown as the screen draws it, from a moment just opened.
TEST_P(CampaignWindowTest, TheScreenCountsDownInDaysHoursMinutesSeconds) {
    const WindowCase& c = GetParam();
    services_->data = board_of(3);
    RageRankingManager& m = open_screen_at(c.now);
    // Back to the exact moment: the first frame ran a sixtieth of a second after it.
    set_now(c.now);
    if (c.open) {
        m.CountDownToCampaignEnd();
    } else {
        m.CountDownToCampaignStart();
    }
    EXPECT_EQ(text(m.campaign_timer_text), c.countdown);
    EXPECT_EQ(text(m.campaign_timer_title_text), c.open ? "Ends In" : "Starts In");
}

TEST_F(RageCampaignTest, WithoutNetworkTimeTheCampaignIsClosedAndSaysNoInternet) {
    RageRankingManager::hasCampaignStarted = true;  // left open by an earlier visit
    profile::set(keys::IsTimeToRewardSet, true);
    profile::set(keys::CampaignXp, 900);
    profile::set(keys::GooglePlayerScoreRank, 1);
    RageRankingManager& m = open_screen();  // no TimeAPI at all
    step_seconds(5);
    EXPECT_FALSE(RageRankingManager::hasCampaignStarted);
    EXPECT_EQ(text(m.campaign_timer_title_text), "Starts In");
    EXPECT_EQ(text(m.campaign_timer_text), "No Internet");
    EXPECT_EQ(text(m.name_texts[0]), "Campaign not started");
    EXPECT_TRUE(services_->asks.empty());
    EXPECT_EQ(profile::get(keys::CampaignXp), 900);  // no reward check ran
}

// The time arrives after the screen started: the window is found then.
TEST_F(RageCampaignTest, ATimeThatArrivesLaterOpensTheCampaignOnScreen) {
    services_->data = board_of(5, 4);
    TimeAPI& api = network_time();
    api.IsTimeLodaed = false;
    RageRankingManager& m = open_screen();
    step(3);
    EXPECT_EQ(text(m.campaign_timer_text), "No Internet");
    set_now(utc(2024, 5, 8, 12));
    api.IsTimeLodaed = true;
    step(3);
    EXPECT_TRUE(RageRankingManager::hasCampaignStarted);
    EXPECT_EQ(text(m.campaign_timer_title_text), "Ends In");
    EXPECT_EQ(text(m.campaign_timer_text), "3d 19h 59m 59s");
    ASSERT_EQ(services_->asks.size(), 1u);
    EXPECT_EQ(profile::get(keys::GooglePlayerScoreRank), 4);
}

// The end passes while the screen stays open: it turns to the next start, pays once, and never
// counts below zero.
TEST_F(RageCampaignTest, AnEndPassedOnScreenTurnsToTheNextStartAndPaysOnce) {
    profile::set(keys::IsCampaignResetted, false);
    profile::set(keys::Reward1, 1600);
    profile::set(keys::Reward2, 1000);
    profile::set(keys::Reward3, 800);
    profile::set(keys::CampaignXp, 500);
    services_->data = board_of(12, 11);
    RageRankingManager& m = open_screen_at(utc(2024, 5, 5, 7, 59, 57));
    step_seconds(1);
    EXPECT_EQ(text(m.campaign_timer_title_text), "Ends In");
    step_seconds(3);
    EXPECT_FALSE(RageRankingManager::hasCampaignStarted);
    EXPECT_EQ(text(m.campaign_timer_title_text), "Starts In");
    step_seconds(4);
    EXPECT_EQ(profile::read_diamonds(), 800);
    EXPECT_TRUE(shown(m.diamond_reward_bundle));
    EXPECT_EQ(text(m.diamond_reward_text), "800");
    step_seconds(10);
    EXPECT_EQ(profile::read_diamonds(), 800);
}

// ---------------------------------------------------------------------------- reward draw

struct DrawCase {
    int selector, level;
    RageRankingManager::Rewards stored;
    int next_selector;
    bool diamonds;
    const char* first_label;
};

class RewardDrawTest : public RageCampaignTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(RewardDrawTest, DrawsTheTableRowOfSelectorAndLevelAndTurnsTheSelector) {
    const DrawCase& c = GetParam();
    profile::set(keys::CampaignRewardSelector, c.selector);
    ExperienceBar::playerlevel = c.level;
    RageRankingManager& m = open_screen();
    const RageRankingManager::Rewards stored{profile::get(keys::Reward1),
                                             profile::get(keys::Reward2),
                                             profile::get(keys::Reward3)};
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(profile::get(keys::CampaignRewardSelector), c.next_selector);
    EXPECT_FALSE(profile::get(keys::IsCampaignResetted));
    EXPECT_EQ(text(m.rewardAmount_texts[0]), c.first_label);
    for (const auto& icon : m.rewardAmount_icon)
        EXPECT_EQ(icon->sprite(), c.diamonds ? "ui/icon_diamond" : "ui/icon_cash");
    // Drawn once: the next visit shows the same rewards.
    open_screen();
    EXPECT_EQ(profile::get(keys::Reward1), c.stored.reward1);
    EXPECT_EQ(profile::get(keys::CampaignRewardSelector), c.next_selector);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RewardDrawTest,
    ::testing::Values(
        DrawCase{1, 25, {50000000, 25000000, 15000000}, 2, false, "50,000,000"},
        DrawCase{1, 1, {5000000, 2500000, 1500000}, 2, false, "5,000,000"},
        DrawCase{2, 10, {4000000, 2000000, 1000000}, 3, false, "4,000,000"},
        DrawCase{2, 11, {15000000, 7000000, 4500000}, 3, false, "15,000,000"},
        DrawCase{2, 31, {90000000, 40000000, 20000000}, 3, false, "90,000,000"},
        DrawCase{3, 20, {3500, 2000, 1100}, 1, true, "3,500"},
        DrawCase{3, 1, {1600, 1000, 800}, 1, true, "1,600"},
        // The third table pays cash above level 20.
        DrawCase{3, 21, {5500, 3600, 2100}, 1, false, "5,500"},
        DrawCase{7, 99, {9000, 4500, 2500}, 1, false, "9,000"},
        DrawCase{0, 30, {5500, 3600, 2100}, 1, false, "5,500"},
        // No level yet: the rewards the scene set, and the selector still turns.
        DrawCase{3, 0, {4000000, 2000000, 1000000}, 1, false, "4,000,000"}));

// --------------------------------------------------------------------------------- payout

TEST(RagePayoutTable, RanksOneToThirtyEarnTheirBandAndOthersNothing) {
    const RageRankingManager::Rewards r{1600, 1000, 800};
    const std::pair<int, int> cases[] = {{-1, 0}, {0, 0},    {1, 1600}, {3, 1600}, {4, 1000},
                                         {10, 1000}, {11, 800}, {30, 800}, {31, 0}, {1000, 0}};
    for (auto [rank, paid] : cases) EXPECT_EQ(RageRankingManager::PayoutFor(rank, r), paid) << rank;
}

struct PayoutCase {
    RageRankingManager::Rewards rewards;
    int rank, campaign_xp;
    int diamonds;           // paid
    std::int64_t cash;      // paid
    const char* amount;     // on the panel shown; null: no panel
};

class PayoutTest : public RageCampaignTest, public ::testing::WithParamInterface<PayoutCase> {};

TEST_P(PayoutTest, PaysTheRankOnceAndResetsTheCampaign) {
    const PayoutCase& c = GetParam();
    profile::set(keys::IsCampaignResetted, false);
    profile::set(keys::Reward1, c.rewards.reward1);
    profile::set(keys::Reward2, c.rewards.reward2);
    profile::set(keys::Reward3, c.rewards.reward3);
    profile::set(keys::CampaignXp, c.campaign_xp);
    profile::set(keys::GooglePlayerScoreRank, c.rank);
    profile::set(keys::Diamond, 50);
    profile::set(keys::MyCash, eng::Money(1000));
    Gmaster::cash = eng::Money(0);  // not read on this screen: the payment adds to what is stored
    profile::set(keys::RageXP, 150000.0f);  // worn down, short of the power bar's first chest
    profile::set(keys::IsTimeToRewardSet, true);

    RageRankingManager& m = open_screen();  // no network time: nothing pays by itself
    m.RewardPlayerCampaign();

    EXPECT_EQ(profile::read_diamonds(), 50 + c.diamonds);
    EXPECT_EQ(profile::read_cash().value(), 1000 + c.cash);
    EXPECT_EQ(shown(m.diamond_reward_bundle), c.amount && c.diamonds > 0);
    EXPECT_EQ(shown(m.cash_reward_bundle), c.amount && c.cash > 0);
    if (c.amount)
        EXPECT_EQ(text(c.diamonds > 0 ? m.diamond_reward_text : m.cash_reward_text), c.amount);
    EXPECT_EQ(profile::get(keys::CampaignXp), 0);
    EXPECT_EQ(profile::get(keys::GooglePlayerScoreRank), 31);
    EXPECT_TRUE(profile::get(keys::PlayerHasBeenRewarded));
    EXPECT_TRUE(profile::get(keys::IsCampaignResetted));
    EXPECT_FALSE(profile::get(keys::IsTimeToRewardSet));
    EXPECT_FLOAT_EQ(profile::get(keys::RageXP), 200000.0f);
    // A press anywhere closes the panel.
    tap({640, 360});
    step();
    EXPECT_FALSE(shown(m.diamond_reward_bundle));
    EXPECT_FALSE(shown(m.cash_reward_bundle));
}

INSTANTIATE_TEST_SUITE_P(
    Ranks, PayoutTest,
    ::testing::Values(
        PayoutCase{{1600, 1000, 800}, 4, 10, 1000, 0, "1,000"},
        // Diamonds of ranks 1 to 3 are written in plain digits.
        PayoutCase{{1600, 1000, 800}, 2, 10, 1600, 0, "1600"},
        PayoutCase{{9000, 4500, 2500}, 1, 10, 0, 9000, "9,000"},
        PayoutCase{{5000000, 2500000, 1500000}, 30, 1, 0, 1500000, "1,500,000"},
        PayoutCase{{1600, 1000, 800}, 31, 10, 0, 0, nullptr},
        // No campaign XP earned: nothing, whatever the stored rank.
        PayoutCase{{1600, 1000, 800}, 1, 0, 0, 0, nullptr},
        PayoutCase{{50000000, 25000000, 15000000}, 3, 0, 0, 0, nullptr}));

// The end recorded at the first "Ends In" is judged by UTC, whatever the device's zone.
TEST_F(RageCampaignTest, TheRewardIsReadyByUtcInAnyDeviceZone) {
    for (const char* tz : {"UTC0", "<-10>10", "<+14>-14", "<+0530>-5:30"}) {
        DeviceZone zone(tz);
        RageRankingManager& m = open_screen_at(utc(2024, 5, 1, 9, 30));
        ASSERT_TRUE(profile::get(keys::IsTimeToRewardSet)) << tz;
        set_now(utc(2024, 5, 5, 7, 0));
        EXPECT_FALSE(m.IsCampaignRewardReady()) << tz;
        set_now(utc(2024, 5, 5, 7, 59, 58));
        EXPECT_FALSE(m.IsCampaignRewardReady()) << tz;
        set_now(utc(2024, 5, 5, 8, 0, 1));
        EXPECT_TRUE(m.IsCampaignRewardReady()) << tz;
        TimeAPI::Instance->IsTimeLodaed = false;
        EXPECT_FALSE(m.IsCampaignRewardReady()) << tz;
        TimeAPI::Instance->IsTimeLodaed = true;
        profile::set(keys::IsTimeToRewardSet, false);
    }
}

TEST_F(RageCampaignTest, TheFirstEndsInRecordsTheEndOnceAsTicksAndMilliseconds) {
    open_screen_at(utc(2024, 5, 1, 9, 30));
    EXPECT_TRUE(profile::get(keys::IsTimeToRewardSet));
    EXPECT_FALSE(profile::get(keys::PlayerHasBeenRewarded));
    const float to_end = profile::get(keys::TimeToRewardInMilliseconds);
    EXPECT_NEAR(to_end, 3.0f * 86400000 + 22.5f * 3600000, 1000);
    // 100-nanosecond ticks since 1 January of year 1.
    const std::uint64_t ticks =
        RageRankingManager::ParseTicks(profile::get(keys::LastSavedCampaignDate));
    EXPECT_NEAR(double(ticks), 638501526000000000.0, 1e6);  // plus the first frame
    // A later visit of the same campaign keeps what was recorded.
    open_screen_at(utc(2024, 5, 3, 9, 30));
    EXPECT_EQ(profile::get(keys::TimeToRewardInMilliseconds), to_end);
    EXPECT_EQ(RageRankingManager::ParseTicks(profile::get(keys::LastSavedCampaignDate)), ticks);
    EXPECT_EQ(RageRankingManager::ParseTicks("garbage"), 0u);
    EXPECT_EQ(RageRankingManager::ParseTicks("-5"), 0u);
}

// ----------------------------------------------------------------------------- the board

TEST_F(RageCampaignTest, TheOpenCampaignShowsTheWeeklyTop30) {
    auto data = board_of(35, 7);
    data.scores[1].user_name = "<b>Bold</b>";
    services_->data = data;
    RageRankingManager& m = open_screen_at(utc(2024, 5, 7, 10));
    ASSERT_EQ(services_->asks.size(), 1u);
    EXPECT_EQ(services_->asks[0].board, "board.rage_xp");
    EXPECT_EQ(services_->asks[0].span, platform::LeaderboardTimeSpan::Weekly);
    EXPECT_EQ(services_->asks[0].rows, 30);

    ASSERT_EQ(m.userIDs.size(), 30u);
    EXPECT_EQ(text(m.rank_texts[0]), "1");
    EXPECT_EQ(text(m.name_texts[0]), "Player 1");
    EXPECT_EQ(text(m.score_texts[0]), "999,000");
    EXPECT_EQ(text(m.name_texts[1]), "<b>Bold</b>");
    EXPECT_FALSE(m.name_texts[1]->rich);
    EXPECT_EQ(text(m.rank_texts[29]), "30");
    EXPECT_EQ(text(m.score_texts[29]), "970,000");
    EXPECT_EQ(m.userIDs[6], "me");
    EXPECT_EQ(profile::get(keys::GooglePlayerScoreRank), 7);
    // A name stays as written when the language changes.
    ASSERT_TRUE(eng::Localization::instance().set_current("de"));
    step();
    EXPECT_EQ(text(m.name_texts[0]), "Player 1");
    eng::Localization::instance().set_current("en");
}

TEST_F(RageCampaignTest, ARankIsKeptOnlyFromABoardThatLoaded) {
    struct Case {
        SavedGameRequestStatus status;
        int rows, mine;
        int stored_rank;
        const char* first_name;
    };
    const Case cases[] = {
        // Off a loaded board: unranked, so no reward for a place lost since.
        {SavedGameRequestStatus::Success, 12, 0, 31, "Player 1"},
        {SavedGameRequestStatus::Success, 12, 12, 12, "Player 1"},
        // Empty or failed: the rows and the stored rank as they were.
        {SavedGameRequestStatus::Success, 0, 0, 5, "Loading..."},
        {SavedGameRequestStatus::TimeoutError, 12, 3, 5, "Loading..."},
    };
    for (const Case& c : cases) {
        profile::set(keys::GooglePlayerScoreRank, 5);
        services_->status = c.status;
        services_->data = board_of(c.rows, c.mine);
        RageRankingManager& m = open_screen_at(utc(2024, 5, 7, 10));
        step(2);
        EXPECT_EQ(profile::get(keys::GooglePlayerScoreRank), c.stored_rank) << c.rows << c.mine;
        EXPECT_EQ(text(m.name_texts[0]), c.first_name);
    }
}

TEST_F(RageCampaignTest, AClosedCampaignLoadsNoBoard) {
    RageRankingManager& m = open_screen_at(utc(2024, 5, 5, 12));
    step(3);
    EXPECT_TRUE(services_->asks.empty());
    EXPECT_EQ(text(m.name_texts[0]), "Campaign not started");
    EXPECT_EQ(text(m.highest_xp_gained_text), "Your highest XP gained: 0");
}

// ------------------------------------------------------------------------- two-week run

TEST_F(RageCampaignTest, OnePaymentPerEndedCampaignOverTwoWeeks) {
    profile::set(keys::CampaignRewardSelector, 3);  // diamonds at level 12: 3,500 / 2,000 / 1,100
    profile::set(keys::HighestXpGained, 4321);
    services_->data = board_of(20, 2);

    // Week 1, Tuesday: the rewards are drawn and the end recorded; the player ranks second.
    RageRankingManager& m = open_screen_at(utc(2024, 4, 30, 10));
    step_seconds(3);
    EXPECT_EQ(text(m.highest_xp_gained_text), "Your highest XP gained: 4321");
    EXPECT_EQ(profile::get(keys::Reward1), 3500);
    EXPECT_EQ(profile::get(keys::GooglePlayerScoreRank), 2);
    profile::set(keys::CampaignXp, 60000);  // Rage battles during the week
    EXPECT_EQ(profile::read_diamonds(), 0);

    // Sunday after the end: paid once, however long the screen stays open or often it opens.
    RageRankingManager& sunday = open_screen_at(utc(2024, 5, 5, 9));
    step_seconds(3);
    EXPECT_EQ(profile::read_diamonds(), 3500);
    EXPECT_TRUE(shown(sunday.diamond_reward_bundle));
    EXPECT_EQ(text(sunday.diamond_reward_text), "3500");
    step_seconds(10);
    open_screen_at(utc(2024, 5, 5, 20));
    step_seconds(5);
    EXPECT_EQ(profile::read_diamonds(), 3500);

    // The next visit drew the next rewards; week 2 opens and nothing is paid.
    open_screen_at(utc(2024, 5, 6, 1));
    step_seconds(5);
    EXPECT_EQ(profile::get(keys::Reward1), 20000000);
    EXPECT_EQ(profile::get(keys::CampaignRewardSelector), 2);
    EXPECT_EQ(profile::read_diamonds(), 3500);
    EXPECT_EQ(profile::get(keys::CampaignXp), 0);

    // Week 2 ends without campaign XP: nothing more is paid, the campaign resets all the same.
    open_screen_at(utc(2024, 5, 12, 9));
    step_seconds(5);
    EXPECT_EQ(profile::read_diamonds(), 3500);
    EXPECT_EQ(profile::read_cash().value(), 0);
    EXPECT_TRUE(profile::get(keys::IsCampaignResetted));
    EXPECT_EQ(profile::get(keys::GooglePlayerScoreRank), 31);
}

}  // namespace
