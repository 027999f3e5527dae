// 0 "menu": the first screen of a plain start. Play, settings and quit at the left, the hint
// toggle in the corner and the jet crossing the sky; the right half is kept for the mission
// board and the experience bar.
#include "battle/events/event_manager.h"
#include "battle/wallet/gmaster.h"
#include "campaign/experience/experience_bar.h"
#include "campaign/menu/menu_jet.h"
#include "campaign/navigation/mainmenuplay.h"
#include "engine/core/world.h"
#include "game/ids.h"
#include "game/texts.h"
#include "scenes/kit/menu_kit.h"
#include "scenes/kit/scene_kit.h"
#include "scenes/menus/menu_scenes.h"

namespace scenes::menus {

using namespace eng;
using namespace scenes::menu;

namespace {

constexpr int kJetOrder = -80;  // over the backdrop's sky and hills
constexpr float kJetHeight = 2.0f;
constexpr Vec2 kJetSize{6, 2};

// The left column: the buttons sit in it, centred, clear of the right half.
constexpr float kColumnWidth = 624;
constexpr float kColumnCentre = kEdge + kColumnWidth / 2;  // from the left edge

void jet(World& w) {
    GameObject& j = w.create("MenuJet");
    j.transform().set_position(Vec3{MenuJet::kStartX, kJetHeight, 0});
    kit::sprite(j, "battle/jet", kJetSize, kJetOrder);
    // The jet turns its own noise on when it starts, and off again 10 s later.
    AudioSource& noise = kit::sound(j, "jet_flyby", true);
    noise.set_enabled(false);
    j.add_component<MenuJet>();
}

// How to play, under the "?" button; shown and hidden by it, hidden at first.
void hint(GameObject& canvas) {
    using namespace texts::menu;
    GameObject& h = card(canvas, "Hint", ui::at(ui::kTopLeft, {kEdge, -128}, {kColumnWidth, 240}),
                         ui::Loc{texts::kMenu, kHintHeading}, "ui/card_hint");
    h.set_tag(ids::tag::kHint);
    for (std::size_t i = 0; i < kHints.size(); ++i)
        label(h, "HintLine" + std::to_string(i + 1),
              ui::at(ui::kTopLeft, {24, -84 - 32.0f * float(i)}, {kColumnWidth - 48, 32}),
              ui::Loc{texts::kMenu, kHints[i]}, kBodySize, false, Color::white(), HAlign::Left);
    h.set_active(false);
}

}  // namespace

void build_main_menu(World& w) {
    // Before any battle: the battle adds to the experience copies and expects them loaded.
    ExperienceBar::LoadWorkingCopies();
    // The event hub stays for the rest of the run, so screens outside battles can subscribe.
    w.create("EventManager").add_component<EventManager>();
    // The wallet starts here, before anything can pay: it also moves an old install's cash.
    w.create("Gmaster").add_component<Gmaster>();

    Screen s = build_screen(w);
    jet(w);
    GameObject& canvas = *s.canvas;
    top_bar(s, ui::Loc{texts::kMenu, texts::menu::kTitle}, nullptr, false);

    GameObject& hints = icon_button(canvas, "HintButton", "ui/icon_help",
                                    ui::at(ui::kTopLeft, {kEdge, -kEdge}, kIcon));
    kit::with_click(hints);
    on_menu_click(hints, s, [](mainmenuplay& m) { m.Hints(); });
    hint(canvas);

    GameObject& play = primary_button(
        canvas, "PlayButton", ui::Loc{texts::kMenu, texts::menu::kPlay},
        ui::at(ui::kTopLeft, {kColumnCentre, -400}, kBigPlay, {0.5f, 1}), kHeadingSize);
    on_menu_click(play, s, [](mainmenuplay& m) { m.NationSelect(); });

    GameObject& row = ui::make_row(canvas, "MoreButtons",
                                   ui::at(ui::kTopLeft, {kColumnCentre, -536},
                                          {2 * kSecondary.x + 24, kSecondary.y}, {0.5f, 1}),
                                   24);
    GameObject& settings =
        secondary_button(row, "SettingsButton", ui::Loc{texts::kCommon, texts::common::kSettings},
                         ui::at(ui::kTopLeft, {}, kSecondary));
    on_menu_click(settings, s, [](mainmenuplay& m) { m.Settings(); });
    GameObject& quit = danger_button(row, "QuitButton", ui::Loc{texts::kMenu, texts::menu::kQuit},
                                     ui::at(ui::kTopLeft, {}, kSecondary));
    on_menu_click(quit, s, [](mainmenuplay& m) { m.QuitGame(); });
}

}  // namespace scenes::menus
