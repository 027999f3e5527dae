/*
 * Builds the game-services overlays, a sign-in panel and two list screens, each on a canvas of its
 * own above the game. The open functions create the widgets, put a screen component on the canvas
 * and store weak references to the parts that change later; the caller then drives the screen
 * through that component. The sign-in panel reports clicks through its callbacks and leaves the
 * sign-in itself to the caller. A list screen opens with a loading message and waits for its rows.
 */
#include "services/platform/ui/platform_screens.h"

#include "engine/base/format.h"
#include "engine/core/ui/ui.h"
#include "engine/core/world.h"
#include "game/texts.h"
#include "scenes/kit/menu_kit.h"

namespace platform {

using namespace eng;
namespace menu = scenes::menu;
namespace gs = texts::game_services;

namespace {

// Above every screen of the game, as the platform's own overlay is.
constexpr int kOverlayOrder = 900;
// Board headings are 8 taller, 48 in all.
constexpr float kRowHeight = 40;

// Pairs an entry with the game-services text table, so the label shows localised text rather than
// the entry's name.
ui::Loc loc(std::string_view entry) { return {texts::kGameServices, entry}; }

// A popup on a canvas of its own, already open; returns the panel it holds.
GameObject& overlay(World& world, std::string name, Vec2 panel_size, std::string art,
                    GameObject*& canvas_out) {
    GameObject& canvas = ui::make_canvas(world, std::move(name), kOverlayOrder);
    GameObject& popup = ui::make_popup(canvas, "Popup", ui::at(ui::kCenter, {}, panel_size),
                                       {0, 0, 0, 0.7f}, std::move(art));
    popup.get_component<Popup>()->open();
    // The canvas is handed out beside the panel because the screen component sits on it, and
    // because destroying it closes the whole overlay.
    canvas_out = &canvas;
    return popup.transform().find("Panel")->game_object();
}

// Text from the service (names, identifiers) is drawn as written, never as markup.
Text& plain(GameObject& parent, std::string name, const ui::Place& p, std::string_view text,
            float size, Color color = Color::white(), HAlign align = HAlign::Left) {
    Text& t = *ui::make_text(parent, std::move(name), p, text, size, color, align)
                   .get_component<Text>();
    t.rich = false;
    return t;
}

}  // namespace

// --- the sign-in panel ---

void SignInPanel::show_message(std::string_view entry) {
    // The references are looked up at each use, so a call after the label is gone does nothing. An
    // empty entry hides the label.
    LocalizedText* m = message.get();
    if (!m) return;
    if (entry.empty()) {
        m->game_object().set_active(false);
        return;
    }
    m->game_object().set_active(true);
    m->set_entry(entry);
}

// Going busy also shows the signing-in text, but leaving busy doesn't remove it: the caller
// follows with show_message(), giving an error entry or an empty one to hide the label.
void SignInPanel::set_busy(bool busy) {
    busy_ = busy;
    if (Button* b = sign_in_button.get()) b->interactable = !busy;
    if (busy) show_message(gs::kSigningIn);
}

// Rebuilds the stars from the field's text on each update, so typing, deleting and focus changes
// need no events of their own.
void SignInPanel::update() {
    InputField* f = password_field.get();
    Text* stars = password_stars.get();
    if (!f || !stars) return;
    // One star a character (not a byte), and the caret while typing.
    std::size_t chars = 0;
    // In UTF-8 the bytes after a character's first have 10 as their top bits, so they are skipped.
    // The text "aé" is the three bytes 61 C3 A9; A9 & C0 gives 80, so two characters are counted
    // and two stars shown.
    for (unsigned char c : f->text())
        if ((c & 0xC0) != 0x80) ++chars;
    std::string shown(chars, '*');
    if (f->is_focused()) shown += '|';
    stars->set_text(shown);
}

// Builds the panel and returns its component with no callbacks set; the caller assigns on_submit
// and on_cancel.
SignInPanel& open_sign_in_panel(World& world) {
    GameObject* canvas = nullptr;
    GameObject& panel = overlay(world, "GameServicesSignInPanel", {640, 460}, "ui/card_solid", canvas);

    menu::label(panel, "Title", ui::at(ui::kTop, {0, -28}, {560, 56}), loc(gs::kSignInTitle),
                menu::kHeadingSize);

    // Makes one input field with a localised hint. Markup is turned off on its text, so a typed
    // "<" shows as a character.
    auto field = [&](std::string_view name, std::string_view hint, float y) -> InputField& {
        GameObject& f = ui::make_input_field(panel, std::string(name),
                                             ui::at(ui::kTop, {0, y}, {520, 64}), "",
                                             menu::kBodySize, 64);
        GameObject& ph = f.transform().find("Placeholder")->game_object();
        LocalizedText::bind(*ph.get_component<Text>(), texts::kGameServices, hint);
        InputField& in = *f.get_component<InputField>();
        if (Text* t = in.text_component.get()) t->rich = false;
        return in;
    };
    InputField& name = field(screen_names::kAccountName, gs::kAccountName, -110);
    InputField& password = field(screen_names::kPassword, gs::kPassword, -190);
    // The field draws its text invisibly; stars stand over it.
    Text* stars = nullptr;
    // The real text component stays in use with a clear colour, because the field still works
    // through it. If it is missing, stars stays null and update() returns early.
    if (Text* t = password.text_component.get()) {
        t->color = Color::clear();
        stars = &plain(password.game_object(), "Stars", ui::fill(12, 0, 12, 0), "",
                       menu::kBodySize);
    }

    // The label needs some entry to be created with; it is hidden at once and first seen when
    // show_message() turns it on.
    Text& msg = menu::label(panel, std::string(screen_names::kMessage),
                            ui::at(ui::kTop, {0, -270}, {580, 64}), loc(gs::kSigningIn),
                            menu::kSmallSize, false, menu::kDanger);
    msg.game_object().set_active(false);

    GameObject& sign_in = menu::primary_button(panel, std::string(screen_names::kSignIn),
                                               loc(gs::kSignIn),
                                               ui::at(ui::kBottom, {-136, 32}, menu::kSecondary));
    GameObject& cancel = menu::secondary_button(panel, std::string(screen_names::kCancel),
                                                loc(gs::kCancel),
                                                ui::at(ui::kBottom, {136, 32}, menu::kSecondary));

    // Made after the fields, so it shows what they took in the same frame.
    SignInPanel& p = canvas->add_component<SignInPanel>();
    p.name_field = Ref<InputField>(&name);
    p.password_field = Ref<InputField>(&password);
    p.password_stars = Ref<Text>(stars);
    p.message = Ref<LocalizedText>(msg.game_object().get_component<LocalizedText>());
    p.sign_in_button = Ref<Button>(sign_in.get_component<Button>());

    // The listeners hold a weak reference instead of the panel itself, so a click that comes after
    // the panel is destroyed finds null and does nothing.
    Ref<SignInPanel> self(&p);
    sign_in.get_component<Button>()->on_click.add_listener([self] {
        SignInPanel* s = self.get();
        // Checked here as well as through the button's interactable flag, so one sign-in at a time
        // holds however the click arrives. The click itself doesn't set busy; the on_submit
        // handler has to call set_busy(true).
        if (!s || s->busy()) return;
        InputField* n = s->name_field.get();
        InputField* pw = s->password_field.get();
        if (!n || !pw) return;
        // An edit still open is ended first, so the texts passed on are the ones left after it.
        if (n->is_focused()) n->end_edit();
        if (pw->is_focused()) pw->end_edit();
        if (s->on_submit) s->on_submit(n->text(), pw->text());
    });
    // Cancel works while busy too. It only calls on_cancel and destroys nothing, so closing the
    // panel is up to that handler.
    cancel.get_component<Button>()->on_click.add_listener([self] {
        SignInPanel* s = self.get();
        if (s && s->on_cancel) s->on_cancel();
    });
    return p;
}

// --- the list screens ---

void ServiceListScreen::show_message(std::string_view entry) {
    LocalizedText* m = message.get();
    if (!m) return;
    m->game_object().set_active(!entry.empty());
    if (!entry.empty()) m->set_entry(entry);
}

// Adds a row for each entry and removes none, so it is meant for a newly opened screen. The
// message gives way to the rows, or says there are none.
void ServiceListScreen::show_achievements(const std::vector<AchievementRow>& rows) {
    GameObject* content = list.get();
    if (!content) return;
    show_message(rows.empty() ? gs::kNoAchievements : std::string_view());
    int i = 0;
    for (const AchievementRow& a : rows) {
        // The position is left empty because the list's column layout places the rows.
        GameObject& row = ui::make_group(*content, "Achievement" + std::to_string(i++),
                                         ui::at(ui::kTop, {}, {960, kRowHeight}));
        // The identifier is shown as the name, in the left 0.7 of the row: 672 of a 960 wide row,
        // which leaves 288 for the steps.
        plain(row, "Name", ui::span({0, 0}, {0.7f, 1}), a.id, menu::kBodySize);
        // The count is passed as an argument to a localised entry, so each language decides where
        // the number stands.
        Text& steps = menu::label(row, "Steps", ui::span({0.7f, 0}, {1, 1}),
                                  {texts::kGameServices, gs::kSteps,
                                   {{std::string(texts::arg::kSteps), plain_int(a.steps)}}},
                                  menu::kBodySize, true, menu::kGold, HAlign::Right);
        (void)steps;
    }
}

// Lays headings and scores out as one flat column, each board's rows straight after its heading.
// The empty message depends on the boards alone: a board without scores still shows its heading.
void ServiceListScreen::show_boards(const std::vector<Board>& boards) {
    GameObject* content = list.get();
    if (!content) return;
    show_message(boards.empty() ? gs::kNoLeaderboards : std::string_view());
    int i = 0;
    for (const Board& b : boards) {
        GameObject& heading = ui::make_group(*content, "Board" + std::to_string(i++),
                                             ui::at(ui::kTop, {}, {960, kRowHeight + 8}));
        plain(heading, "Name", ui::fill(), b.board, menu::kBodySize, menu::kAccent).bold = true;
        for (const LeaderboardScore& s : b.rows) {
            GameObject& row = ui::make_group(*content, "Row", ui::at(ui::kTop, {}, {960, kRowHeight}));
            // The three columns split the row at 0.12 and 0.75; in a row 960 wide, rank gets about
            // 115, the player about 605 and the score 240.
            plain(row, "Rank", ui::span({0, 0}, {0.12f, 1}), plain_int(s.rank), menu::kBodySize,
                  menu::kSecondaryText);
            plain(row, "Player", ui::span({0.12f, 0}, {0.75f, 1}), s.user_name, menu::kBodySize);
            plain(row, "Score", ui::span({0.75f, 0}, {1, 1}), plain_int(s.value), menu::kBodySize,
                  menu::kGold, HAlign::Right);
        }
    }
}

namespace {

// The shared frame of both list screens. The list and message references are set before it
// returns, so the caller can fill the screen straight away or leave the loading text up until data
// comes.
ServiceListScreen& open_list(World& world, std::string name, std::string_view title) {
    GameObject* canvas = nullptr;
    GameObject& panel = overlay(world, std::move(name), {1120, 600}, "ui/card_solid", canvas);
    ServiceListScreen& screen = canvas->add_component<ServiceListScreen>();

    menu::label(panel, "Title", ui::at(ui::kTop, {0, -28}, {960, 56}), loc(title),
                menu::kHeadingSize);
    // The margins leave 960 by 392 of the 1120 by 600 panel. With rows of 40 and gaps of 8, eight
    // achievements take 376 and fit, while nine take 424 and have to scroll.
    GameObject& view = ui::make_vertical_scroll_rect(
        panel, std::string(screen_names::kList), ui::fill(80, 112, 80, 96), 0);
    // Rows go into the scroll view's content object, not the view, so that is what the screen
    // keeps as its list.
    GameObject& content = view.transform().find("Content")->game_object();
    LayoutGroup& rows = content.add_component<LayoutGroup>();
    rows.kind = LayoutGroup::Kind::Column;
    rows.fit = true;
    rows.stretch_cross = true;
    rows.spacing = {8, 8};
    screen.list = Ref<GameObject>(&content);

    Text& msg = menu::label(panel, std::string(screen_names::kMessage),
                            ui::at(ui::kCenter, {0, 0}, {900, 80}), loc(gs::kLoading),
                            menu::kBodySize, false, menu::kSecondaryText);
    screen.message = Ref<LocalizedText>(msg.game_object().get_component<LocalizedText>());

    GameObject& close = menu::secondary_button(panel, std::string(screen_names::kClose),
                                               loc(gs::kClose),
                                               ui::at(ui::kBottom, {0, 28}, menu::kSecondary));
    // Close destroys the canvas and with it the screen component, so callers must not keep a plain
    // reference past that. The weak reference makes a second click harmless, as it finds null.
    Ref<GameObject> root(canvas);
    close.get_component<Button>()->on_click.add_listener([root] {
        if (GameObject* c = root.get()) World::current().destroy(*c);
    });
    return screen;
}

}  // namespace

ServiceListScreen& open_achievements_screen(World& world) {
    return open_list(world, "GameServicesAchievements", gs::kAchievementsTitle);
}

ServiceListScreen& open_leaderboards_screen(World& world) {
    return open_list(world, "GameServicesLeaderboards", gs::kLeaderboardsTitle);
}

}  // namespace platform
