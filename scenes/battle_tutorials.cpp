#include "scenes/battle_tutorials.h"

#include "campaign/briefing/tutorials.h"
#include "engine/core/ui/ui.h"
#include "engine/core/world.h"
#include "game/texts.h"
#include "scenes/kit/menu_extras.h"
#include "scenes/kit/scene_kit.h"

namespace scenes {

using namespace eng;
namespace tt = texts::tutorials;

namespace {
// Over the HUD and the pause menu, under the loading overlay.
constexpr int kTutorialsOrder = 60;
constexpr Vec2 kPanel{800, 320};  // wide enough to cover the mission goal beneath
}  // namespace

void build_battle_tutorials(World& w, GameObject& level_changer) {
    // The tutorial object: it hides itself when no panel is pending.
    GameObject& canvas = ui::make_canvas(w, "Tutorials", kTutorialsOrder);
    auto& tutorials = canvas.add_component<Tutorials>();
    tutorials.level_changer = &level_changer;

    auto panel = [&](const char* name, std::string_view heading, std::string_view text) {
        menu::CardPopup p = menu::card_popup(canvas, name, kPanel,
                                             ui::Loc{texts::kTutorials, heading},
                                             ui::Loc{texts::kTutorials, text},
                                             ui::Loc{texts::kTutorials, tt::kDismiss});
        kit::with_click(*p.button);
        Ref<Popup> popup(p.popup->get_component<Popup>());
        kit::on_click(*p.button, tutorials, [popup](Tutorials& t) {
            t.SetTimeScaleToOne();
            if (Popup* shown = popup.get()) shown->close();
        });
        return p.popup;
    };
    tutorials.flak_tutorial = panel("FlakTutorial", tt::kFlakHeading, tt::kFlakText);
    tutorials.buttons_tutorial = panel("ButtonsTutorial", tt::kButtonsHeading, tt::kButtonsText);
    tutorials.avenger_tutorial = panel("AvengerTutorial", tt::kAvengerHeading, tt::kAvengerText);
}

}  // namespace scenes
