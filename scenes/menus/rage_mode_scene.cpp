// 14 "Rage Mode": the Rage menu. The left column holds the Rage power bar with its combat report,
// the best Rage XP and, at its foot, the start of the Rage battle; the right half holds the weekly
// campaign: its countdown at the top right, the board's top 30 in a list that scrolls, and the
// three rank rewards under it. The payout panels come up over the whole screen.
#include <string>

#include "campaign/navigation/levels_control.h"
#include "campaign/navigation/mainmenuplay.h"
#include "engine/core/world.h"
#include "game/texts.h"
#include "scenes/kit/chest_show.h"
#include "scenes/kit/menu_kit.h"
#include "scenes/kit/scene_kit.h"
#include "scenes/menus/menu_scenes.h"
#include "scenes/power_bar_panel.h"
#include "services/rage/rage_ranking_manager.h"

namespace scenes::menus {

using namespace eng;
using namespace scenes::menu;

namespace {

namespace rm = texts::rage_mode;

constexpr float kColumnWidth = 576;
// The campaign's half, right of the left column.
constexpr float kRightX = kEdge + kColumnWidth + 32;
constexpr float kRightWidth = 1280 - kEdge - kRightX;
constexpr float kBoardTop = -128, kBoardHeight = 472;
constexpr float kRowHeight = 32;
constexpr float kListTop = 104, kListHeight = 11 * kRowHeight;
// Inside a row: the rank, the name, the XP.
constexpr float kRankWidth = 56, kXpWidth = 160;
constexpr float kPayoutTextFont = 18;  // it grows 3.5 times as the panel comes up

// A label the component writes (numbers and names: not from the tables).
Text& value(GameObject& parent, std::string name, const ui::Place& p, float size, Color color,
            HAlign align, bool bold) {
    Text& t = *ui::make_text(parent, std::move(name), p, std::string_view(), size, color, align)
                   .get_component<Text>();
    t.bold = bold;
    return t;
}

// Top right, where other screens keep the wallet: "Ends In" over the time left.
void countdown(GameObject& canvas, RageRankingManager& m) {
    GameObject& box = ui::make_group(canvas, "CampaignTimer",
                                     ui::at(ui::kTopRight, {-kEdge, -kEdge}, {272, 72}));
    m.campaign_timer_title_text =
        &value(box, "TimerTitle", ui::at(ui::kTopRight, {0, 0}, {272, 28}), kSmallSize,
               kSecondaryText, HAlign::Right, true);
    m.campaign_timer_text = &value(box, "TimerText", ui::at(ui::kTopRight, {0, -32}, {272, 40}),
                                   kButtonSize, kGold, HAlign::Right, true);
}

// The weekly top 30: a heading, the column titles and the rows in a list that scrolls.
void board(GameObject& canvas, RageRankingManager& m) {
    GameObject& c = card(canvas, "RageRanking",
                         ui::at(ui::kTopLeft, {kRightX, kBoardTop}, {kRightWidth, kBoardHeight}),
                         ui::Loc{texts::kRageMode, rm::kRanking});
    const float row_width = kRightWidth - 48;
    const float name_width = row_width - kRankWidth - kXpWidth;
    GameObject& titles = ui::make_group(c, "ColumnTitles",
                                        ui::at(ui::kTopLeft, {24, -72}, {row_width, 28}));
    label(titles, "RankTitle", ui::at(ui::kLeft, {0, 0}, {kRankWidth, 28}),
          ui::Loc{texts::kRageMode, rm::kRankHeading}, kSmallSize, true, kSecondaryText,
          HAlign::Left);
    label(titles, "NameTitle", ui::at(ui::kLeft, {kRankWidth, 0}, {name_width, 28}),
          ui::Loc{texts::kRageMode, rm::kNameHeading}, kSmallSize, true, kSecondaryText,
          HAlign::Left);
    label(titles, "XpTitle", ui::at(ui::kRight, {0, 0}, {kXpWidth, 28}),
          ui::Loc{texts::kRageMode, rm::kXpHeading}, kSmallSize, true, kSecondaryText,
          HAlign::Right);

    const float content_height = RageRankingManager::kRows * kRowHeight;
    GameObject& view = ui::make_vertical_scroll_rect(
        c, "RageRankingRows", ui::at(ui::kTopLeft, {24, -kListTop}, {row_width, kListHeight}),
        content_height);
    GameObject& content = view.transform().find("Content")->game_object();
    for (int i = 0; i < RageRankingManager::kRows; ++i) {
        const std::string n = std::to_string(i + 1);
        const float y = -float(i) * kRowHeight;
        GameObject& row = ui::make_group(content, "Row" + n,
                                         ui::at(ui::kTopLeft, {0, y}, {row_width, kRowHeight}));
        if (i % 2 == 0)
            ui::make_panel(row, "Stripe", ui::fill(), {1, 1, 1, 0.05f})
                .get_component<Image>()
                ->raycast_target = false;
        m.rank_texts.push_back(&value(row, "BoardRank" + n,
                                      ui::at(ui::kLeft, {8, 0}, {kRankWidth - 8, kRowHeight}),
                                      kBodySize, kGold, HAlign::Left, true));
        Text& name = value(row, "BoardName" + n,
                           ui::at(ui::kLeft, {kRankWidth, 0}, {name_width, kRowHeight}), kBodySize,
                           Color::white(), HAlign::Left, false);
        name.rich = false;  // players' names are shown as written
        m.name_texts.push_back(&name);
        m.score_texts.push_back(&value(row, "BoardScore" + n,
                                       ui::at(ui::kRight, {-8, 0}, {kXpWidth - 8, kRowHeight}),
                                       kBodySize, Color::white(), HAlign::Right, false));
    }
}

// Under the board: what ranks 1 to 3, 4 to 10 and 11 to 30 earn, each with its icon.
void rewards(GameObject& canvas, RageRankingManager& m) {
    const float top = kBoardTop - kBoardHeight - 16;
    GameObject& row = ui::make_group(canvas, "RankRewards",
                                     ui::at(ui::kTopLeft, {kRightX, top}, {kRightWidth, 72}));
    const float width = kRightWidth / 3;
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        GameObject& item = ui::make_group(row, "RankReward" + n,
                                          ui::at(ui::kTopLeft, {width * float(i), 0}, {width, 72}));
        label(item, "RankRange" + n, ui::at(ui::kTopLeft, {8, 0}, {width - 16, 28}),
              ui::Loc{texts::kRageMode, rm::kRewardRanks[std::size_t(i)]}, kSmallSize, true,
              kSecondaryText, HAlign::Left);
        GameObject& icon =
            ui::make_image(item, "RewardIcon" + n, ui::at(ui::kTopLeft, {8, -36}, {32, 32}),
                           "ui/icon_diamond");
        icon.get_component<Image>()->raycast_target = false;
        m.rewardAmount_icon[std::size_t(i)] = icon.get_component<Image>();
        m.rewardAmount_texts[std::size_t(i)] =
            &value(item, "RewardAmount" + n, ui::at(ui::kTopLeft, {48, -32}, {width - 56, 40}),
                   kBodySize, kGold, HAlign::Left, true);
    }
    m.rewardAmount_sprite = {"ui/icon_diamond", "ui/icon_cash"};
}

// Over the whole screen, hidden: the heading, the paid amount with its icon and the hint. Any
// press closes it; the amount's jump is drawn by ChestShow, as on the chest panels.
void payout_panel(GameObject& canvas, std::string name, const char* icon, Color color,
                  Ref<GameObject>& bundle, Ref<Text>& amount) {
    GameObject& screen = ui::make_panel(canvas, name, ui::fill(), {0, 0, 0, 0.7f});
    GameObject& panel = card(screen, name + "Card", ui::at(ui::kCenter, {0, 0}, {560, 400}), {},
                             "ui/card_solid");
    label(panel, "PayoutHeading", ui::at(ui::kCenter, {0, 144}, {512, 56}),
          ui::Loc{texts::kRageMode, rm::kPayoutHeading}, kHeadingSize, true, kGold);
    ui::make_image(panel, "PayoutIcon", ui::at(ui::kCenter, {0, 56}, {72, 72}), icon)
        .get_component<Image>()
        ->raycast_target = false;
    Text& text = value(panel, "PayoutAmount", ui::at(ui::kCenter, {0, -56}, {512, 64}),
                       kPayoutTextFont, color, HAlign::Center, true);
    label(panel, "PayoutHint", ui::at(ui::kCenter, {0, -160}, {512, 32}),
          ui::Loc{texts::kRageMode, rm::kPayoutHint}, kSmallSize, false, kSecondaryText);
    auto& show = screen.add_component<ChestShow>();
    show.sorting_order = 1;
    show.text = &text;
    show.take_text_base();
    screen.set_active(false);
    bundle = &screen;
    amount = &text;
}

}  // namespace

void build_rage_mode(World& w) {
    Screen s = build_screen(w);
    top_bar(
        s, ui::Loc{texts::kCommon, texts::common::kRageMode},
        [](mainmenuplay& m) { m.LevelSelect(); }, false);
    auto& levels = w.create("LevelsControl").add_component<LevelsControl>();
    GameObject& start = primary_button(
        *s.canvas, "StartButton", ui::Loc{texts::kRageMode, texts::rage_mode::kStart},
        ui::at(ui::kBottomLeft, {kEdge + kColumnWidth / 2, kEdge}, kBigPlay, {0.5f, 0}),
        kHeadingSize);
    kit::on_click(start, levels, [](LevelsControl& c) { c.Rage(); });

    auto& ranking = w.create("RageRankingManager").add_component<RageRankingManager>();
    ranking.highest_xp_gained_text =
        &value(*s.canvas, "HighestXpGained",
               ui::at(ui::kBottomLeft, {kEdge, kEdge + kBigPlay.y + 24}, {kColumnWidth, 32}),
               kBodySize, Color::white(), HAlign::Center, true);
    countdown(*s.canvas, ranking);
    board(*s.canvas, ranking);
    rewards(*s.canvas, ranking);

    // After the screen's controls: its chest covers the screen.
    power_bar_panel(w, *s.canvas, ui::at(ui::kTopLeft, {kEdge, -128}, {kColumnWidth, 64}),
                    {kColumnWidth, 144}, texts::power_bar::kRagePower);
    // Last: a payout comes up over everything.
    payout_panel(*s.canvas, "DiamondReward", "ui/icon_diamond", kDiamondCyan,
                 ranking.diamond_reward_bundle, ranking.diamond_reward_text);
    payout_panel(*s.canvas, "CashReward", "ui/icon_cash", kGold, ranking.cash_reward_bundle,
                 ranking.cash_reward_text);
}

}  // namespace scenes::menus
