// 14 "Rage Mode": the Rage menu. The left column holds the Rage power bar with its combat report
// and, at its foot, the start of the Rage battle; the right half is kept for the weekly ranking.
#include "campaign/navigation/levels_control.h"
#include "campaign/navigation/mainmenuplay.h"
#include "engine/core/world.h"
#include "game/texts.h"
#include "scenes/kit/menu_kit.h"
#include "scenes/kit/scene_kit.h"
#include "scenes/menus/menu_scenes.h"
#include "scenes/power_bar_panel.h"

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
    // Last: its chest covers the screen.
    power_bar_panel(w, *s.canvas, ui::at(ui::kTopLeft, {kEdge, -128}, {kColumnWidth, 64}),
                    {kColumnWidth, 144}, texts::power_bar::kRagePower);
}

}  // namespace scenes::menus
