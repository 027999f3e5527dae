#include "campaign/sound/bgmusic.h"

#include <array>

#include "engine/core/game_object.h"
#include "engine/core/scene_rules.h"
#include "engine/core/world.h"

namespace {
constexpr std::array<std::string_view, 8> kBattleScenes = {
    "USA", "China", "Russia", "Israel", "Ukraine", "Rage", "DPRK", "Iran",
};
}  // namespace

bool Bgmusic::IsBattleScene(std::string_view scene_name) {
    for (std::string_view battle : kBattleScenes)
        if (battle == scene_name) return true;
    return false;
}

void Bgmusic::awake() {
    // Counts only active objects with the tag: one switched off elsewhere is no duplicate.
    eng::keep_first_tagged(*this, game_object().tag());
}

void Bgmusic::update() {
    eng::World& world = eng::World::current();
    if (world.active_scene_index() == checked_scene_) return;
    checked_scene_ = world.active_scene_index();
    if (!IsBattleScene(world.active_scene_name())) return;
    // Switching off stops the music at once; a switched-off object kept across loads would only
    // be left behind, so it goes.
    game_object().set_active(false);
    eng::destroy(game_object());
}
