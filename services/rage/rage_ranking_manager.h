#pragma once
// The weekly campaign of the endless Rage battle, on the Rage menu ("Rage Mode"). The campaign is
// open from Monday 00:00 to Sunday 08:00 UTC by the network time; while it is open the battle
// books the Rage XP under "campaign_xp" and the statistics panel posts it to the Rage XP board.
// The screen shows that board's weekly top 30, a countdown, the best Rage XP and the three rank
// rewards; after a campaign has ended it pays the player's rank reward once and marks the next
// campaign's rewards to be drawn: three tables in turn, scaled by the player's level.
//
// Scene wiring (set in the scene, never written here): the three row label arrays (30 rows), the
// three reward labels and icons, the two reward pictures (diamonds first, cash second), the two
// timer labels, the best-XP label, and the two payout panels with their amount labels (hidden).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/datetime.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/static_reset.h"

namespace eng {
class GameObject;
class Image;
class LocalizedText;
class Text;
}  // namespace eng
namespace platform {
enum class SavedGameRequestStatus : std::uint8_t;
struct LeaderboardScoreData;
}  // namespace platform

class RageRankingManager : public eng::Component {
public:
    // The campaign is open. False until a campaign screen has found it open, so a battle played
    // before that books no campaign XP; it keeps its last value after that screen is left.
    static inline bool hasCampaignStarted = false;
    static inline eng::StaticReset launch_values{hasCampaignStarted};

    static constexpr int kRows = 30;
    static constexpr int kUnranked = 31;
    static constexpr int kDiamondRewardBelow = 5000;  // a reward1 below this pays diamonds
    static constexpr int kEndHour = 8;                // the campaign ends Sunday 08:00 UTC
    static constexpr float kRewardCheckSeconds = 2.0f;
    // The payout amount's jump: relative, linear.
    static constexpr float kPayoutRise = 2.5f, kPayoutRiseSeconds = 0.7f;
    static constexpr float kPayoutGrowth = 2.5f, kPayoutGrowthSeconds = 0.4f;
    // 100-nanosecond ticks from 1 January of year 1 to 1970-01-01 (UTC).
    static constexpr std::uint64_t kUnixEpochTicks = 621355968000000000ULL;

    struct Rewards {
        int reward1, reward2, reward3;  // ranks 1 to 3, 4 to 10, 11 to 30
        bool operator==(const Rewards&) const = default;
    };
    // The table row for a selector (1, 2, anything else) and a player level of 1 or more.
    static Rewards RewardsFor(int selector, int level);
    // 2 after 1, 3 after 2, 1 after any other value.
    static int NextSelector(int selector);
    // What a rank earns: reward1 for 1 to 3, reward2 for 4 to 10, reward3 for 11 to 30, else 0.
    static int PayoutFor(int rank, const Rewards& rewards);
    // The moment as the stored tick count, and back (a text that does not read gives 0).
    static std::uint64_t ToTicks(const eng::DateTime& utc);
    static std::uint64_t ParseTicks(const std::string& text);

    // --- scene references ---
    std::vector<eng::Ref<eng::Text>> rank_texts, name_texts, score_texts;
    std::array<eng::Ref<eng::Text>, 3> rewardAmount_texts;
    std::array<eng::Ref<eng::Image>, 3> rewardAmount_icon;
    std::array<std::string, 2> rewardAmount_sprite;  // diamonds, cash
    eng::Ref<eng::Text> campaign_timer_title_text;
    eng::Ref<eng::Text> campaign_timer_text;
    eng::Ref<eng::Text> highest_xp_gained_text;
    eng::Ref<eng::Text> diamond_reward_text;
    eng::Ref<eng::GameObject> diamond_reward_bundle;
    eng::Ref<eng::Text> cash_reward_text;
    eng::Ref<eng::GameObject> cash_reward_bundle;

    // --- working values ---
    std::vector<std::string> userIDs;
    int reward1 = 4000000, reward2 = 2000000, reward3 = 1000000;
    bool isCampaignResetted = false;
    int highest_xp_gained = 0;
    int google_player_score_rank = kUnranked;
    eng::DateTime currentDateTime;  // UTC
    bool PlayerHasBeenRewarded = false;
    // The start while the campaign is closed, the end while it is open (UTC).
    eng::DateTime campaign_start_or_end_date;
    std::uint64_t Last_saved_campaign_date = 0;
    bool IsTimeToRewardSet = false;
    float time_to_reward_in_milliseconds = 0;
    bool IsDelayIsCampaignRewardReadyCalled = false;

    // The window by the network time; each calls the other where the day decides.
    void GetCampaignStartDate();
    void GetCampaignEndDate();
    void CountDownToCampaignStart();
    void CountDownToCampaignEnd();
    bool IsCampaignRewardReady();
    void RewardPlayerCampaign();
    eng::Routine DelayIsCampaignRewardReadyCall();

    void start() override;
    void update() override;

private:
    static bool TimeLoaded();
    // The network time on a UTC clock.
    static eng::DateTime NowUtc();
    void DrawRewards();
    void ShowRewards();
    // The window, and the first name label and the board as the window says.
    void EnterWindow();
    void LoadLeaderboard();
    void OnScoresLoaded(platform::SavedGameRequestStatus status,
                        const platform::LeaderboardScoreData& data);
    void ShowCountdown();
    void ShowFirstName(std::string_view entry);
    enum class Title : std::uint8_t { None, StartsIn, EndsIn };
    void ShowTitle(Title title);
    void ShowPayout(const eng::Ref<eng::GameObject>& bundle, const eng::Ref<eng::Text>& label,
                    const std::string& amount);

    bool window_computed_ = false;
    // The countdown's seconds as last shown (-1: not yet), so it is formatted once a second.
    static constexpr std::int64_t kNoInternet = -2;
    std::int64_t shown_seconds_ = -1;
    Title shown_title_ = Title::None;
    unsigned board_request_ = 0;
};
