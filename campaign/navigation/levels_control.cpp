/*
 * Turns button presses into delayed scene loads. Plain navigation goes through one helper that
 * passes the shared click sound to load_after_click, while the Rage battle sets GM's statics first
 * and schedules its own load.
 */
#include "campaign/navigation/levels_control.h"

#include "battle/director/gm.h"
#include "campaign/navigation/mainmenuplay.h"
#include "engine/base/random.h"
#include "engine/core/world.h"
#include "game/ids.h"

namespace {
void go(int scene) { load_after_click(mainmenuplay::buttonSound1, scene); }

constexpr int kRageLevel = 25;
constexpr int kRageWaves = 1000;
}  // namespace

void LevelsControl::USALevel() { go(ids::scene::kUsaLevels); }
void LevelsControl::RussiaLevel() { go(ids::scene::kRussiaLevels); }
void LevelsControl::IsraelLevel() { go(ids::scene::kIsraelLevels); }
void LevelsControl::ChinaLevel() { go(ids::scene::kChinaLevels); }
void LevelsControl::UkraineLevel() { go(ids::scene::kUkraineLevels); }
void LevelsControl::DPRKLevel() { go(ids::scene::kDprkLevels); }
void LevelsControl::SelectNation(int sceneToLoad) { go(sceneToLoad); }
void LevelsControl::RageMode() { go(ids::scene::kRageMode); }
void LevelsControl::Arsenal() { go(ids::scene::kArsenal); }
void LevelsControl::Store() { go(ids::scene::kStore); }

void LevelsControl::Rage() {
    // Comes before any write, so a click that cannot play leaves GM as it was.
    if (!play_click(mainmenuplay::buttonSound1)) return;
    // The variant decides the battle, so it draws from the game's stream. The other two flags
    // are left alone: every end of a battle clears all three.
    switch (eng::game_random().range(0, 3)) {
        case 2: GM::IsBankRageMode = true; break;
        case 1: GM::IsCapitalRageMode = true; break;
        default: GM::IsOilRigRageMode = true; break;
    }
    // Statics outlive the scene change, so these values are in place 0.3 s before the battle scene
    // is asked for.
    GM::levelBeingPlayed = kRageLevel;
    GM::AttackTimer = kRageWaves;
    // load_after_click would play the click a second time, so the load is scheduled directly.
    eng::World::current().delayed_call(mainmenuplay::kLoadDelay, [] {
        eng::World::current().load_scene(ids::scene::kRage);
    });
}
