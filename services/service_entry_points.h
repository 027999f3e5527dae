#pragma once
// How screens reach the two service managers: the ad manager's rewarded ad and the game-services
// manager's cloud save. Both managers live in the main menu and survive scene loads, so a scene
// entered without passing through the menu has neither: the entry points below then return
// without effect. No caller needs a result from either call.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/static_reset.h"
#include "services/game_services/gpgs_manager.h"

// The ad manager (one, on the main menu's object tagged "Ad").
class Admanager : public eng::Component {
public:
    // The live manager; set before its first frame.
    static inline eng::Ref<Admanager> Instance;
    static inline eng::StaticReset launch_values{Instance};

    // The arguments of the last request, kept for the reward handler of that showing.
    bool _PauseGame = false;
    int _DiamondReward = 0;

    // Returns at once. Shows the loaded rewarded ad, if any; with none ready nothing is shown or
    // paid. _PauseGame: an EMP reward also stops game time; _DiamondReward: the diamonds paid on
    // the weapons screen.
    void Display_Reward_Video(bool _PauseGame, int _DiamondReward);
};

namespace entry_points {
// Admanager::Instance->Display_Reward_Video(...); false, with no effect, when there is no manager.
bool display_reward_video(bool pause_game, int diamond_reward);
// SaveData() on the manager a caller found and kept; false, with no effect, when it is null.
bool save_data(const eng::Ref<GPGSManager>& manager);
// The same on the manager found by tag now.
bool save_data();
}  // namespace entry_points
