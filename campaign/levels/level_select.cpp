#include "campaign/levels/level_select.h"

#include "battle/director/gm.h"
#include "campaign/briefing/mission_text_displayer.h"
#include "campaign/navigation/mainmenuplay.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/ui/graphics.h"
#include "engine/core/ui/ui_build.h"
#include "engine/core/world.h"
#include "game/profile.h"

namespace levels {
namespace {

// nation, waves for levels 1-10, 11-20, 21 and up (as offsets from the level), briefing index
// clang-format off
constexpr LevelSelectRow kUSA    {ids::nation_by_id("USA"),     2, -5, -11, true};
constexpr LevelSelectRow kRussia {ids::nation_by_id("Russia"),  2, -5, -11, true};
constexpr LevelSelectRow kIsrael {ids::nation_by_id("Israel"),  1, -5, -11, true};
constexpr LevelSelectRow kChina  {ids::nation_by_id("China"),   2, -5, -11, true};
constexpr LevelSelectRow kUkraine{ids::nation_by_id("Ukraine"), 2, -5, -11, false};
constexpr LevelSelectRow kDPRK   {ids::nation_by_id("DPRK"),    0, -7, -13, false};
constexpr LevelSelectRow kIran   {ids::nation_by_id("Iran"),    2, -5, -11, true};
// clang-format on

constexpr int kFirstBandEnd = 10;
constexpr int kSecondBandEnd = 20;

}  // namespace

int waves(const LevelSelectRow& row, int level) {
    if (level <= kFirstBandEnd) return level + row.waves_low;
    if (level <= kSecondBandEnd) return level + row.waves_mid;
    return level + row.waves_high;
}

void LevelSelect::awake() {
    levelReached_ = profile::get(keys::level_reached(*row_->nation));
    // Sentence 0 until the nation's first level is won, sentence 1 after. A damaged profile
    // (0 or less) still picks sentence 0, never one before the first.
    if (row_->sets_briefing_index) MissionTextDisplayer::index = levelReached_ > 1 ? 1 : 0;
}

void LevelSelect::start() {
    const int reached = levelReached_ < 0 ? 0 : levelReached_;
    for (std::size_t i = std::size_t(reached); i < Levelbuttons.size(); ++i) {
        eng::Button* button = Levelbuttons[i].get();
        if (!button) continue;
        if (eng::Text* label = eng::ui::label_of(button->game_object()))
            label->color = kLockedColor;
        button->interactable = false;
    }
}

void LevelSelect::LoadMission() {
    const eng::GameObject* clicked = eng::Input::get().last_clicked_control().get();
    int level = 0;
    for (std::size_t i = 0; i < Levelbuttons.size() && clicked; ++i) {
        const eng::Button* b = Levelbuttons[i].get();
        if (b && &b->game_object() == clicked) {
            level = int(i) + 1;
            break;
        }
    }
    // A click from a control that is not one of this screen's levels starts nothing.
    if (level == 0) return;
    if (!load_after_click(mainmenuplay::buttonSound1, row_->nation->battle_scene)) return;
    // The load waits 0.3 s, so these are in place before the battle starts.
    GM::levelBeingPlayed = level;
    GM::AttackTimer = waves(*row_, level);
}

}  // namespace levels

USlevelbuttonM::USlevelbuttonM() : LevelSelect(levels::kUSA) {}
RussialevelbuttonM::RussialevelbuttonM() : LevelSelect(levels::kRussia) {}
IsraellevelbuttonM::IsraellevelbuttonM() : LevelSelect(levels::kIsrael) {}
ChinalevelbuttonM::ChinalevelbuttonM() : LevelSelect(levels::kChina) {}
UkrainelevelbuttonM::UkrainelevelbuttonM() : LevelSelect(levels::kUkraine) {}
DPRKlevelbuttonM::DPRKlevelbuttonM() : LevelSelect(levels::kDPRK) {}
IranlevelbuttonM::IranlevelbuttonM() : LevelSelect(levels::kIran) {}
