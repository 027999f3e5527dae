/*
 * Works out whether the weekly Rage campaign is open, counts down to its next change, shows the
 * weekly board and settles the reward once a saved period has run out. start() loads the stored
 * values and update() drives the rest: it finds the window again when its moment passes, redraws
 * the countdown and keeps one reward check waiting at a time. The profile carries the schedule,
 * rank and flags between visits, so an ended campaign can be settled on a later one. Board answers
 * arrive by callback and leave the player's rank in the profile for the payout.
 */
#include "services/rage/rage_ranking_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "battle/wallet/gmaster.h"
#include "campaign/experience/experience_bar.h"
#include "campaign/power/power_bar.h"
#include "engine/base/format.h"
#include "engine/base/settings.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/transform.h"
#include "engine/core/tween.h"
#include "engine/core/ui/graphics.h"
#include "engine/core/ui/localized_text.h"
#include "game/profile.h"
#include "game/texts.h"
#include "services/platform/game_services.h"
#include "services/time/time_api.h"

namespace {

// The Rage XP board: the identifier the statistics panel posts "campaign_xp" to.
constexpr std::string_view kBoardSetting = "game_services.ids.leaderboard_rage_experience_gained";
constexpr std::string_view kBoardDefault = "board.rage_xp";

constexpr std::int64_t kMsPerDay = 86400000;
constexpr int kSunday = 0;

// Rows by level band (1-10, 11-20, 21-30, above 30), columns by selector (1, 2, other).
constexpr RageRankingManager::Rewards kRewardTable[4][3] = {
    {{5000000, 2500000, 1500000}, {4000000, 2000000, 1000000}, {1600, 1000, 800}},
    {{20000000, 12000000, 6000000}, {15000000, 7000000, 4500000}, {3500, 2000, 1100}},
    {{50000000, 25000000, 15000000}, {45000000, 20000000, 10000000}, {5500, 3600, 2100}},
    {{100000000, 50000000, 25000000}, {90000000, 40000000, 20000000}, {9000, 4500, 2500}},
};

// 08:00:00 of the value's UTC date.
eng::DateTime today_at_end_hour(const eng::DateTime& now) {
    const std::int64_t ms = now.unix_ms();
    // Integer division rounds toward zero, so a moment before 1970 is first pushed down to get the
    // floor: -1 ms becomes -86400000 / 86400000, which is day -1 and not day 0.
    const std::int64_t day = (ms >= 0 ? ms : ms - (kMsPerDay - 1)) / kMsPerDay;
    return eng::DateTime(day * kMsPerDay + RageRankingManager::kEndHour * 3600000LL);
}

std::string two_digits(std::int64_t v) {
    std::string s = eng::plain_int(v);
    return s.size() < 2 ? "0" + s : s;
}

}  // namespace

// ------------------------------------------------------------------------------ pure parts

RageRankingManager::Rewards RageRankingManager::RewardsFor(int selector, int level) {
    // The upper limit of a band belongs to it: level 20 is in band 1, level 21 in band 2. Selector
    // 2 at level 20 thus gives 15000000, 7000000 and 4500000.
    const int band = level <= 10 ? 0 : level <= 20 ? 1 : level <= 30 ? 2 : 3;
    const int column = selector == 1 ? 0 : selector == 2 ? 1 : 2;
    return kRewardTable[band][column];
}

int RageRankingManager::NextSelector(int selector) {
    if (selector == 1) return 2;
    if (selector == 2) return 3;
    return 1;
}

int RageRankingManager::PayoutFor(int rank, const Rewards& rewards) {
    if (rank >= 1 && rank <= 3) return rewards.reward1;
    if (rank >= 4 && rank <= 10) return rewards.reward2;
    if (rank >= 11 && rank <= kRows) return rewards.reward3;
    return 0;
}

std::uint64_t RageRankingManager::ToTicks(const eng::DateTime& utc) {
    // One millisecond is 10000 ticks, so 1000 ms after the 1970 epoch gives 621355968010000000.
    // The sum is signed so that a moment before 1970 subtracts.
    return std::uint64_t(std::int64_t(kUnixEpochTicks) + utc.unix_ms() * 10000);
}

std::uint64_t RageRankingManager::ParseTicks(const std::string& text) {
    std::uint64_t v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // The text must be read to its end: "12x" stops early and gives 0, as do an empty text, a
    // leading sign and a number too large for 64 bits.
    return ec == std::errc() && p == end ? v : 0;
}

// --------------------------------------------------------------------------------- helpers

bool RageRankingManager::TimeLoaded() {
    const TimeAPI* t = TimeAPI::Instance.get();
    return t && t->IsTimeLodaed;
}

// Falls back to the device clock when there is no TimeAPI. IsCampaignRewardReady() tests
// TimeLoaded() before asking, so it does not measure the period by that fallback.
eng::DateTime RageRankingManager::NowUtc() {
    const TimeAPI* t = TimeAPI::Instance.get();
    return t ? t->GetCurrentDateTime().to_utc() : eng::DateTime::now_utc();
}

// Writes the new rewards to the profile and not to the fields, so start() has to call this before
// it reads them back, or the screen would show and pay the old ones.
void RageRankingManager::DrawRewards() {
    const int selector = profile::get(keys::CampaignRewardSelector);
    const int level = ExperienceBar::playerlevel;
    // A level not loaded yet keeps the rewards the scene set.
    Rewards r{reward1, reward2, reward3};
    if (level >= 1) r = RewardsFor(selector, level);
    profile::set(keys::Reward1, r.reward1);
    profile::set(keys::Reward2, r.reward2);
    profile::set(keys::Reward3, r.reward3);
    // The selector moves on even when the level was not loaded and the rewards stayed the same.
    // The draw used the value read above: a stored 3 picks the third column and leaves 1 for the
    // next draw.
    profile::set(keys::CampaignRewardSelector, NextSelector(selector));
}

void RageRankingManager::ShowRewards() {
    const bool diamonds = reward1 < kDiamondRewardBelow;
    const std::string& sprite = rewardAmount_sprite[diamonds ? 0 : 1];
    for (const auto& icon : rewardAmount_icon)
        if (eng::Image* i = icon.get()) i->set_sprite(sprite);
    const int amounts[3] = {reward1, reward2, reward3};
    for (int i = 0; i < 3; ++i)
        if (eng::Text* t = rewardAmount_texts[i].get()) t->set_text(eng::format_n0(amounts[i]));
}

// The first name label doubles as the status line until OnScoresLoaded() puts a player's name
// there.
void RageRankingManager::ShowFirstName(std::string_view entry) {
    if (name_texts.empty()) return;
    eng::Text* t = name_texts[0].get();
    if (!t) return;
    // A name shown there earlier switched its binding off.
    if (auto* loc = t->game_object().get_component<eng::LocalizedText>()) loc->set_enabled(true);
    eng::LocalizedText::bind(*t, texts::kRageMode, entry);
}

void RageRankingManager::ShowTitle(Title title) {
    if (title == shown_title_) return;
    shown_title_ = title;
    if (eng::Text* t = campaign_timer_title_text.get())
        eng::LocalizedText::bind(*t, texts::kRageMode,
                                 title == Title::EndsIn ? texts::rage_mode::kEndsIn
                                                        : texts::rage_mode::kStartsIn);
}

// -------------------------------------------------------------------------------- lifecycle

void RageRankingManager::start() {
    // The flag is static and outlives the screen, so it is cleared until the window has been
    // worked out again.
    hasCampaignStarted = false;
    PlayerHasBeenRewarded = profile::get(keys::PlayerHasBeenRewarded);
    highest_xp_gained = profile::get(keys::HighestXpGained);
    if (eng::Text* t = highest_xp_gained_text.get())
        eng::LocalizedText::bind(
            *t, texts::kRageMode, texts::rage_mode::kHighestXp,
            {{std::string(texts::arg::kXp), eng::plain_int(highest_xp_gained)}});

    // RewardPlayerCampaign() sets this flag, but the draw waits for the next start, so the rewards
    // just paid stay on screen until then. Clearing it here makes one settled campaign lead to one
    // draw.
    if (profile::get(keys::IsCampaignResetted)) {
        isCampaignResetted = false;
        profile::set(keys::IsCampaignResetted, false);
        DrawRewards();
    }

    reward1 = profile::get(keys::Reward1);
    reward2 = profile::get(keys::Reward2);
    reward3 = profile::get(keys::Reward3);
    ShowRewards();

    // Kept in the field from here on: only this screen writes it.
    IsTimeToRewardSet = profile::get(keys::IsTimeToRewardSet);

    if (TimeLoaded()) {
        EnterWindow();
    } else {
        ShowFirstName(texts::rage_mode::kNotStarted);
    }
}

void RageRankingManager::EnterWindow() {
    GetCampaignStartDate();
    window_computed_ = true;
    shown_seconds_ = -1;
    ShowFirstName(texts::rage_mode::kNotStarted);
    if (hasCampaignStarted) {
        ShowFirstName(texts::rage_mode::kLoading);
        LoadLeaderboard();
    }
}

void RageRankingManager::update() {
    eng::GameObject* cash = cash_reward_bundle.get();
    eng::GameObject* diamond = diamond_reward_bundle.get();
    // One press closes whichever payout panel is open. This comes before the time test, so a panel
    // can be closed without the network time too.
    if (((cash && cash->active_self()) || (diamond && diamond->active_self())) &&
        eng::Input::get_pointer_down()) {
        if (cash) cash->set_active(false);
        if (diamond) diamond->set_active(false);
    }

    if (TimeLoaded()) {
        // The time arrived after the screen started, or the countdown's moment has come: the
        // window is found again, so the screen never counts below zero.
        if (!window_computed_ || NowUtc() >= campaign_start_or_end_date) EnterWindow();
        if (hasCampaignStarted) {
            CountDownToCampaignEnd();
        } else {
            CountDownToCampaignStart();
        }
        return;
    }
    ShowTitle(Title::StartsIn);
    // The marker keeps the text from being bound again each frame. When the time returns,
    // ShowCountdown() finds a different value and writes the countdown over it.
    if (shown_seconds_ != kNoInternet) {
        shown_seconds_ = kNoInternet;
        if (eng::Text* t = campaign_timer_text.get())
            eng::LocalizedText::bind(*t, texts::kRageMode, texts::rage_mode::kNoInternet);
    }
}

// ------------------------------------------------------------------------------- the window

void RageRankingManager::GetCampaignStartDate() {
    const eng::DateTime now = NowUtc();
    currentDateTime = now;
    const eng::DateTime today8 = today_at_end_hour(now);
    if (now.day_of_week() == kSunday && now >= today8) {
        hasCampaignStarted = false;
        campaign_start_or_end_date = today8.add_days(1);  // Monday 08:00
        return;
    }
    GetCampaignEndDate();
}

void RageRankingManager::GetCampaignEndDate() {
    const eng::DateTime now = NowUtc();
    currentDateTime = now;
    const eng::DateTime today8 = today_at_end_hour(now);
    if (now.day_of_week() != kSunday) {
        hasCampaignStarted = true;
        // An open campaign clears the paid flag. While it is closed, the flag stays as
        // RewardPlayerCampaign() left it and so stops a second payment.
        profile::set(keys::PlayerHasBeenRewarded, false);
        // The search steps a day at a time from today's 08:00: Wednesday takes four steps and
        // Monday six, the longest walk there is.
        eng::DateTime end = today8;
        while (end.day_of_week() != kSunday) end = end.add_days(1);
        campaign_start_or_end_date = end;
        return;
    }
    if (now <= today8) {
        hasCampaignStarted = true;
        profile::set(keys::PlayerHasBeenRewarded, false);
        campaign_start_or_end_date = today8;
        return;
    }
    // Both methods read the clock for themselves, so 08:00 can pass between the two reads. Control
    // then goes back, and GetCampaignStartDate() takes its closed branch.
    GetCampaignStartDate();
}

// ---------------------------------------------------------------------------- the countdown

void RageRankingManager::ShowCountdown() {
    const double ms = double(campaign_start_or_end_date.unix_ms() - NowUtc().unix_ms());
    std::int64_t s = std::int64_t(float(ms / 1000.0));
    if (s < 0) s = 0;
    if (s == shown_seconds_) return;
    shown_seconds_ = s;
    eng::Text* t = campaign_timer_text.get();
    if (!t) return;
    namespace rm = texts::rage_mode;
    // Each remainder drops the larger units: 90061 seconds gives 1 day, 1 hour, 1 minute and 1
    // second, with the minutes and seconds written as 01.
    const std::int64_t days = s / 86400, hours = s % 86400 / 3600, minutes = s % 3600 / 60,
                       seconds = s % 60;
    std::vector<eng::LocArg> args = {{std::string(rm::kArgHours), eng::plain_int(hours)},
                                     {std::string(rm::kArgMinutes), two_digits(minutes)},
                                     {std::string(rm::kArgSeconds), two_digits(seconds)}};
    if (s >= 86400) args.push_back({std::string(rm::kArgDays), eng::plain_int(days)});
    eng::LocalizedText::bind(*t, texts::kRageMode, s >= 86400 ? rm::kCountdownDays : rm::kCountdown,
                             args);
}

void RageRankingManager::CountDownToCampaignStart() {
    ShowCountdown();
    ShowTitle(Title::StartsIn);
    // The flag lets one waiting check run at a time. The routine clears it at its end, so a new
    // check follows about every two seconds while the screen updates.
    if (!IsDelayIsCampaignRewardReadyCalled) {
        IsDelayIsCampaignRewardReadyCalled = true;
        start_routine(DelayIsCampaignRewardReadyCall());
    }
}

void RageRankingManager::CountDownToCampaignEnd() {
    // Saves the schedule once, until a settlement clears the flag: the time left and the moment it
    // was measured. Both go to the profile, so the period runs on while the game is closed.
    // Entered on Wednesday at 08:00, it stores 345600000 ms, and the check passes just after
    // Sunday 08:00.
    if (!IsTimeToRewardSet) {
        IsTimeToRewardSet = true;
        profile::set(keys::IsTimeToRewardSet, true);
        const eng::DateTime now = NowUtc();
        time_to_reward_in_milliseconds =
            float(campaign_start_or_end_date.unix_ms() - now.unix_ms());
        profile::set(keys::TimeToRewardInMilliseconds, time_to_reward_in_milliseconds);
        Last_saved_campaign_date = ToTicks(now);
        profile::set(keys::LastSavedCampaignDate, std::to_string(Last_saved_campaign_date));
        profile::set(keys::PlayerHasBeenRewarded, false);
    }
    if (!IsDelayIsCampaignRewardReadyCalled) {
        IsDelayIsCampaignRewardReadyCalled = true;
        start_routine(DelayIsCampaignRewardReadyCall());
    }
    ShowCountdown();
    ShowTitle(Title::EndsIn);
}

// ---------------------------------------------------------------------------------- payout

eng::Routine RageRankingManager::DelayIsCampaignRewardReadyCall() {
    const bool rewarded = profile::get(keys::PlayerHasBeenRewarded);
    co_await eng::wait_seconds(kRewardCheckSeconds);
    if (IsCampaignRewardReady() && !rewarded) RewardPlayerCampaign();
    // Cleared whether or not a reward was due, or no further check would start.
    IsDelayIsCampaignRewardReadyCalled = false;
}

bool RageRankingManager::IsCampaignRewardReady() {
    time_to_reward_in_milliseconds = profile::get(keys::TimeToRewardInMilliseconds);
    Last_saved_campaign_date = ParseTicks(profile::get(keys::LastSavedCampaignDate));
    if (!TimeLoaded()) return false;
    // The tick difference divided by 10000 is in milliseconds. The comparison below is strict, so
    // a period that has just been reached exactly is not ready yet.
    const double elapsed_ms =
        double(std::int64_t(ToTicks(NowUtc())) - std::int64_t(Last_saved_campaign_date)) / 10000.0;
    return elapsed_ms > double(time_to_reward_in_milliseconds);
}

void RageRankingManager::RewardPlayerCampaign() {
    // XP and rank are read and then reset at once, so the next campaign starts from nothing and a
    // second call would find no XP to pay for.
    const int x = profile::get(keys::CampaignXp);
    profile::set(keys::CampaignXp, 0);
    const int r = profile::get(keys::GooglePlayerScoreRank);
    profile::set(keys::GooglePlayerScoreRank, kUnranked);
    google_player_score_rank = kUnranked;
    PlayerHasBeenRewarded = true;
    profile::set(keys::PlayerHasBeenRewarded, true);
    isCampaignResetted = true;
    profile::set(keys::IsCampaignResetted, true);
    profile::set(keys::RageXP, PowerBar::Rage_maxXP);

    const bool diamonds = reward1 < kDiamondRewardBelow;
    // XP and rank must both qualify. With the default reward fields, rank 5 and 1200 XP pay
    // 2000000, while the same rank with 0 XP pays nothing.
    const int paid = x > 0 ? PayoutFor(r, {reward1, reward2, reward3}) : 0;
    std::string amount;
    if (paid > 0) {
        if (diamonds) {
            profile::add_diamonds(paid);
            amount = r <= 3 ? eng::plain_int(paid) : eng::format_n0(paid);
        } else {
            // The wallet may not have read the profile on this screen: pay on what is stored.
            Gmaster::CashToDecimal();
            Gmaster::cash = Gmaster::cash + eng::Money(paid);
            Gmaster::StoreCash();
            amount = eng::format_n0(paid);
        }
    }

    // The schedule is released even when nothing was paid, so CountDownToCampaignEnd() can save a
    // new one for an open campaign.
    IsTimeToRewardSet = false;
    profile::set(keys::IsTimeToRewardSet, false);

    // Only a payment shows a panel: a rank without campaign XP earned nothing.
    if (paid > 0) {
        if (diamonds) {
            ShowPayout(diamond_reward_bundle, diamond_reward_text, amount);
        } else {
            ShowPayout(cash_reward_bundle, cash_reward_text, amount);
        }
    }
}

void RageRankingManager::ShowPayout(const eng::Ref<eng::GameObject>& bundle,
                                    const eng::Ref<eng::Text>& label, const std::string& amount) {
    eng::Text* t = label.get();
    if (t) t->set_text(amount);
    if (eng::GameObject* b = bundle.get()) b->set_active(true);
    if (!t) return;
    eng::Transform& tf = t->transform();
    // Both tweens add to the label's present state: a label at scale 1 grows to 3.5 in x and y
    // within 0.4 seconds while it rises by 2.5 over 0.7 seconds.
    eng::tween_move(tf, {0, kPayoutRise, 0}, kPayoutRiseSeconds).relative().ease(eng::Ease::Linear);
    eng::tween_scale(tf, {kPayoutGrowth, kPayoutGrowth, 0}, kPayoutGrowthSeconds)
        .relative()
        .ease(eng::Ease::Linear);
}

// ------------------------------------------------------------------------------- the board

void RageRankingManager::LoadLeaderboard() {
    const std::string board = eng::Settings::instance().get_string(kBoardSetting, kBoardDefault);
    // The answer may come after the screen is gone, so the callback holds a Ref and tests it
    // instead of keeping a bare this.
    eng::Ref<RageRankingManager> self(this);
    // A new number marks each request. If the window is entered again before answer 1 arrives,
    // board_request_ is already 2 and answer 1 is dropped.
    const unsigned id = ++board_request_;
    platform::game_services().load_scores(
        board, platform::LeaderboardTimeSpan::Weekly, kRows,
        [self, id](platform::SavedGameRequestStatus status,
                   const platform::LeaderboardScoreData& data) {
            RageRankingManager* m = self.get();
            if (m && m->board_request_ == id) m->OnScoresLoaded(status, data);
        });
}

void RageRankingManager::OnScoresLoaded(platform::SavedGameRequestStatus status,
                                        const platform::LeaderboardScoreData& data) {
    // A failed or empty load leaves the rows as they are.
    if (status != platform::SavedGameRequestStatus::Success || data.scores.empty()) return;
    const std::string me = platform::game_services().user_id();
    int my_rank = kUnranked;
    userIDs.clear();
    const std::size_t rows = std::min<std::size_t>(data.scores.size(), kRows);
    for (std::size_t i = 0; i < rows; ++i) {
        const platform::LeaderboardScore& row = data.scores[i];
        userIDs.push_back(row.player_id);
        if (i < rank_texts.size())
            if (eng::Text* t = rank_texts[i].get()) t->set_text(eng::plain_int(row.rank));
        if (i < score_texts.size())
            if (eng::Text* t = score_texts[i].get()) t->set_text(eng::format_n0(row.value));
        if (i < name_texts.size())
            if (eng::Text* t = name_texts[i].get()) {
                // A player's name is shown as written, and no language change rewrites it.
                if (auto* loc = t->game_object().get_component<eng::LocalizedText>())
                    loc->set_enabled(false);
                t->rich = false;
                t->set_text(row.user_name);
            }
        // The first matching row with a rank of 1 or more wins. An empty user id is not compared,
        // or it would match a row that has no player id.
        if (!me.empty() && row.player_id == me && row.rank >= 1 && my_rank == kUnranked)
            my_rank = row.rank;
    }
    // Not on a board that loaded: no rank, so no reward for a place lost since.
    google_player_score_rank = my_rank;
    // Stored because the payout reads the rank from the profile, perhaps on a later visit.
    profile::set(keys::GooglePlayerScoreRank, my_rank);
}
