#include "services/service_entry_points.h"

#include "game/ids.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

void GPGSManager::SaveData() {
    if (signIn_Btn_Active) {
        eng::log::warning("User is not authenticated to Google Play Services");
        return;
    }
    // Signing in needs the game-services client, which is not wired in yet.
}

eng::Ref<GPGSManager> GPGSManager::find() {
    if (!eng::World::has_current()) return nullptr;
    eng::GameObject* obj = eng::World::current().find_with_tag(ids::tag::kGpgsManager);
    return obj ? eng::Ref<GPGSManager>(obj->get_component<GPGSManager>()) : nullptr;
}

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
