#pragma once
// The enemy power bar of the level-select screens and the Rage menu: heading, the red bar with
// the power over it, the combat report under it (hidden until the server adds power), and the
// diamond chest that covers the screen when the power has fallen far enough.
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/ui/ui.h"

class PowerBar;

namespace scenes {

// The bar's block at this place (its width is the bar's; about 72 px high) and the report card
// of report_size under it. The chest panel goes over the whole canvas, so build this after
// everything it should cover.
PowerBar& power_bar_panel(eng::World& w, eng::GameObject& canvas, const eng::ui::Place& place,
                          eng::Vec2 report_size, std::string_view heading_entry);

}  // namespace scenes
