#include "scenes/level_select_scene.h"

#include <array>
#include <functional>
#include <string>

#include "battle/controls/boosters.h"
#include "campaign/briefing/mission_text_displayer.h"
#include "campaign/levels/level_select.h"
#include "campaign/navigation/mainmenuplay.h"
#include "engine/base/localization.h"
#include "engine/core/world.h"
#include "game/ids.h"
#include "game/texts.h"
#include "scenes/kit/menu_extras.h"
#include "scenes/kit/menu_kit.h"
#include "scenes/kit/scene_kit.h"
#include "scenes/power_bar_panel.h"

namespace scenes {

using namespace eng;
namespace ts = texts::level_select;

namespace {

// Three bands of ten levels (the waves start over at levels 11 and 21), a row each.
constexpr int kLevels = 30;
constexpr int kPerRow = 10;
constexpr Vec2 kLevelButton{104, 80};
constexpr float kGap = 16;
constexpr float kGridTop = 128;  // under the top bar
constexpr Vec2 kBooster{344, 64};  // the pair centred lands on the 8 px grid
constexpr float kBoostersTop = 424;
constexpr float kBriefingHeight = 184;
constexpr float kTypingSpeed = 0.03f;  // game seconds a letter
constexpr Vec2 kNotice{640, 144};
// The enemy power bar in the top right, between the title and the edge, over the first row's
// right end when its combat report shows.
constexpr Vec2 kPowerBlock{256, 64};
constexpr Vec2 kCombatReport{384, 136};

// A button that its screen's component locks (a level beyond the levels reached, the doubling
// until the last one was used in a battle) wears the grey art, and its lock where it has one. The components lock in
// their start, so this looks in its own start, which comes later: its object is created after
// theirs.
class LockedLook : public Component {
public:
    static constexpr const char* kArt = "ui/button_locked";
    Ref<Button> button;
    Ref<GameObject> lock;
    void start() override {
        Button* b = button.get();
        if (!b) return;
        if (GameObject* l = lock.get()) l->set_active(!b->interactable);
        if (b->interactable) return;
        if (Image* art = b->game_object().get_component<Image>()) art->set_sprite(kArt);
    }
};

LockedLook& locked_look(GameObject& button) {
    Button& b = *button.get_component<Button>();
    // The grey art is the locked look (the lock pass greys the label on it).
    b.disabled_color = Color::white();
    auto& look = button.add_component<LockedLook>();
    look.button = &b;
    return look;
}

// Each nation's component; the binder makes a button its next level, clicking its load operation.
using BindLevel = std::function<void(GameObject&)>;
template <class C, void (C::*Load)()>
BindLevel add_select(GameObject& obj) {
    C& select = obj.add_component<C>();
    return [&select](GameObject& b) {
        select.Levelbuttons.emplace_back(b.get_component<Button>());
        kit::on_click(b, select, [](C& c) { (c.*Load)(); });
    };
}

using AddSelect = BindLevel (*)(GameObject&);
// In the order of ids::kNations.
constexpr std::array<AddSelect, ids::kNationCount> kSelects = {
    add_select<USlevelbuttonM, &USlevelbuttonM::LoadUSAMission>,
    add_select<RussialevelbuttonM, &RussialevelbuttonM::LoadRussiaMission>,
    add_select<IsraellevelbuttonM, &IsraellevelbuttonM::LoadIsraelMission>,
    add_select<ChinalevelbuttonM, &ChinalevelbuttonM::LoadChinaMission>,
    add_select<UkrainelevelbuttonM, &UkrainelevelbuttonM::LoadUkraineMission>,
    add_select<DPRKlevelbuttonM, &DPRKlevelbuttonM::LoadDPRKMission>,
    add_select<IranlevelbuttonM, &IranlevelbuttonM::LoadIranMission>,
};

std::size_t nation_of(int scene_index) {
    for (std::size_t i = 0; i < ids::kNations.size(); ++i)
        if (ids::kNations[i].levels_scene_index == scene_index) return i;
    return 0;
}

const texts::briefing::Sentences* briefing_of(std::string_view nation) {
    for (const auto& s : texts::briefing::kSentences)
        if (s.nation == nation) return &s;
    return nullptr;
}

void level_buttons(GameObject& canvas, const BindLevel& bind) {
    const float width = kPerRow * kLevelButton.x + (kPerRow - 1) * kGap;
    const float height = 3 * kLevelButton.y + 2 * kGap;
    GameObject& grid = ui::make_grid(canvas, "Levels", ui::at(ui::kTop, {0, -kGridTop}, {width, height}),
                                     kLevelButton, kPerRow, {kGap, kGap});
    for (int level = 1; level <= kLevels; ++level) {
        const std::string n = std::to_string(level);
        // The number is the button's first label: the lock pass greys exactly that one.
        GameObject& b = menu::primary_button(
            grid, "Level" + n, ui::Loc{texts::kLevelSelect, ts::kLevel, {{std::string(texts::arg::kLevel), n}}},
            ui::at(ui::kTopLeft, {0, 0}, kLevelButton), menu::kHeadingSize);
        // A badge in the corner, clear of a two-digit number.
        Image& lock = kit::icon(b, "Lock", ui::at(ui::kTopRight, {-6, -6}, {24, 28}), "ui/icon_lock");
        locked_look(b).lock = &lock.game_object();
        bind(b);
    }
    grid.get_component<LayoutGroup>()->arrange();
}

boosters& boosters_row(World& w, GameObject& canvas) {
    // Before the buttons: it locks the doubling in its start, before their look is chosen.
    auto& b = w.create("boosters").add_component<boosters>();
    const float width = 2 * kBooster.x + kGap;
    GameObject& row = ui::make_row(canvas, "Boosters",
                                   ui::at(ui::kTop, {0, -kBoostersTop}, {width, kBooster.y}), kGap);
    GameObject& ammo = menu::icon_label_button(
        row, "DoubleAmmoButton", "ui/icon_ammo", ui::Loc{texts::kLevelSelect, ts::kDoubleAmmo},
        ui::at(ui::kTopLeft, {0, 0}, kBooster));
    GameObject& diamonds = menu::icon_label_button(
        row, "FreeDiamondButton", "ui/icon_diamond",
        ui::Loc{texts::kLevelSelect, ts::kFreeDiamonds}, ui::at(ui::kTopLeft, {0, 0}, kBooster));
    locked_look(ammo);
    row.get_component<LayoutGroup>()->arrange();
    b.doubleAmmoButton = ammo.get_component<Button>();
    kit::on_click(ammo, b, [](boosters& c) { c.DoubleAmmo(); });
    kit::on_click(diamonds, b, [](boosters& c) { c.AddFreeDiamond(); });
    return b;
}

// Built last, so it stands above everything on the canvas.
void ad_notice(GameObject& canvas, boosters& b) {
    // For its 2 s the screen dims under the notice.
    GameObject& notice = ui::make_panel(canvas, "AdUnavailable", ui::fill(), {0, 0, 0, 0.6f});
    menu::notice_card(notice, "Notice", ui::at(ui::kCenter, {0, 0}, kNotice),
                      ui::Loc{texts::kLevelSelect, ts::kAdUnavailable});
    notice.set_active(false);
    b.adUnavailable = &notice;
}

void briefing(World& w, GameObject& canvas, const texts::briefing::Sentences& s) {
    GameObject& card = menu::card(canvas, "Briefing",
                                  ui::at(ui::kBottom, {0, menu::kEdge},
                                         {1280 - 2 * menu::kEdge, kBriefingHeight}),
                                  ui::Loc{texts::kBriefing, texts::briefing::kHeading});
    // Under the heading, in the card's padding; the typed letters fill it from the top left.
    GameObject& text = ui::make_text(card, "BriefingText", ui::fill(24, 24, 24, 24 + 44 + 8),
                                     std::string_view(), menu::kBodySize, Color::white(),
                                     HAlign::Left, VAlign::Top);
    const Localization& loc = Localization::instance();
    auto& typer = w.create("MissionTextDisplayer").add_component<MissionTextDisplayer>();
    typer.sentences = {loc.get(texts::kBriefing, s.first), loc.get(texts::kBriefing, s.second)};
    typer.displayText = text.get_component<Text>();
    typer.typingSpeed = kTypingSpeed;
}

}  // namespace

void build_level_select(World& w) {
    const std::size_t nation = nation_of(w.active_scene_index());
    const ids::Nation& n = ids::kNations[nation];

    menu::Screen s = menu::build_screen(w);
    menu::top_bar(s, ui::Loc{texts::kLevelSelect, ts::kTitles[nation]},
                  [](mainmenuplay& m) { m.NationSelect(); }, false);
    // Starts run in creation order, and the level select locks in its start: created before the
    // buttons' lock badges and the briefing, it has locked before they look and before the first
    // letter is typed.
    const BindLevel bind = kSelects[nation](w.create("LevelSelect"));
    level_buttons(*s.canvas, bind);
    boosters& ads = boosters_row(w, *s.canvas);
    if (const auto* sentences = briefing_of(n.id)) briefing(w, *s.canvas, *sentences);
    // Over the levels: its report and its chest cover them when they show.
    power_bar_panel(w, *s.canvas, ui::at(ui::kTopRight, {-menu::kEdge, -menu::kEdge}, kPowerBlock),
                    kCombatReport, texts::power_bar::kEnemyPower);
    ad_notice(*s.canvas, ads);
}

}  // namespace scenes
