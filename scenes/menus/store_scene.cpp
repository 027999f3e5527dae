// 13 "Store": the shop; for now its top bar over the backdrop: the way back to the
// nation select, the title and the wallet.
#include "campaign/navigation/mainmenuplay.h"
#include "engine/core/world.h"
#include "game/texts.h"
#include "scenes/kit/menu_kit.h"
#include "scenes/menus/menu_scenes.h"

namespace scenes::menus {

void build_store_screen(eng::World& w) {
    menu::Screen s = menu::build_screen(w);
    menu::top_bar(
        s, eng::ui::Loc{texts::kCommon, texts::common::kStore},
        [](mainmenuplay& m) { m.LevelSelect(); }, true);
}

}  // namespace scenes::menus
