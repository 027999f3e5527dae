// 6 "Arsenal": the weapons screen; for now its top bar over the backdrop: the way back to the
// nation select, the title and the wallet.
#include "campaign/navigation/mainmenuplay.h"
#include "engine/core/world.h"
#include "game/texts.h"
#include "scenes/kit/menu_kit.h"
#include "scenes/menus/menu_scenes.h"

namespace scenes::menus {

void build_arsenal_screen(eng::World& w) {
    menu::Screen s = menu::build_screen(w);
    menu::top_bar(
        s, eng::ui::Loc{texts::kCommon, texts::common::kArsenal},
        [](mainmenuplay& m) { m.LevelSelect(); }, true);
}

}  // namespace scenes::menus
