// 14 "Rage Mode": the Rage menu. The Rage battle starts from the foot of the left column; the
// column above is kept for the Rage power bar and the right half for the weekly ranking.
#include "campaign/navigation/levels_control.h"
#include "campaign/navigation/mainmenuplay.h"
#include "engine/core/world.h"
#include "game/texts.h"
#include "scenes/kit/menu_kit.h"
#include "scenes/kit/scene_kit.h"
#include "scenes/menus/menu_scenes.h"

namespace scenes::menus {

using namespace eng;
using namespace scenes::menu;

void build_rage_mode(World& w) {
    Screen s = build_screen(w);
    top_bar(
        s, ui::Loc{texts::kCommon, texts::common::kRageMode},
        [](mainmenuplay& m) { m.LevelSelect(); }, false);
    auto& levels = w.create("LevelsControl").add_component<LevelsControl>();
    constexpr float kColumnWidth = 576;
    GameObject& start = primary_button(
        *s.canvas, "StartButton", ui::Loc{texts::kRageMode, texts::rage_mode::kStart},
        ui::at(ui::kBottomLeft, {kEdge + kColumnWidth / 2, kEdge}, kBigPlay, {0.5f, 0}),
        kHeadingSize);
    kit::on_click(start, levels, [](LevelsControl& c) { c.Rage(); });
}

}  // namespace scenes::menus
