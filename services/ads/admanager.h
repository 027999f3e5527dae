#pragma once
// The ad manager: one, on the main menu's object tagged "Ad", kept across scene loads. It keeps
// one rewarded ad loaded, shows it when a screen asks (Display_Reward_Video) and pays the reward
// by the name of the active scene: double battle cash on the results screen, diamonds on the
// store and the weapons screen, double ammunition or free diamonds from the level screens'
// boosters, and the EMP in battle.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/static_reset.h"

namespace platform { class RewardedAd; }

class Admanager : public eng::Component {
public:
    // The live manager; set before its first frame.
    static inline eng::Ref<Admanager> Instance;
    static inline eng::StaticReset launch_values{Instance};

    // Diamonds the store's ad pays; the level screens' free-diamond ad.
    static constexpr int kStoreDiamonds = 115;
    static constexpr int kFreeDiamonds = 50;

    // The rewarded ad unit (the setting "ads.rewarded_unit_id"), assigned before the first frame.
    std::string rewarded_AdUnitId;
    // The one loaded rewarded ad, or none.
    std::shared_ptr<platform::RewardedAd> rewardedAd;

    // The arguments of the last request, kept for the reward handler of that showing.
    bool _PauseGame = false;
    int _DiamondReward = 0;

    void awake() override;    // a second manager removes itself; the first stays across loads
    void start() override;    // initialises the ad network and asks for the first ad
    void on_destroy() override;

    // Returns at once. Shows the loaded rewarded ad, if any; with none ready nothing is shown or
    // paid, a new ad is asked for and the asking screen's unavailable flag goes up.
    // _PauseGame: an EMP reward also stops game time; _DiamondReward: the diamonds paid on the
    // weapons screen.
    void Display_Reward_Video(bool _PauseGame, int _DiamondReward);
    // Releases the ad held and loads a new one.
    void RequestVideoAD();
    // Hooks the manager's handlers to a loaded ad's events.
    void RewardedAdEvents(const std::shared_ptr<platform::RewardedAd>& ad);
    // The reward handler: runs when the user has earned the reward of the current showing.
    void HandleUserEarnedReward();

    // The request's one keyword (the setting "ads.keyword").
    static std::string Keyword();

private:
    // On "Store" the store's flag, on the four level screens the boosters'; nowhere else.
    static void RaiseAdUnavailable();
};
