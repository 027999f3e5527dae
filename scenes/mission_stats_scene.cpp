#include "scenes/mission_stats_scene.h"

#include <string_view>

#include "battle/results/gm_stats.h"
#include "battle/results/score_stars.h"
#include "campaign/statistics/statistics_localization_values.h"
#include "engine/core/camera.h"
#include "engine/core/sprite_renderer.h"
#include "engine/core/ui/localized_text.h"
#include "engine/core/ui/ui.h"
#include "engine/core/world.h"
#include "services/service_entry_points.h"
#include "campaign/navigation/mainmenuplay.h"
#include "scenes/kit/scene_kit.h"
#include "game/texts.h"
#include "scenes/kit/menu_kit.h"

namespace scenes {

using namespace eng;

namespace {

// The results card, centred over the way onward: canvas pixels from the centre, y up.
constexpr Vec2 kPanelSize{900, 528};
constexpr float kPanelY = 64;  // its top 32 px below the screen's top

// A result panel: its heading over the shared stats, inactive until the results pick it.
GameObject& result_panel(GameObject& parent, const char* name, std::string_view heading,
                         Color color) {
    GameObject& p = ui::make_group(parent, name, ui::fill());
    GameObject& t = ui::make_text(p, "Heading", ui::at(ui::kTop, {0, -56}, {kPanelSize.x - 48, 72}),
                                  ui::Loc{texts::kMissionStats, heading}, 56, color);
    t.get_component<Text>()->bold = true;
    p.set_active(false);
    return p;
}

GameObject& badge(GameObject& parent, const char* name, Vec2 at) {
    GameObject& b = ui::make_text(parent, name, ui::at(ui::kCenter, at, {90, 40}),
                                  ui::Loc{texts::kMissionStats, texts::mission_stats::kDouble}, 30,
                                  {1, 0.85f, 0.2f, 1});
    b.get_component<Text>()->bold = true;
    b.set_active(false);
    return b;
}

// The battle's figures, each a localised text whose arguments a StatisticsLocalizationValues
// fills: the cash earned with the level bonus beside its badge, and the buildings lost and the
// kills in the line under the double-cash button (where the hidden no-internet notice sits).
void statistics_texts(GameObject& canvas) {
    namespace st = texts::statistics;
    struct Line {
        const char* name;
        std::string_view entry;
        Vec2 at, size;
        float font;
    };
    const Line lines[] = {
        {"CashEarned", st::kCashEarned, {-40, -24}, {500, 40}, 30},
        {"BuildingsLost", st::kBuildingsLost, {-230, -172}, {380, 32}, 24},
        {"Kills", st::kKills, {196, -172}, {460, 32}, 24},
    };
    for (const Line& l : lines) {
        GameObject& t = ui::make_text(canvas, l.name, ui::at(ui::kCenter, l.at, l.size),
                                      ui::Loc{texts::kStatistics, l.entry}, l.font);
        auto& values = t.add_component<StatisticsLocalizationValues>();
        values.localizeStringEvent = t.get_component<LocalizedText>();
    }
}

}  // namespace

void build_mission_stats(World& w) {
    kit::main_camera(w, {0.08f, 0.12f, 0.18f, 1});
    GameObject& sky = w.create("Backdrop");
    auto& sr = sky.add_component<SpriteRenderer>("battle/sky_dusk", Vec2{84, 42});
    sr.color = {0.45f, 0.45f, 0.55f, 1};

    GameObject& canvas = ui::make_canvas(w, "Results");
    ui::make_image(canvas, "Panel", ui::at(ui::kCenter, {0, kPanelY}, kPanelSize), "ui/panel");

    auto& stats = w.create("GMstats").add_component<GMstats>();
    using namespace texts::mission_stats;
    stats.missionfail =
        &result_panel(canvas, "MissionFailed", kMissionFailed, {1, 0.35f, 0.3f, 1});
    stats.missioncomplete =
        &result_panel(canvas, "MissionComplete", kMissionComplete, {0.45f, 1, 0.45f, 1});
    stats.mission_over = &result_panel(canvas, "MissionOver", kMissionOver, {1, 0.8f, 0.3f, 1});

    GameObject& xp = ui::make_text(canvas, "XPText", ui::at(ui::kCenter, {-40, 48}, {500, 60}), "",
                                   40);
    stats.xp = xp.get_component<Text>();
    stats.xp_double = &badge(canvas, "XPDouble", {250, 48});
    stats.cash_double = &badge(canvas, "CashDouble", {250, -24});
    GameObject& dbl =
        menu::primary_button(canvas, "DoubleCashButton", ui::Loc{texts::kMissionStats, kDoubleCash},
                             ui::at(ui::kCenter, {0, -104}, menu::kPrimary));
    stats.doubleCash = dbl.get_component<Button>();
    // The reward handler doubles the battle's cash once the ad has been watched.
    stats.doubleCash->on_click.add_listener([] { entry_points::display_reward_video(false, 0); });
    GameObject& offline =
        ui::make_text(canvas, "NoInternet", ui::at(ui::kCenter, {0, -168}, {600, 40}),
                      ui::Loc{texts::kMissionStats, kNoInternet}, 26, {1, 0.5f, 0.5f, 1});
    stats.noInternet = &offline;

    statistics_texts(canvas);

    auto& stars = w.create("ScoreStars").add_component<ScoreStars>();
    for (int i = 0; i < 3; ++i) {
        ui::make_image(canvas, "StarEmpty" + std::to_string(i + 1),
                       ui::at(ui::kCenter, {-130.0f + 130.0f * float(i), 152}, {110, 110}),
                       "ui/star_empty");
        GameObject& star = ui::make_image(canvas, "Star" + std::to_string(i + 1),
                                          ui::at(ui::kCenter, {-130.0f + 130.0f * float(i), 152},
                                                 {110, 110}),
                                          "ui/star_full");
        star.set_active(false);
        stars.stars[size_t(i)] = &star;
    }

    // The way onward, under the card. No wallet display here: it would re-read the stored cash
    // before this screen has stored the battle's payment.
    menu::Screen s{&canvas, &menu::add_menu_wiring(w, {.menu_music = false})};
    GameObject& onward =
        ui::make_row(canvas, "Onward",
                     ui::at(ui::kBottom, {0, menu::kEdge},
                            {menu::kSecondary.x + menu::kPrimary.x + 24, menu::kPrimary.y}),
                     24);
    onward.get_component<LayoutGroup>()->alignment = {0.5f, 0.5f};
    GameObject& to_menu =
        menu::secondary_button(onward, "MenuButton", ui::Loc{texts::kMissionStats, kMenu},
                               ui::at(ui::kTopLeft, {}, menu::kSecondary));
    menu::on_menu_click(to_menu, s, [](mainmenuplay& m) { m.BacktoMenu(); });
    GameObject& next =
        menu::primary_button(onward, "ContinueButton", ui::Loc{texts::kMissionStats, kContinue},
                             ui::at(ui::kTopLeft, {}, menu::kPrimary));
    menu::on_menu_click(next, s, [](mainmenuplay& m) { m.LevelSelect(); });
}

}  // namespace scenes
