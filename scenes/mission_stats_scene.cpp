#include "scenes/mission_stats_scene.h"

#include <string_view>

#include "battle/results/gm_stats.h"
#include "battle/results/score_stars.h"
#include "engine/core/camera.h"
#include "engine/core/sprite_renderer.h"
#include "engine/core/ui/ui.h"
#include "engine/core/world.h"
#include "scenes/kit/scene_kit.h"
#include "game/texts.h"

namespace scenes {

using namespace eng;

namespace {

// A result panel: its heading over the shared stats, inactive until the results pick it.
GameObject& result_panel(GameObject& parent, const char* name, std::string_view heading,
                         Color color) {
    GameObject& p = ui::make_group(parent, name, ui::fill());
    GameObject& t = ui::make_text(p, "Heading", ui::at(ui::kTop, {0, -40}, {900, 80}),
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

}  // namespace

void build_mission_stats(World& w) {
    kit::main_camera(w, {0.08f, 0.12f, 0.18f, 1});
    GameObject& sky = w.create("Backdrop");
    auto& sr = sky.add_component<SpriteRenderer>("battle/sky_dusk", Vec2{84, 42});
    sr.color = {0.45f, 0.45f, 0.55f, 1};

    GameObject& canvas = ui::make_canvas(w, "Results");
    ui::make_image(canvas, "Panel", ui::at(ui::kCenter, {0, 0}, {900, 560}), "ui/panel");

    auto& stats = w.create("GMstats").add_component<GMstats>();
    using namespace texts::mission_stats;
    stats.missionfail =
        &result_panel(canvas, "MissionFailed", kMissionFailed, {1, 0.35f, 0.3f, 1});
    stats.missioncomplete =
        &result_panel(canvas, "MissionComplete", kMissionComplete, {0.45f, 1, 0.45f, 1});
    stats.mission_over = &result_panel(canvas, "MissionOver", kMissionOver, {1, 0.8f, 0.3f, 1});

    GameObject& xp = ui::make_text(canvas, "XPText", ui::at(ui::kCenter, {-40, -20}, {500, 60}), "",
                                   40);
    stats.xp = xp.get_component<Text>();
    stats.xp_double = &badge(canvas, "XPDouble", {250, -20});
    stats.cash_double = &badge(canvas, "CashDouble", {250, -90});
    GameObject& dbl = ui::make_button(canvas, "DoubleCashButton",
                                      ui::Loc{texts::kMissionStats, kDoubleCash},
                                      ui::at(ui::kCenter, {0, -200}, {320, 80}), "ui/button", 28);
    stats.doubleCash = dbl.get_component<Button>();
    GameObject& offline = ui::make_text(canvas, "NoInternet", ui::at(ui::kBottom, {0, 30}, {600, 40}),
                                        ui::Loc{texts::kMissionStats, kNoInternet}, 26,
                                        {1, 0.5f, 0.5f, 1});
    stats.noInternet = &offline;

    auto& stars = w.create("ScoreStars").add_component<ScoreStars>();
    for (int i = 0; i < 3; ++i) {
        ui::make_image(canvas, "StarEmpty" + std::to_string(i + 1),
                       ui::at(ui::kCenter, {-130.0f + 130.0f * float(i), 110}, {110, 110}),
                       "ui/star_empty");
        GameObject& star = ui::make_image(canvas, "Star" + std::to_string(i + 1),
                                          ui::at(ui::kCenter, {-130.0f + 130.0f * float(i), 110},
                                                 {110, 110}),
                                          "ui/star_full");
        star.set_active(false);
        stars.stars[size_t(i)] = &star;
    }
}

}  // namespace scenes
