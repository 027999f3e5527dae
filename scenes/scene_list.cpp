/*
 * Pairs each scene's build index with its name and builder function in the world's scene registry.
 * Builders are handed over as function pointers, not called here.
 */
#include "scenes/scene_list.h"

#include <string>

#include "game/ids.h"
#include "engine/core/world.h"
#include "scenes/battle_scene.h"
#include "scenes/level_select_scene.h"
#include "scenes/menus/menu_scenes.h"
#include "scenes/mission_stats_scene.h"

namespace scenes {

void register_all(eng::World& world) {
    // The name is looked up from the index, so the two cannot disagree.
    auto add = [&](int index, void (*build)(eng::World&)) {
        world.scenes().add(index, std::string(ids::scene::name(index)), build);
    };
    add(ids::scene::kMenu, menus::build_main_menu);
    add(ids::scene::kLevels, menus::build_nation_select);
    add(ids::scene::kArsenal, menus::build_arsenal_screen);
    add(ids::scene::kMissionStats, build_mission_stats);
    // Nations share one builder, as the battles below do; its only argument is the world, not the
    // index.
    for (const ids::Nation& n : ids::kNations) add(n.levels_scene_index, build_level_select);
    add(ids::scene::kSettings, menus::build_settings);
    add(ids::scene::kStore, menus::build_store_screen);
    add(ids::scene::kRageMode, menus::build_rage_mode);
    for (int battle : {ids::scene::kUsa, ids::scene::kRussia, ids::scene::kIsrael, ids::scene::kChina, ids::scene::kUkraine,
                       ids::scene::kDprk, ids::scene::kIran, ids::scene::kRage})
        add(battle, build_battle);
}

}  // namespace scenes
