// 1 "levels": the nation select. Seven nation buttons (those beyond the first open with the
// player's level), then the weapons screen, the store, the Rage menu and the Rage battle; under
// them the statistics button, whose panel reports to the game services when the screen opens.
#include <array>
#include <string>

#include "campaign/statistics/statistics.h"
#include "campaign/statistics/statistics_localization_values.h"
#include "campaign/levels/nations_manager.h"
#include "campaign/navigation/levels_control.h"
#include "campaign/navigation/mainmenuplay.h"
#include "engine/core/ui/localized_text.h"
#include "campaign/online/leaderboard.h"
#include "engine/core/world.h"
#include "game/ids.h"
#include "game/texts.h"
#include "scenes/kit/menu_extras.h"
#include "scenes/kit/menu_kit.h"
#include "scenes/kit/scene_kit.h"
#include "scenes/menus/menu_scenes.h"

namespace scenes::menus {

using namespace eng;
using namespace scenes::menu;

namespace {

constexpr Vec2 kNationButton{280, 136};
constexpr Vec2 kFlag{72, 48};
constexpr float kGap = 24;

struct NationButton {
    const char* name;  // of the button object
    const char* flag;
    void (*open)(LevelsControl&);
};

// In the order of ids::kNations, which is NationsManager's order: element 0 is always open.
const std::array<NationButton, ids::kNationCount> kNationButtons = {{
    {"USAButton", "ui/flag_usa", [](LevelsControl& c) { c.USALevel(); }},
    {"RussiaButton", "ui/flag_russia", [](LevelsControl& c) { c.RussiaLevel(); }},
    {"IsraelButton", "ui/flag_israel", [](LevelsControl& c) { c.IsraelLevel(); }},
    {"ChinaButton", "ui/flag_china", [](LevelsControl& c) { c.ChinaLevel(); }},
    {"UkraineButton", "ui/flag_ukraine", [](LevelsControl& c) { c.UkraineLevel(); }},
    {"DPRKButton", "ui/flag_dprk", [](LevelsControl& c) { c.DPRKLevel(); }},
    // Iran's level select is reached by its index; no operation of its own loads it.
    {"IranButton", "ui/flag_iran",
     [](LevelsControl& c) { c.SelectNation(ids::scene::kIranLevels); }},
}};

// A nation's button: its flag over its name. A locked one (every one but the first) also holds
// a grey veil with a lock over the flag and, first among its labels, the level it opens at.
// NationsManager opens it: interactable, and that first label clear. The veil is the button's
// tinted image, seen only while the button is not interactable.
Button& nation_button(GameObject& parent, std::size_t i, int opens_at) {
    const NationButton& n = kNationButtons[i];
    GameObject& b = ui::make_button(parent, n.name, std::string_view(),
                                    ui::at(ui::kTopLeft, {}, kNationButton), "ui/nation_card");
    animated(b);
    Button& button = *b.get_component<Button>();
    kit::icon(b, "Flag", ui::at(ui::kTop, {0, -16}, kFlag), n.flag);
    if (opens_at > 0) {
        GameObject& veil = ui::make_image(b, "Lock", ui::fill(), "ui/nation_locked");
        Image& veil_image = *veil.get_component<Image>();
        veil_image.raycast_target = false;
        button.target_image = Ref<Image>(&veil_image);
        button.normal_color = button.pressed_color = Color::clear();
        button.disabled_color = Color::white();
        button.interactable = false;
        label(veil, "LockLabel", ui::at(ui::kBottom, {0, 8}, {kNationButton.x - 32, 24}),
              ui::Loc{texts::kNations,
                      texts::nations::kUnlockAt,
                      {{std::string(texts::arg::kLevel), std::to_string(opens_at)}}},
              kSmallSize, true, kSecondaryText);
    }
    label(b, "Name", ui::at(ui::kTop, {0, -72}, {kNationButton.x - 32, 32}),
          ui::Loc{texts::kNations, texts::nations::kNames[i]}, kButtonSize);
    return button;
}

// The statistics panel: a card over the whole screen with the lifetime counters, the "already
// signed in" notice, the save and load message and the service buttons. Hidden at first; the
// Statistics component sits on an active object tagged "Statistics", so the game-services
// manager finds it while the panel is hidden.
constexpr Vec2 kStatsCard{816, 560};
// The STATISTICS and LEADERBOARD buttons: wider than a secondary button, for the longer names.
constexpr Vec2 kPanelButton{288, 64};
constexpr int kStatsCanvasOrder = 5;

void statistics_panel(World& w, GameObject& extras) {
    namespace st = texts::statistics;
    GameObject& holder = w.create("Statistics");
    holder.set_tag(ids::tag::kStatistics);
    auto& stats = holder.add_component<Statistics>();

    GameObject& open = secondary_button(extras, "StatisticsButton", ui::Loc{texts::kStatistics, st::kOpen},
                                        ui::at(ui::kTopLeft, {}, kPanelButton));
    kit::on_click(open, stats, [](Statistics& s) { s.OpenPanel(); });

    GameObject& canvas = ui::make_canvas(w, "StatisticsCanvas", kStatsCanvasOrder);
    GameObject& panel = ui::make_panel(canvas, "StatisticsPanel", ui::fill(), {0, 0, 0, 0.8f});
    GameObject& c = card(panel, "StatisticsCard", ui::at(ui::kCenter, {0, -16}, kStatsCard),
                         ui::Loc{texts::kStatistics, st::kHeading});
    const float inner = kStatsCard.x - 48;

    // The lifetime counters, read each time the panel is shown.
    const std::string_view lines[] = {st::kMissiles, st::kBombs, st::kJets, st::kNukes};
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        Text& t = label(c, "Counter" + std::to_string(i + 1),
                        ui::at(ui::kTopLeft, {24, -88 - 36.0f * float(i)}, {inner, 32}),
                        ui::Loc{texts::kStatistics, lines[i]}, kBodySize, false, Color::white(),
                        HAlign::Left);
        auto& values = t.game_object().add_component<StatisticsLocalizationValues>();
        values.localizeStringEvent = t.game_object().get_component<LocalizedText>();
    }

    GameObject& notice = ui::make_text(c, "AlreadySignedIn",
                                       ui::at(ui::kTop, {0, -240}, {inner, 32}),
                                       ui::Loc{texts::kStatistics, st::kAlreadySignedIn},
                                       kBodySize, kGold);
    notice.set_active(false);
    stats.alreadySignIn_Panel = &notice;

    GameObject& message = ui::make_panel(c, "SavedLoadedPanel",
                                         ui::at(ui::kTop, {0, -280}, {inner, 48}), {0, 0, 0, 0.35f});
    Text& message_text = *ui::make_text(message, "SavedLoadedText", ui::fill(8, 0, 8, 0),
                                        std::string_view(), kBodySize)
                              .get_component<Text>();
    message_text.bold = true;
    message.set_active(false);
    stats.saved_loaded_panel = &message;
    stats.saved_loaded_panel_text = &message_text;

    struct Action {
        const char* name;
        std::string_view entry;
        void (Statistics::*fn)();
    };
    const Action rows[2][3] = {
        {{"SaveButton", st::kSave, &Statistics::SaveGameBtn},
         {"LoadButton", st::kLoad, &Statistics::LoadGameBtn},
         {"SignInButton", st::kSignIn, &Statistics::Google_SignInBtn}},
        {{"LeaderboardsButton", st::kLeaderboards, &Statistics::Google_ShowLeaderboardUIBtn},
         {"AchievementsButton", st::kAchievements, &Statistics::Google_ShowAchievementsUIBtn},
         {"CloseButton", st::kClose, &Statistics::OpenPanel}},
    };
    for (int r = 0; r < 2; ++r) {
        GameObject& row = ui::make_row(c, "StatisticsButtons" + std::to_string(r + 1),
                                       ui::at(ui::kTop, {0, -360 - 88.0f * float(r)}, {inner, kSecondary.y}),
                                       kGap);
        for (const Action& a : rows[r]) {
            // Body size: the longest labels ("LEADERBOARDS") fit the button in every language.
            GameObject& b = secondary_button(row, a.name, ui::Loc{texts::kStatistics, a.entry},
                                             ui::at(ui::kTopLeft, {}, kSecondary), kBodySize);
            kit::on_click(b, stats, [fn = a.fn](Statistics& s) { (s.*fn)(); });
        }
    }

    panel.set_active(false);
    stats.statisticsPanel = &panel;
}

// The online leaderboard: a panel over the whole screen on a canvas of its own. Five tabs across
// the top; the board's rows (30, enough for the window around the player) in a list that scrolls
// at the left; the player's name, its field and the save button at the right. The Leaderboard
// sits on the panel, so it uploads and loads when the panel first opens in a visit.
constexpr int kLeaderboardCanvasOrder = 5;
constexpr Vec2 kBoardPanel{1280 - 2 * kEdge, 720 - 2 * kEdge};
constexpr float kPad = 24;
constexpr Vec2 kTab{208, 56};
constexpr float kListWidth = 776, kRowHeight = 40;
constexpr float kRankWidth = 112, kScoreWidth = 208;
constexpr int kBoardRows = Leaderboard::kRowsAbove + 1 + Leaderboard::kRowsBelow;
constexpr float kSideX = kPad + kListWidth + kPad;  // the name column, from the panel's left
constexpr float kSideWidth = kBoardPanel.x - kSideX - kPad;

Text& plain_label(GameObject& parent, std::string name, const ui::Place& p, float size,
                  HAlign align, bool bold = false) {
    Text& t = *ui::make_text(parent, std::move(name), p, std::string_view(), size, Color::white(),
                             align)
                   .get_component<Text>();
    t.rich = false;  // names come from other players
    t.bold = bold;
    return t;
}

void leaderboard_panel(World& w, GameObject& more_panels) {
    namespace lb = texts::leaderboard;
    auto loc = [](std::string_view entry) { return ui::Loc{texts::kLeaderboard, entry}; };

    GameObject& open_button = secondary_button(more_panels, "LeaderboardButton", loc(lb::kButton),
                                               ui::at(ui::kTopLeft, {}, kPanelButton));
    kit::with_click(open_button);

    GameObject& canvas = ui::make_canvas(w, "LeaderboardCanvas", kLeaderboardCanvasOrder);
    GameObject& popup = ui::make_popup(canvas, "LeaderboardPanel",
                                       ui::at(ui::kCenter, {0, 0}, kBoardPanel), {0, 0, 0, 0.6f},
                                       "ui/card_solid");
    GameObject& panel = popup.transform().find("Panel")->game_object();
    Popup& board_popup = *popup.get_component<Popup>();
    Ref<Popup> popup_ref(&board_popup);
    open_button.get_component<Button>()->on_click.add_listener([popup_ref] {
        if (Popup* p = popup_ref.get()) p->open();
    });

    auto& board = popup.add_component<Leaderboard>();
    label(panel, "Heading", ui::at(ui::kTop, {0, -kPad}, {kBoardPanel.x - 2 * kPad, 44}),
          loc(lb::kHeading), kHeadingSize);

    // The tabs, in board order.
    const float tabs_width = 5 * kTab.x + 4 * 16;
    GameObject& tabs = ui::make_row(panel, "Tabs",
                                    ui::at(ui::kTop, {0, -84}, {tabs_width, kTab.y}), 16);
    for (std::size_t i = 0; i < lb::kTabs.size(); ++i) {
        GameObject& tab = ui::make_button(tabs, "Tab" + std::to_string(i + 1), loc(lb::kTabs[i]),
                                          ui::at(ui::kTopLeft, {}, kTab), {}, kBodySize);
        animated(tab);
        kit::with_click(tab);
        Button& b = *tab.get_component<Button>();
        b.pressed_color = kAccent;
        if (Text* t = ui::label_of(tab)) {
            t->bold = true;
            board.LeaderboardbuttonsText.emplace_back(t);
        }
        board.Leaderboardbuttons.emplace_back(&b);
        kit::on_click(tab, board, [](Leaderboard& l) { l.SelectLeaderboard(); });
    }

    // The rows: rank, name and score, under their headings.
    const float list_top = 156;
    GameObject& heads = ui::make_group(panel, "ColumnHeadings",
                                       ui::at(ui::kTopLeft, {kPad, -list_top}, {kListWidth, 32}));
    const float name_width = kListWidth - kRankWidth - kScoreWidth - 32;
    label(heads, "RankHeading", ui::at(ui::kLeft, {16, 0}, {kRankWidth, 32}), loc(lb::kRank),
          kSmallSize, true, kSecondaryText, HAlign::Left);
    label(heads, "NameHeading", ui::at(ui::kLeft, {16 + kRankWidth, 0}, {name_width, 32}),
          loc(lb::kName), kSmallSize, true, kSecondaryText, HAlign::Left);
    label(heads, "ScoreHeading", ui::at(ui::kRight, {-16, 0}, {kScoreWidth, 32}), loc(lb::kScore),
          kSmallSize, true, kSecondaryText, HAlign::Right);

    const float view_top = list_top + 40;
    const float view_height = kBoardPanel.y - view_top - kPad;
    GameObject& view = ui::make_vertical_scroll_rect(
        panel, "Rows", ui::at(ui::kTopLeft, {kPad, -view_top}, {kListWidth, view_height}),
        kBoardRows * kRowHeight);
    GameObject& content = view.transform().find("Content")->game_object();
    for (int i = 0; i < kBoardRows; ++i) {
        const std::string n = std::to_string(i + 1);
        GameObject& row = ui::make_panel(
            content, "Row" + n,
            ui::at(ui::kTopLeft, {0, -kRowHeight * float(i)}, {kListWidth, kRowHeight - 4}),
            {0, 0, 0, i % 2 == 0 ? 0.3f : 0.15f});
        row.get_component<Image>()->raycast_target = false;
        board.rankText.emplace_back(&plain_label(
            row, "Rank" + n, ui::at(ui::kLeft, {16, 0}, {kRankWidth, 36}), kBodySize, HAlign::Left,
            true));
        board.nameText.emplace_back(&plain_label(
            row, "Name" + n, ui::at(ui::kLeft, {16 + kRankWidth, 0}, {name_width, 36}), kBodySize,
            HAlign::Left));
        board.scoreText.emplace_back(&plain_label(
            row, "Score" + n, ui::at(ui::kRight, {-16, 0}, {kScoreWidth, 36}), kBodySize,
            HAlign::Right, true));
    }

    // The player's name.
    GameObject& side = ui::make_group(
        panel, "PlayerName",
        ui::at(ui::kTopLeft, {kSideX, -list_top}, {kSideWidth, kBoardPanel.y - list_top - kPad}));
    label(side, "YourNameHeading", ui::at(ui::kTop, {0, 0}, {kSideWidth, 32}), loc(lb::kYourName),
          kSmallSize, true, kSecondaryText);
    board.playerNameDisplayText = &plain_label(side, "PlayerNameText",
                                               ui::at(ui::kTop, {0, -40}, {kSideWidth, 40}),
                                               kButtonSize, HAlign::Center, true);
    GameObject& field_obj = ui::make_input_field(side, "PlayerNameField",
                                                 ui::at(ui::kTop, {0, -104}, {kSideWidth, 64}), "",
                                                 kBodySize, int(32));
    GameObject& placeholder = field_obj.transform().find("Placeholder")->game_object();
    LocalizedText::bind(*placeholder.get_component<Text>(), texts::kLeaderboard,
                        lb::kNamePlaceholder);
    board.playerNameInputField = field_obj.get_component<InputField>();
    GameObject& save = primary_button(side, "SaveNameButton", loc(lb::kSave),
                                      ui::at(ui::kTop, {0, -192}, kSecondary));
    kit::with_click(save);
    kit::on_click(save, board, [](Leaderboard& l) { l.SavePlayerName(); });

    GameObject& close = danger_button(side, "CloseLeaderboardButton", loc(lb::kClose),
                                      ui::at(ui::kBottom, {0, 0}, kSecondary));
    kit::with_click(close);
    close.get_component<Button>()->on_click.add_listener([popup_ref] {
        if (Popup* p = popup_ref.get()) p->close();
    });

    // The one-time help about the name, over the board.
    CardPopup help = card_popup(panel, "ProfileTutorialPanel", {720, 384},
                                loc(lb::kTutorialHeading), loc(lb::kTutorialText),
                                loc(lb::kTutorialOk));
    kit::with_click(*help.button);
    Ref<GameObject> help_ref(help.popup);
    help.button->get_component<Button>()->on_click.add_listener([help_ref] {
        if (GameObject* h = help_ref.get()) h->set_active(false);
    });
    help.popup->set_active(false);
    board.profileTutorialPanel = help.popup;

    popup.set_active(false);
}

}  // namespace

void build_nation_select(World& w) {
    Screen s = build_screen(w);
    GameObject& canvas = *s.canvas;
    top_bar(
        s, ui::Loc{texts::kNations, texts::nations::kTitle},
        [](mainmenuplay& m) { m.BacktoMenu(); }, true);

    auto& levels = w.create("LevelsControl").add_component<LevelsControl>();
    auto& nations = w.create("NationsManager").add_component<NationsManager>();

    // Four nations over three, each row centred.
    const float width4 = 4 * kNationButton.x + 3 * kGap;
    GameObject* rows[2];
    for (int r = 0; r < 2; ++r) {
        rows[r] = &ui::make_row(canvas, "Nations" + std::to_string(r + 1),
                                ui::at(ui::kTop, {0, -144 - (kNationButton.y + kGap) * float(r)},
                                       {width4, kNationButton.y}),
                                kGap);
        rows[r]->get_component<LayoutGroup>()->alignment = {0.5f, 1};
    }
    for (std::size_t i = 0; i < kNationButtons.size(); ++i) {
        const int opens_at = i == 0 ? 0 : NationsManager::kOpensAt[i - 1];
        Button& b = nation_button(*rows[i < 4 ? 0 : 1], i, opens_at);
        kit::on_click(b.game_object(), levels, kNationButtons[i].open);
        nations.nationBtns.emplace_back(&b);
    }

    // The other screens, and the Rage battle straight away.
    GameObject& more = ui::make_row(
        canvas, "Screens",
        ui::at(ui::kTop, {0, -472}, {3 * kSecondary.x + kPrimary.x + 3 * kGap, kPrimary.y}), kGap);
    more.get_component<LayoutGroup>()->alignment = {0.5f, 0.5f};
    struct Action {
        const char* name;
        ui::Loc label;
        void (*go)(LevelsControl&);
    };
    const Action screens[] = {
        {"ArsenalButton",
         {texts::kCommon, texts::common::kArsenal},
         [](LevelsControl& c) { c.Arsenal(); }},
        {"StoreButton",
         {texts::kCommon, texts::common::kStore},
         [](LevelsControl& c) { c.Store(); }},
        {"RageModeButton",
         {texts::kCommon, texts::common::kRageMode},
         [](LevelsControl& c) { c.RageMode(); }},
    };
    for (const Action& a : screens) {
        GameObject& b =
            secondary_button(more, a.name, a.label, ui::at(ui::kTopLeft, {}, kSecondary));
        kit::on_click(b, levels, a.go);
    }
    GameObject& rage =
        primary_button(more, "RageButton", ui::Loc{texts::kNations, texts::nations::kRage},
                       ui::at(ui::kTopLeft, {}, kPrimary));
    kit::on_click(rage, levels, [](LevelsControl& c) { c.Rage(); });

    GameObject& extras = ui::make_row(canvas, "Extras",
                                      ui::at(ui::kTop, {0, -576}, {width4, kSecondary.y}), kGap);
    extras.get_component<LayoutGroup>()->alignment = {0.5f, 0.5f};
    statistics_panel(w, extras);
    leaderboard_panel(w, extras);
}

}  // namespace scenes::menus
