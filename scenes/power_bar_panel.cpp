#include "scenes/power_bar_panel.h"

#include <string>

#include "campaign/power/power_bar.h"
#include "engine/core/world.h"
#include "game/texts.h"
#include "scenes/kit/chest_show.h"
#include "scenes/kit/menu_kit.h"
#include "scenes/kit/scene_kit.h"

namespace scenes {

using namespace eng;
namespace tp = texts::power_bar;

namespace {

constexpr float kLineHeight = 28;
constexpr float kBarTop = 36;
constexpr float kBarHeight = 24;
constexpr Vec2 kChest{216, 180};
constexpr float kRewardTextFont = 18;  // it grows 3.5 times when the chest opens
constexpr int kChestOrder = 1;         // over the screen's canvas, where the panel lies

// A bold label its component draws (numbers: not from the tables).
Text& number(GameObject& parent, std::string name, const ui::Place& p, float size, Color color,
             HAlign align = HAlign::Center) {
    Text& t = *ui::make_text(parent, std::move(name), p, std::string_view(), size, color, align)
                   .get_component<Text>();
    t.bold = true;
    return t;
}

// Over the whole canvas: the dimmed screen, the heading, the chest and the diamonds it holds.
// The chest's wobble and the amount's jump are drawn by ChestShow, as on the main menu.
void chest_panel(GameObject& canvas, PowerBar& bar) {
    GameObject& screen = ui::make_panel(canvas, "ChestPanel", ui::fill(), {0, 0, 0, 0.7f});
    // An opaque card, so nothing of the screen shows through the texts.
    GameObject& panel =
        menu::card(screen, "ChestCard", ui::at(ui::kCenter, {0, 0}, {560, 464}), {}, "ui/card_solid");
    menu::label(panel, "ChestHeading", ui::at(ui::kCenter, {0, 168}, {800, 64}),
                ui::Loc{texts::kPowerBar, tp::kChestHeading}, menu::kHeadingSize, true,
                menu::kGold);
    GameObject& chest = ui::make_image(panel, "RewardChest", ui::at(ui::kCenter, {0, 40}, kChest),
                                       "ui/chest_closed");
    Image& chest_img = *chest.get_component<Image>();
    chest_img.raycast_target = false;
    chest_img.set_alpha(0);  // ChestShow draws it, turned as it wobbles
    kit::sound(chest, "coins");
    Text& amount = number(panel, "RewardText", ui::at(ui::kCenter, {0, -140}, {400, 64}),
                          kRewardTextFont, menu::kDiamondCyan);
    menu::label(panel, "ChestHint", ui::at(ui::kCenter, {0, -200}, {800, 32}),
                ui::Loc{texts::kPowerBar, tp::kChestHint}, menu::kSmallSize, false,
                menu::kSecondaryText);
    auto& show = screen.add_component<ChestShow>();
    show.sorting_order = kChestOrder;
    show.chest = &chest_img;
    show.text = &amount;
    show.take_text_base();
    screen.set_active(false);
    bar.chest_and_particles = &screen;
    bar.reward_chest = chest.get_component<Image>();
    bar.reward_chest_open = "ui/chest_open";
    bar.reward_text = &amount;
}

}  // namespace

PowerBar& power_bar_panel(World& w, GameObject& canvas, const ui::Place& place, Vec2 report_size,
                          std::string_view heading_entry) {
    GameObject& block = ui::make_group(canvas, "PowerBarBlock", place);
    const float width = place.size.x;
    menu::label(block, "PowerHeading", ui::at(ui::kTopLeft, {0, 0}, {width * 0.55f, kLineHeight}),
                ui::Loc{texts::kPowerBar, heading_entry}, menu::kSmallSize, true, Color::white(),
                HAlign::Left);
    // The power itself, drawn by the bar every frame.
    Text& power = number(block, "PowerText",
                         ui::at(ui::kTopRight, {0, 0}, {width * 0.45f, kLineHeight}),
                         menu::kSmallSize, menu::kDanger, HAlign::Right);
    GameObject& back = ui::make_image(block, "PowerBarBack",
                                      ui::at(ui::kTopLeft, {0, -kBarTop}, {width, kBarHeight}),
                                      "ui/ammo_bar_bg");
    back.get_component<Image>()->raycast_target = false;
    GameObject& fill = ui::make_image(block, "PowerBarFill",
                                      ui::at(ui::kTopLeft, {4, -kBarTop - 4},
                                             {width - 8, kBarHeight - 8}),
                                      "ui/power_bar_fill");
    Image& fill_img = *fill.get_component<Image>();
    fill_img.fill_method = FillMethod::Horizontal;
    fill_img.fill_amount = 0;  // it runs up to the power as the screen opens
    fill_img.raycast_target = false;

    // The report under the bar, shown when the server has added power.
    GameObject& report = menu::card(
        block, "CombatReport",
        ui::at(ui::kTopRight, {0, -kBarTop - kBarHeight - 16}, report_size), {}, "ui/card_solid");
    menu::label(report, "CombatReportHeading",
                ui::at(ui::kTopLeft, {16, -12}, {report_size.x - 32, kLineHeight}),
                ui::Loc{texts::kPowerBar, tp::kCombatReport}, menu::kSmallSize, true, menu::kGold,
                HAlign::Left);
    GameObject& report_text = ui::make_text(
        report, "CombatReportText", ui::fill(16, 12, 16, 12 + kLineHeight + 4),
        ui::Loc{texts::kPowerBar, tp::kReportBeforeServer}, menu::kSmallSize, Color::white(),
        HAlign::Left, VAlign::Top);
    report.set_active(false);

    auto& bar = w.create("PowerBar").add_component<PowerBar>();
    bar.powerBar = &fill_img;
    bar.powerText = &power;
    bar.combatReport = &report;
    bar.combatReportText = report_text.get_component<Text>();
    chest_panel(canvas, bar);
    return bar;
}

}  // namespace scenes
