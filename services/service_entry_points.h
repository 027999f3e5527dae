#pragma once
// How screens reach the two service managers: the ad manager's rewarded ad and the game-services
// manager's cloud save. Both managers live in the main menu and survive scene loads, so a scene
// entered without passing through the menu has neither: the entry points below then return
// without effect. No caller needs a result from either call.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/static_reset.h"
#include "services/ads/admanager.h"
#include "services/game_services/gpgs_manager.h"

namespace entry_points {
// Admanager::Instance->Display_Reward_Video(...); false, with no effect, when there is no manager.
bool display_reward_video(bool pause_game, int diamond_reward);
// SaveData() on the manager a caller found and kept; false, with no effect, when it is null.
bool save_data(const eng::Ref<GPGSManager>& manager);
// The same on the manager found by tag now.
bool save_data();
}  // namespace entry_points
