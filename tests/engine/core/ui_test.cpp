#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/localization.h"
#include "engine/base/paths.h"
#include "engine/core/ui/ui.h"
#include "engine/core/world.h"
#include "engine/render/render_device.h"
#include "tests/engine/base/temp_dir.h"

namespace eng {
namespace {

using ui::at;
using ui::fill;
using ui::kCenter;

// Runs a function once, in its update (after the canvas's, being created later).
struct LateCall : Component {
    std::function<void()> fn;
    void update() override {
        if (auto f = std::move(fn)) f();
    }
};

class UiTest : public ::testing::Test {
protected:
    void SetUp() override { canvas = &ui::make_canvas(world, "Canvas"); }

    void step() { world.step_frame(1.0f / 60); }
    void queue(PointerEvent::Kind k, Vec2 p) { world.input().queue(PointerEvent{k, p}); }
    void down(Vec2 p) { queue(PointerEvent::Kind::Down, p); }
    void move(Vec2 p) { queue(PointerEvent::Kind::Move, p); }
    void up(Vec2 p) {
        move(p);
        queue(PointerEvent::Kind::Up, p);
    }
    void tap(Vec2 p) {
        down(p);
        up(p);
        step();
    }
    void click(Vec2 p) {
        down(p);
        step();
        up(p);
        step();
    }
    bool over_control(Vec2 p) {
        move(p);
        step();
        return world.input().is_over_control();
    }
    // A 200x100 button in the middle of a 1280x720 screen: x 540..740, y 310..410.
    Button& center_button(int* clicks) {
        GameObject& b = ui::make_button(*canvas, "Button", "OK", at(kCenter, {}, {200, 100}));
        Button& btn = *b.get_component<Button>();
        btn.on_click.add_listener([clicks] { ++*clicks; });
        return btn;
    }

    World world;
    GameObject* canvas = nullptr;
};

void expect_rect(const Rect& r, const Rect& want) {
    EXPECT_NEAR(r.x, want.x, 1e-3f);
    EXPECT_NEAR(r.y, want.y, 1e-3f);
    EXPECT_NEAR(r.w, want.w, 1e-3f);
    EXPECT_NEAR(r.h, want.h, 1e-3f);
}

struct Rgb {
    int r, g, b;
};
Rgb pixel(SDL_Surface* s, int x, int y) {
    SDL_LockSurface(s);
    Uint32 v = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                               y * s->pitch)[x];
    SDL_UnlockSurface(s);
    Uint8 r, g, b, a;
    SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
    return {r, g, b};
}

// ---------------------------------------------------------------- layout

TEST_F(UiTest, UiLayoutTable) {
    struct Case {
        const char* what;
        ui::Place place;
        Vec2 screen;
        Rect want;  // screen pixels, top-left corner
    };
    const Case cases[] = {
        {"centre", at(kCenter, {}, {200, 100}), {1280, 720}, {540, 310, 200, 100}},
        {"centre 1080p", at(kCenter, {}, {200, 100}), {1920, 1080}, {810, 465, 300, 150}},
        {"offset, y up", at(kCenter, {100, 50}, {200, 100}), {1280, 720}, {640, 260, 200, 100}},
        {"top-left corner", at(ui::kTopLeft, {20, -30}, {100, 50}), {1280, 720}, {20, 30, 100, 50}},
        {"top-left 1080p", at(ui::kTopLeft, {20, -30}, {100, 50}), {1920, 1080},
         {30, 45, 150, 75}},
        {"bottom-right corner", at(ui::kBottomRight, {-10, 10}, {50, 50}), {1280, 720},
         {1220, 660, 50, 50}},
        {"bottom-right 1080p", at(ui::kBottomRight, {-10, 10}, {50, 50}), {1920, 1080},
         {1830, 990, 75, 75}},
        {"stretched with margins", fill(10, 20, 30, 40), {1280, 720}, {10, 40, 1240, 660}},
        {"stretched 1080p", fill(10, 20, 30, 40), {1920, 1080}, {15, 60, 1860, 990}},
        {"horizontal band", ui::span({0, 0.5f}, {1, 0.5f}, {}, {-100, 80}), {1280, 720},
         {50, 320, 1180, 80}},
        {"pivot off centre", at(kCenter, {}, {200, 100}, {0, 1}), {1280, 720},
         {640, 360, 200, 100}},
        // Matching height: a wider screen shows more canvas, the height fixes the scale.
        {"wide screen centre", at(kCenter, {}, {200, 100}), {2400, 1080}, {1050, 465, 300, 150}},
        {"wide screen right edge", at(ui::kRight, {}, {100, 100}), {2400, 1080},
         {2250, 465, 150, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.set_screen_size(c.screen);
        GameObject& obj = ui::make_group(*canvas, c.what, c.place);
        UiRect& r = *obj.get_component<UiRect>();
        expect_rect(r.screen_rect(), c.want);
        Vec2 mid = c.want.center();
        EXPECT_TRUE(r.contains_screen_point(mid));
        EXPECT_FALSE(r.contains_screen_point({c.want.x - 1, mid.y}));
        world.destroy(obj);
    }
}

TEST_F(UiTest, UiLayoutParentChainAndSize) {
    GameObject& panel = ui::make_panel(*canvas, "Panel", at(ui::kTopLeft, {20, -30}, {100, 50}),
                                       Color::black());
    GameObject& child = ui::make_group(panel, "Child", at(kCenter, {}, {40, 20}));
    GameObject& band = ui::make_group(panel, "Band", fill(5, 0, 5, 0));
    UiRect& c = *child.get_component<UiRect>();
    UiRect& b = *band.get_component<UiRect>();
    expect_rect(c.rect_in_canvas(), {50, 655, 40, 20});
    expect_rect(c.screen_rect(), {50, 45, 40, 20});
    world.set_screen_size({1920, 1080});
    expect_rect(c.screen_rect(), {75, 67.5f, 60, 30});
    // Stretched: size follows the parent; set_size keeps the anchors and fixes size_delta.
    EXPECT_NEAR(b.size().x, 90, 1e-3f);
    b.set_size({60, 50});
    EXPECT_NEAR(b.size().x, 60, 1e-3f);
    EXPECT_NEAR(b.size().y, 50, 1e-3f);
    EXPECT_EQ(b.anchor_max, Vec2(1, 1));
    panel.get_component<UiRect>()->set_size({200, 50});
    EXPECT_NEAR(b.size().x, 160, 1e-3f);  // still 40 narrower than its parent
}

// ---------------------------------------------------------------- layout groups

TEST_F(UiTest, UiLayoutGroupsPlaceChildrenTable) {
    using Kind = LayoutGroup::Kind;
    struct Case {
        const char* what;
        Kind kind;
        Vec2 group;  // size; the group's top-left corner is at screen (32, 32)
        Vec2 alignment;
        bool stretch;
        int columns;  // grid
        std::vector<Vec2> children;
        std::vector<std::pair<int, Rect>> want;  // child index, screen rect
    };
    const Vec2 sq{72, 72}, wide{160, 48}, bar{72, 64};
    const std::vector<Vec2> thirty(30, sq);
    const Case cases[] = {
        {"row from the top-left", Kind::Row, {600, 120}, ui::kTopLeft, false, 0, {sq, sq, wide},
         {{0, {56, 56, 72, 72}}, {1, {144, 56, 72, 72}}, {2, {232, 56, 160, 48}}}},
        {"row centred, children centred on each other", Kind::Row, {600, 120}, kCenter, false, 0,
         {sq, sq, wide},
         {{0, {164, 56, 72, 72}}, {1, {252, 56, 72, 72}}, {2, {340, 68, 160, 48}}}},
        {"column of full-width rows", Kind::Column, {600, 400}, ui::kTopLeft, true, 0,
         {bar, bar, wide},
         {{0, {56, 56, 552, 64}}, {1, {56, 136, 552, 64}}, {2, {56, 216, 552, 48}}}},
        {"column at the bottom-right", Kind::Column, {600, 400}, ui::kBottomRight, false, 0,
         {bar, bar, wide},
         {{0, {536, 200, 72, 64}}, {1, {536, 280, 72, 64}}, {2, {448, 360, 160, 48}}}},
        // The 30 level buttons: ten to a row, on the 8 px grid.
        {"grid of ten columns", Kind::Grid, {912, 320}, ui::kTopLeft, false, 10, thirty,
         {{0, {56, 56, 72, 72}}, {9, {848, 56, 72, 72}}, {10, {56, 144, 72, 72}},
          {29, {848, 232, 72, 72}}}},
        {"grid fitting its width: six columns", Kind::Grid, {600, 400}, ui::kTopLeft, false, 0,
         {wide, sq, sq, sq, sq, sq, sq},
         {{0, {56, 56, 72, 72}}, {5, {496, 56, 72, 72}}, {6, {56, 144, 72, 72}}}},
        {"grid centred", Kind::Grid, {600, 400}, kCenter, false, 0, {sq, sq},
         {{0, {252, 196, 72, 72}}, {1, {340, 196, 72, 72}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& g = ui::make_group(*canvas, c.what, at(ui::kTopLeft, {32, -32}, c.group));
        LayoutGroup& lg = g.add_component<LayoutGroup>();
        lg.kind = c.kind;
        lg.padding = Padding::all(24);
        lg.alignment = c.alignment;
        lg.stretch_cross = c.stretch;
        lg.columns = c.columns;
        std::vector<UiRect*> kids;
        for (Vec2 size : c.children) {
            // Children start anywhere, stretched or not: the group decides.
            GameObject& k = ui::make_group(g, "Child", fill(3, 5, 7, 11));
            k.get_component<UiRect>()->set_size(size);
            kids.push_back(k.get_component<UiRect>());
        }
        lg.arrange();
        for (const auto& [i, rect] : c.want) {
            SCOPED_TRACE(i);
            expect_rect(kids[size_t(i)]->screen_rect(), rect);
        }
        world.destroy(g);
    }
}

TEST_F(UiTest, UiLayoutGroupFitsItsContentAndFollowsItsChildren) {
    // A list that grows with its rows, under the top edge of a stretched panel.
    GameObject& panel = ui::make_panel(*canvas, "Panel", fill(32, 32, 32, 32), Color::black());
    GameObject& list = ui::make_column(
        panel, "List", ui::span({0, 1}, {1, 1}, {}, {0, 0}, {0.5f, 1}), 16, Padding::all(24));
    LayoutGroup& lg = *list.get_component<LayoutGroup>();
    lg.fit = true;
    lg.stretch_cross = true;
    int clicks[3] = {0, 0, 0};
    std::vector<GameObject*> rows;
    for (int i = 0; i < 3; ++i) {
        GameObject& r = ui::make_button(list, "Row", "", at(kCenter, {}, {0, 64}));
        r.get_component<Button>()->on_click.add_listener([&clicks, i] { ++clicks[i]; });
        rows.push_back(&r);
    }
    lg.arrange();
    UiRect& lr = *list.get_component<UiRect>();
    EXPECT_NEAR(lr.size().y, 3 * 64 + 2 * 16 + 48, 1e-3f);
    EXPECT_NEAR(lg.content_size().y, lr.size().y, 1e-3f);
    expect_rect(lr.screen_rect(), {32, 32, 1216, 272});
    expect_rect(rows[2]->get_component<UiRect>()->screen_rect(), {56, 216, 1168, 64});

    // A row switched off: the next takes its place before the pointer is tested, and the list
    // shrinks.
    rows[0]->set_active(false);
    tap({640, 88});
    EXPECT_EQ(clicks[0], 0);
    EXPECT_EQ(clicks[1], 1);
    EXPECT_NEAR(lr.size().y, 2 * 64 + 16 + 48, 1e-3f);
    tap({640, 168});
    EXPECT_EQ(clicks[2], 1);
}

// ---------------------------------------------------------------- buttons

TEST_F(UiTest, UiButtonClickFiresOnceAndRecordsLastClicked) {
    int clicks = 0;
    Button& btn = center_button(&clicks);
    step();
    down({600, 350});
    step();
    EXPECT_TRUE(btn.is_pressed());
    EXPECT_EQ(clicks, 0);
    up({610, 355});
    step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(btn.is_pressed());
    EXPECT_EQ(world.input().last_clicked_control().get(), &btn.game_object());
    step();
    step();
    EXPECT_EQ(clicks, 1);
    tap({700, 400});  // press and release inside one frame
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, UiButtonPressAndReleaseMustBothBeOverIt) {
    int clicks = 0;
    center_button(&clicks);
    step();
    down({600, 350});
    step();
    up({900, 350});  // released outside
    step();
    down({900, 350});
    step();
    up({600, 350});  // pressed outside, released inside
    step();
    down({600, 350});
    up({100, 100});  // both inside one frame, released outside
    step();
    EXPECT_EQ(clicks, 0);
    // Moving off and back before the release still clicks.
    down({600, 350});
    step();
    move({100, 100});
    step();
    up({600, 350});
    step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, UiButtonNotInteractableOrInactiveDoesNotClick) {
    int clicks = 0;
    Button& btn = center_button(&clicks);
    btn.interactable = false;
    step();
    click({640, 360});
    EXPECT_FALSE(btn.click());
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(world.input().last_clicked_control());
    btn.interactable = true;
    btn.game_object().set_active(false);
    click({640, 360});
    EXPECT_FALSE(btn.click());
    EXPECT_EQ(clicks, 0);
    btn.game_object().set_active(true);
    click({640, 360});
    EXPECT_EQ(clicks, 1);
    // The tint follows the state when drawn.
    btn.interactable = false;
    DrawContext ctx;
    canvas->get_component<Canvas>()->draw(ctx);
    EXPECT_EQ(btn.game_object().get_component<Image>()->tint(), btn.disabled_color);
}

TEST_F(UiTest, UiButtonListenerDestroyingItsButtonIsSafe) {
    int clicks = 0;
    Button& btn = center_button(&clicks);
    Ref<GameObject> obj(btn.game_object());
    btn.on_click.add_listener([&] { world.destroy(obj.get()); });
    btn.on_click.add_listener([&] { ++clicks; });  // destruction waits for the frame's end
    step();
    tap({640, 360});
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(obj);
    tap({640, 360});
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(over_control({640, 360}));
}

TEST_F(UiTest, UiEventListenersChangingTheListDuringACall) {
    UiEvent<int> ev;
    std::vector<std::string> log;
    int a = 0;
    a = ev.add_listener([&](int v) {
        log.push_back("a" + std::to_string(v));
        ev.remove_listener(a);
        ev.add_listener([&](int v2) { log.push_back("d" + std::to_string(v2)); });
    });
    ev.add_listener([&](int v) {
        log.push_back("b" + std::to_string(v));
        if (v == 3) ev.remove_all_listeners();
    });
    ev.invoke(1);  // d, added during the call, waits for the next one
    ev.invoke(2);
    ev.invoke(3);  // b clears the list: d no longer runs
    ev.invoke(4);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2", "d2", "b3"}));
    EXPECT_EQ(ev.listener_count(), 0);
}

TEST_F(UiTest, UiCanvasesOnTopTakeThePress) {
    int low = 0, high = 0;
    GameObject& top = ui::make_canvas(world, "Top", 5);
    Button& low_btn = center_button(&low);
    GameObject& popup =
        ui::make_button(top, "Popup", "Yes", at(kCenter, {}, {200, 100}));
    popup.get_component<Button>()->on_click.add_listener([&] { ++high; });
    step();
    tap({640, 360});
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
    // The lower button opens the popup under the pointer: the same tap must not click it too.
    popup.set_active(false);
    low_btn.on_click.add_listener([&] { popup.set_active(true); });
    tap({640, 360});
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 1);
    tap({640, 360});
    EXPECT_EQ(high, 2);
}

// ---------------------------------------------------------------- toggle

TEST_F(UiTest, UiToggleFlipsShowsItsLookAndTellsTheNewState) {
    GameObject& obj =
        ui::make_toggle(*canvas, "Sound", at(kCenter, {}, {160, 64}), "ON", "OFF");
    Toggle& t = *obj.get_component<Toggle>();
    GameObject& on = *t.on_look;
    GameObject& off = *t.off_look;
    std::vector<std::string> log;
    t.on_value_changed.add_listener([&](bool v) { log.push_back(v ? "on" : "off"); });
    t.on_click.add_listener([&] { log.push_back("click"); });
    step();
    EXPECT_TRUE(t.is_on());
    EXPECT_TRUE(on.active_self());
    EXPECT_FALSE(off.active_self());

    click({640, 360});
    EXPECT_FALSE(t.is_on());
    EXPECT_FALSE(on.active_self());
    EXPECT_TRUE(off.active_self());
    EXPECT_EQ(world.input().last_clicked_control().get(), &obj);
    tap({700, 380});
    EXPECT_TRUE(t.is_on());
    EXPECT_EQ(log, (std::vector<std::string>{"off", "click", "on", "click"}));

    // A stored state shown from code is not news; setting the same state is not either.
    log.clear();
    t.set_is_on_without_notify(false);
    EXPECT_TRUE(off.active_self());
    t.set_is_on(false);
    EXPECT_TRUE(log.empty());
    t.set_is_on(true);
    EXPECT_EQ(log, (std::vector<std::string>{"on"}));
    EXPECT_TRUE(on.active_self());

    // Disabled: a click changes nothing.
    log.clear();
    t.interactable = false;
    click({640, 360});
    EXPECT_TRUE(t.is_on());
    EXPECT_TRUE(log.empty());

    // Held down, the shown look takes the pressed tint; the look that goes away drops it.
    t.interactable = true;
    DrawContext ctx;
    down({640, 360});
    step();
    canvas->get_component<Canvas>()->draw(ctx);
    EXPECT_EQ(on.get_component<Image>()->tint(), t.pressed_color);
    up({640, 360});
    step();
    canvas->get_component<Canvas>()->draw(ctx);
    EXPECT_EQ(on.get_component<Image>()->tint(), Color::white());
    EXPECT_EQ(off.get_component<Image>()->tint(), t.normal_color);
}

// ---------------------------------------------------------------- popup

TEST_F(UiTest, UiPopupBlocksEverythingBeneathWhileOpen) {
    // Beneath: a button on the popup's canvas (top-left) and one on a lower canvas (bottom-right).
    int same = 0, lower = 0, yes = 0, opened = 0, closed = 0;
    ui::make_button(*canvas, "Same", "", at(ui::kTopLeft, {32, -32}, {160, 80}))
        .get_component<Button>()
        ->on_click.add_listener([&] { ++same; });
    GameObject& low = ui::make_canvas(world, "Low", -5);
    ui::make_button(low, "Lower", "", at(ui::kBottomRight, {-32, 32}, {160, 80}))
        .get_component<Button>()
        ->on_click.add_listener([&] { ++lower; });
    // A 400x300 panel in the middle (x 440..840, y 210..510) with its button at its centre.
    GameObject& obj = ui::make_popup(*canvas, "Confirm", at(kCenter, {}, {400, 300}));
    Popup& popup = *obj.get_component<Popup>();
    GameObject& panel = popup.panel->game_object();
    ui::make_button(panel, "Yes", "YES", at(kCenter, {}, {240, 64}))
        .get_component<Button>()
        ->on_click.add_listener([&] { ++yes; });
    popup.on_open.add_listener([&] { ++opened; });
    popup.on_close.add_listener([&] { ++closed; });
    step();

    const Vec2 same_at{100, 70}, lower_at{1160, 650}, yes_at{640, 360}, card_at{640, 250};
    EXPECT_FALSE(popup.is_open());
    tap(same_at);
    tap(lower_at);
    EXPECT_EQ(same + lower, 2);
    EXPECT_FALSE(over_control({640, 650}));  // the battle's sky

    popup.open();
    popup.open();
    EXPECT_EQ(opened, 1);
    tap(same_at);
    tap(lower_at);
    EXPECT_EQ(same + lower, 2);
    EXPECT_TRUE(over_control({640, 650}));  // a tap there never reaches the battle
    tap(yes_at);
    EXPECT_EQ(yes, 1);
    tap(same_at);  // the backdrop only closes the popup when asked to
    EXPECT_TRUE(popup.is_open());

    popup.close_on_backdrop = true;
    tap(card_at);  // on the panel itself
    down(same_at);  // pressed on the backdrop, released on the panel
    step();
    up(card_at);
    step();
    EXPECT_TRUE(popup.is_open());
    EXPECT_EQ(closed, 0);
    tap(same_at);
    EXPECT_FALSE(popup.is_open());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(same, 1);  // the tap that closed it went no further
    tap(same_at);
    EXPECT_EQ(same, 2);
    popup.close();
    EXPECT_EQ(closed, 1);
}

// ---------------------------------------------------------------- localised labels

class UiLocalizedTextTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        saved_assets_ = paths::assets_dir();
        paths::set_assets_dir(assets_.path());
        assets_.write("locales/en.json", R"({"name": "English", "tables": {"hud": {
            "waves": "WAVES:{waves}", "endless": "WAVES: Endless", "title": "PAUSED"}}})");
        assets_.write("locales/de.json", R"({"name": "Deutsch", "tables": {"hud": {
            "waves": "WELLEN:{waves}", "endless": "WELLEN: Endlos", "title": "PAUSE"}}})");
        Localization::instance().load();
        Localization::instance().set_current("en");
        base_listeners_ = Localization::instance().subscriber_count();
    }
    void TearDown() override {
        paths::set_assets_dir(saved_assets_);
        Localization::instance().load();
        Localization::instance().set_current("en");
    }
    Text& label(GameObject& parent, const char* name) {
        return *ui::make_text(parent, name, at(kCenter, {}, {300, 40}), "").get_component<Text>();
    }
    bool language(const char* code) { return Localization::instance().set_current(code); }
    int listeners() const { return Localization::instance().subscriber_count() - base_listeners_; }

    test::TempDir assets_;
    std::filesystem::path saved_assets_;
    int base_listeners_ = 0;
};

TEST_F(UiLocalizedTextTest, UiLocalizedTextFollowsTheLanguage) {
    Text& title = label(*canvas, "Title");
    Text& waves = label(*canvas, "Waves");
    LocalizedText::bind(title, "hud", "title");
    LocalizedText& w = LocalizedText::bind(waves, "hud", "waves");
    w.set_arg("waves", "7");
    EXPECT_EQ(title.text(), "PAUSED");
    EXPECT_EQ(waves.text(), "WAVES:7");
    EXPECT_EQ(&LocalizedText::bind(waves, "hud", "waves"), &w);  // one binding per label
    EXPECT_EQ(listeners(), 2);

    ASSERT_TRUE(language("de"));
    EXPECT_EQ(title.text(), "PAUSE");
    EXPECT_EQ(waves.text(), "WELLEN:7");
    w.set_arg("waves", "8");
    EXPECT_EQ(waves.text(), "WELLEN:8");
    w.set_entry("endless");
    EXPECT_EQ(waves.text(), "WELLEN: Endlos");
    ASSERT_TRUE(language("en"));
    EXPECT_EQ(waves.text(), "WAVES: Endless");
    w.set_entry("waves");
    EXPECT_EQ(waves.text(), "WAVES:8");  // the arguments stayed

    // A menu built and hidden (the pause menu): it catches up when it is shown.
    GameObject& menu = ui::make_group(*canvas, "Menu", fill());
    Text& paused = label(menu, "Paused");
    LocalizedText::bind(paused, "hud", "title");
    menu.set_active(false);
    EXPECT_EQ(listeners(), 2);
    ASSERT_TRUE(language("de"));
    EXPECT_EQ(paused.text(), "PAUSED");
    menu.set_active(true);
    EXPECT_EQ(paused.text(), "PAUSE");
    EXPECT_EQ(listeners(), 3);

    // A clone of a bound template writes its own label and listens on its own.
    GameObject& tmpl = world.create_template("Row");
    Text& row_text = tmpl.add_component<Text>();
    LocalizedText::bind(row_text, "hud", "waves").set_arg("waves", "1");
    GameObject& row = world.instantiate(tmpl, &canvas->transform());
    Text& row_label = *row.get_component<Text>();
    EXPECT_EQ(row_label.text(), "WELLEN:1");
    EXPECT_EQ(row.get_component<LocalizedText>()->text.get(), &row_label);
    ASSERT_TRUE(language("en"));
    EXPECT_EQ(row_label.text(), "WAVES:1");
    EXPECT_EQ(listeners(), 4);
}

TEST_F(UiLocalizedTextTest, UiLocalizedTextStopsListeningWhenDestroyed) {
    GameObject& obj = ui::make_group(*canvas, "Holder", fill());
    Text& t = label(obj, "Label");
    LocalizedText::bind(t, "hud", "title");
    Text& other = label(*canvas, "Other");
    LocalizedText::bind(other, "hud", "title");
    step();
    EXPECT_EQ(listeners(), 2);
    world.destroy(obj);
    step();
    EXPECT_EQ(listeners(), 1);
    ASSERT_TRUE(language("de"));  // would call into the freed label if it still listened
    EXPECT_EQ(other.text(), "PAUSE");
    world.destroy(other.game_object());
    step();
    EXPECT_EQ(listeners(), 0);
    ASSERT_TRUE(language("en"));
}

// ---------------------------------------------------------------- hit testing

TEST_F(UiTest, UiHitTestCoversRaycastTargetsOfEveryActiveCanvas) {
    ui::make_panel(*canvas, "Panel", at(ui::kTopLeft, {0, 0}, {200, 200}), Color::black());
    ui::make_text(*canvas, "Label", at(ui::kTopRight, {0, 0}, {200, 200}), "Score");
    GameObject& hidden = ui::make_panel(*canvas, "Hidden", at(ui::kBottomLeft, {0, 0}, {200, 200}),
                                        Color::black());
    hidden.set_active(false);
    GameObject& holder = ui::make_group(*canvas, "Holder", fill());
    ui::make_panel(holder, "Inner", at(ui::kBottomRight, {0, 0}, {200, 200}), Color::black());
    GameObject& other = ui::make_canvas(world, "Other");
    ui::make_panel(other, "Far", at(kCenter, {}, {100, 100}), Color::black());

    EXPECT_TRUE(over_control({100, 100}));    // raycast image
    EXPECT_FALSE(over_control({1180, 100}));  // a label only
    EXPECT_FALSE(over_control({100, 620}));   // inactive image
    EXPECT_TRUE(over_control({1180, 620}));   // image under a plain group
    EXPECT_TRUE(over_control({640, 360}));    // on the second canvas
    EXPECT_FALSE(over_control({640, 100}));   // nothing
    holder.set_active(false);
    EXPECT_FALSE(over_control({1180, 620}));  // its parent went inactive
    other.get_component<Canvas>()->set_enabled(false);
    EXPECT_FALSE(over_control({640, 360}));
    EXPECT_EQ(canvas->get_component<Canvas>()->raycast({100, 100})->name(), "Panel");
}

TEST_F(UiTest, UiHierarchyChangesAreSeen) {
    int clicks = 0;
    GameObject& tmpl = world.create_template("Item");
    ui::place(tmpl, at(kCenter, {}, {200, 100}));
    tmpl.add_component<Image>();
    tmpl.add_component<Button>().on_click.add_listener([&] { ++clicks; });
    step();
    GameObject& item = world.instantiate(tmpl);
    EXPECT_FALSE(over_control({640, 360}));
    item.transform().set_parent(&canvas->transform());  // a clone moved into the canvas
    EXPECT_TRUE(over_control({640, 360}));
    tap({640, 360});
    EXPECT_EQ(clicks, 1);

    // Later in a frame, after the canvas looked: a plain group loses its only UI child and is
    // destroyed. The canvas must not touch the freed group when asked afterwards.
    GameObject& group = world.create("Group", &canvas->transform());
    ui::make_panel(group, "Moved", at(ui::kTopLeft, {}, {100, 100}), Color::black());
    EXPECT_TRUE(over_control({50, 50}));
    world.create("Late").add_component<LateCall>().fn = [&] {
        world.input().is_over_control();  // the canvases check their lists for this frame
        group.transform().child(0)->set_parent(nullptr);
        world.destroy(group);
    };
    step();
    EXPECT_FALSE(world.input().is_over_control());
    DrawContext ctx;
    canvas->get_component<Canvas>()->draw(ctx);
}

// ---------------------------------------------------------------- text field

TEST_F(UiTest, UiInputFieldTypingBackspaceLimitAndEnter) {
    GameObject& obj = ui::make_input_field(*canvas, "Name", at(kCenter, {}, {400, 60}),
                                           "Your name", 28, 5);
    InputField& f = *obj.get_component<InputField>();
    std::vector<std::string> changes, ends;
    f.on_value_changed.add_listener([&](const std::string& s) { changes.push_back(s); });
    f.on_end_edit.add_listener([&](const std::string& s) { ends.push_back(s); });
    EXPECT_TRUE(f.placeholder->enabled());
    step();
    world.input().queue_text("ignored");  // not focused yet
    step();
    tap({640, 360});
    ASSERT_TRUE(f.is_focused());
    EXPECT_FALSE(f.placeholder->enabled());

    world.input().queue_text("Hello World");
    step();
    EXPECT_EQ(f.text(), "Hello");
    world.input().queue_key(Input::Key::Backspace);
    world.input().queue_key(Input::Key::Backspace);
    step();
    EXPECT_EQ(f.text(), "Hel");
    world.input().queue_text("\xC3\xAB\xC3\xAB\xC3\xAB");  // three ë: room for two
    step();
    EXPECT_EQ(f.text(), "Hel\xC3\xAB\xC3\xAB");
    world.input().queue_key(Input::Key::Backspace);  // removes a whole character
    step();
    EXPECT_EQ(f.text(), "Hel\xC3\xAB");
    EXPECT_FALSE(f.text_component->rich);
    world.input().queue_text("<b>");
    world.input().queue_key(Input::Key::Enter);
    step();
    EXPECT_FALSE(f.is_focused());
    EXPECT_EQ(f.text(), "Hel\xC3\xAB<");
    EXPECT_EQ(f.text_component->text(), f.text());  // no caret once editing ended
    world.input().queue_text("x");
    step();
    EXPECT_EQ(f.text(), "Hel\xC3\xAB<");
    EXPECT_EQ(changes, (std::vector<std::string>{"Hello", "Hel", "Hel\xC3\xAB\xC3\xAB",
                                                  "Hel\xC3\xAB", "Hel\xC3\xAB<"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"Hel\xC3\xAB<"}));

    // A press anywhere else ends editing too.
    tap({640, 360});
    ASSERT_TRUE(f.is_focused());
    tap({100, 100});
    EXPECT_FALSE(f.is_focused());
    EXPECT_EQ(ends.size(), 2u);
}

// ---------------------------------------------------------------- scroll view

class UiScrollTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A 400x100 view at x 440..840 over content 1000 wide; an item 80 wide at its left.
        GameObject& view = ui::make_scroll_rect(*canvas, "View", at(kCenter, {}, {400, 100}), 1000);
        scroll = view.get_component<ScrollRect>();
        content = scroll->content.get();
        GameObject& item = ui::make_button(content->game_object(), "Item", "I",
                                           at(ui::kLeft, {10, 0}, {80, 80}));
        item.get_component<Button>()->on_click.add_listener([this] { ++clicks; });
        scroll->on_begin_drag.add_listener([this](Vec2 p) { begins.push_back(p); });
        scroll->on_drag.add_listener([this](Vec2 p) { drags.push_back(p); });
        scroll->on_end_drag.add_listener([this](Vec2 p) { ends.push_back(p); });
        step();
    }
    ScrollRect* scroll = nullptr;
    UiRect* content = nullptr;
    int clicks = 0;
    std::vector<Vec2> begins, drags, ends;
};

TEST_F(UiScrollTest, UiScrollDragMovesContentAndSuppressesTheClick) {
    down({490, 360});
    step();
    move({485, 360});  // within the threshold: still a press
    step();
    EXPECT_TRUE(begins.empty());
    move({470, 360});
    step();
    move({440, 360});
    step();
    up({440, 360});
    step();
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content->anchored_position.x, -50, 1e-3f);
    EXPECT_EQ(begins, (std::vector<Vec2>{{470, 360}}));
    EXPECT_EQ(drags, (std::vector<Vec2>{{440, 360}}));
    EXPECT_EQ(ends, (std::vector<Vec2>{{440, 360}}));
    EXPECT_NEAR(scroll->horizontal_normalized_position(), 50.0f / 600, 1e-4f);
    EXPECT_FALSE(scroll->is_dragging());

    // A small wobble is still a click on the item (now at x 400..480, the view starts at 440).
    down({460, 360});
    step();
    move({465, 362});
    step();
    up({465, 362});
    step();
    EXPECT_EQ(clicks, 1);
    // A swipe seen only in its release frame scrolls instead of clicking.
    down({460, 360});
    step();
    up({560, 360});
    step();
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(content->anchored_position.x, 0, 1e-3f);
    EXPECT_EQ(ends.size(), 2u);
}

TEST_F(UiScrollTest, UiScrollClampsAndSetsNormalisedPosition) {
    down({600, 360});
    step();
    move({900, 360});  // pulling right past the start
    step();
    EXPECT_NEAR(content->anchored_position.x, 0, 1e-3f);
    move({-900, 360});  // far left: the content's right edge stops at the view's
    step();
    up({-900, 360});
    step();
    EXPECT_NEAR(content->anchored_position.x, -600, 1e-3f);
    EXPECT_NEAR(scroll->horizontal_normalized_position(), 1, 1e-5f);
    scroll->set_horizontal_normalized_position(0.5f);
    EXPECT_NEAR(content->anchored_position.x, -300, 1e-3f);
    EXPECT_NEAR(scroll->horizontal_normalized_position(), 0.5f, 1e-5f);
    scroll->set_horizontal_normalized_position(1);
    // The item is scrolled out of the view: it cannot be hit where it now lies, outside.
    EXPECT_FALSE(over_control({-150, 360}));
    // On a 1080p screen a 150 px drag is 100 reference pixels.
    scroll->set_horizontal_normalized_position(0);
    world.set_screen_size({1920, 1080});
    down({900, 540});
    step();
    move({750, 540});
    step();
    up({750, 540});
    step();
    EXPECT_NEAR(content->anchored_position.x, -100, 1e-3f);
}

// A 400x300 view at x 440..840, y 210..510 over a column of 30 rows, 64 tall with 16 between
// them: row i starts 80 i below the view's top, and the list is 2,384 tall.
class UiListTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject& view =
            ui::make_vertical_scroll_rect(*canvas, "Ranking", at(kCenter, {}, {400, 300}), 0);
        scroll = view.get_component<ScrollRect>();
        content = scroll->content.get();
        LayoutGroup& rows = content->game_object().add_component<LayoutGroup>();
        rows.kind = LayoutGroup::Kind::Column;
        rows.fit = true;
        rows.stretch_cross = true;
        for (int i = 0; i < 30; ++i) {
            GameObject& row = ui::make_button(content->game_object(), "Row" + std::to_string(i),
                                              "", at(kCenter, {}, {0, 64}));
            row.get_component<Image>()->color = {1, 0, 0, 1};
            row.get_component<Button>()->on_click.add_listener([this, i] { clicked.push_back(i); });
        }
        step();
    }
    void drag(Vec2 from, Vec2 to) {
        down(from);
        step();
        move({from.x, (from.y + to.y) * 0.5f});
        step();
        move(to);
        step();
        up(to);
        step();
    }
    float scrolled() const { return content->anchored_position.y; }

    ScrollRect* scroll = nullptr;
    UiRect* content = nullptr;
    std::vector<int> clicked;
};

TEST_F(UiListTest, UiListDragsUpAndDownWithinItsRows) {
    drag({640, 300}, {640, 100});  // starts on row 1: a drag, not a click
    EXPECT_TRUE(clicked.empty());
    EXPECT_NEAR(content->size().y, 2384, 1e-3f);  // the rows were placed for the first press
    EXPECT_NEAR(scrolled(), 200, 1e-3f);
    EXPECT_NEAR(scroll->vertical_normalized_position(), 200.0f / 2084, 1e-5f);
    EXPECT_NEAR(content->anchored_position.x, 0, 1e-3f);  // a list does not slide sideways

    // Row 0 lies above the view now and cannot be hit where it is; row 3 moved into sight.
    tap({640, 40});
    tap({640, 280});
    EXPECT_EQ(clicked, (std::vector<int>{3}));

    // Pulled down past its start, then far up past its end.
    drag({640, 300}, {640, 700});
    EXPECT_NEAR(scrolled(), 0, 1e-3f);
    drag({640, 500}, {640, -4000});
    EXPECT_NEAR(scrolled(), 2084, 1e-3f);
    EXPECT_NEAR(scroll->vertical_normalized_position(), 1, 1e-5f);
    tap({640, 500});  // the last row ends at the view's bottom edge
    EXPECT_EQ(clicked.back(), 29);
    scroll->set_vertical_normalized_position(0.5f);
    EXPECT_NEAR(scrolled(), 1042, 1e-3f);
    scroll->set_vertical_normalized_position(0);
    EXPECT_NEAR(scrolled(), 0, 1e-3f);

    // A shorter list than its view does not move.
    for (int i = 3; i < 30; ++i) content->transform().child(i)->game_object().set_active(false);
    drag({640, 400}, {640, 100});
    EXPECT_NEAR(scrolled(), 0, 1e-3f);
    EXPECT_EQ(scroll->vertical_normalized_position(), 0);
}

TEST_F(UiListTest, UiListRowsPartlyOutsideAreCutAtTheViewsEdge) {
    // Row 3 spans y 450..514; the view ends at 510.
    tap({640, 505});
    tap({640, 512});
    EXPECT_EQ(clicked, (std::vector<int>{3}));

    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto device = gfx::RenderDevice::create_software(1280, 720);
    ASSERT_TRUE(device);
    device->begin_frame(Color{0, 0, 1, 1});
    DrawContext ctx;
    ctx.device = device.get();
    ctx.screen = {1280, 720};
    canvas->get_component<Canvas>()->draw(ctx);
    // Whatever the canvas draws next is not cut any more.
    device->draw_quad(gfx::Quad::from_rect(0, 600, 40, 40), Color{0, 1, 0, 1});
    device->end_frame();
    SDL_Surface* s = device->surface();
    auto red = [&](int x, int y) { return pixel(s, x, y).r == 255 && pixel(s, x, y).b == 0; };
    EXPECT_TRUE(red(640, 505));
    EXPECT_FALSE(red(640, 512));
    EXPECT_FALSE(red(640, 620));  // rows further down are not drawn over the screen
    EXPECT_TRUE(red(445, 220));
    EXPECT_EQ(pixel(s, 20, 620).g, 255);
}

// ---------------------------------------------------------------- drawing

TEST_F(UiTest, UiDrawPanelsInHierarchyOrderWithFill) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto device = gfx::RenderDevice::create_software(320, 180);
    ASSERT_TRUE(device);
    world.set_screen_size({320, 180});  // a quarter of the reference size
    ui::make_panel(*canvas, "Back", fill(), {0, 0, 1, 1});
    GameObject& bar =
        ui::make_panel(*canvas, "Bar", at(ui::kTopLeft, {}, {640, 360}), {1, 0, 0, 1});
    Image& bar_img = *bar.get_component<Image>();
    bar_img.fill_method = FillMethod::Horizontal;
    bar_img.fill_amount = 0.5f;
    ui::make_panel(bar, "Dot", at(ui::kBottomLeft, {}, {80, 80}), {1, 1, 1, 1});
    GameObject& hidden = ui::make_panel(*canvas, "Hidden", fill(), {0, 1, 0, 1});
    hidden.set_active(false);
    step();

    device->begin_frame(Color::black());
    DrawContext ctx;
    ctx.device = device.get();
    ctx.screen = {320, 180};
    canvas->get_component<Canvas>()->draw(ctx);
    device->end_frame();
    SDL_Surface* s = device->surface();
    auto is = [&](int x, int y, Rgb want) {
        Rgb p = pixel(s, x, y);
        return p.r == want.r && p.g == want.g && p.b == want.b;
    };
    EXPECT_TRUE(is(40, 30, {255, 0, 0}));       // the bar's filled half
    EXPECT_TRUE(is(120, 30, {0, 0, 255}));      // its unfilled half shows the back
    EXPECT_TRUE(is(10, 85, {255, 255, 255}));   // the child at the bar's bottom-left, on top
    EXPECT_TRUE(is(240, 135, {0, 0, 255}));     // the inactive panel is not drawn
}

}  // namespace
}  // namespace eng
