/*
 * Passes calls on to the ad and game-services managers after a null check, so callers need not
 * test for a manager; the save without arguments looks its manager up on each call.
 */
#include "services/service_entry_points.h"

#include "game/ids.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace entry_points {

bool display_reward_video(bool pause_game, int diamond_reward) {
    Admanager* manager = Admanager::Instance.get();
    if (!manager) return false;
    manager->Display_Reward_Video(pause_game, diamond_reward);
    return true;
}

bool save_data(const eng::Ref<GPGSManager>& manager) {
    GPGSManager* m = manager.get();
    if (!m) return false;
    m->SaveData();
    return true;
}

bool save_data() { return save_data(GPGSManager::find()); }

}  // namespace entry_points
