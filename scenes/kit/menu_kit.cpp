/*
 * Assembles the parts that menu screens share, as objects created in a World. build_screen comes
 * first: it sets up camera, backdrop, wiring and canvas and returns a Screen, whose pointers
 * top_bar and on_menu_click then work from. The button helpers each make a control, embolden its
 * label if it has one, and finish through animated, so the press animation comes with it.
 */
#include "scenes/kit/menu_kit.h"

#include "battle/wallet/gmaster.h"
#include "campaign/menu/button_animation.h"
#include "campaign/navigation/mainmenuplay.h"
#include "campaign/sound/bgmusic.h"
#include "campaign/sound/music.h"
#include "engine/core/audio_source.h"
#include "engine/core/world.h"
#include "game/ids.h"
#include "scenes/kit/scene_kit.h"

namespace scenes::menu {

using namespace eng;

namespace {

// The higher order draws in front, so the hills cover the foot of the sky; both stay negative to
// leave 0 and up free.
constexpr int kSkyOrder = -100, kHillsOrder = -90;

// One string serves as both name and tag. The source does not play on awake, so it stays silent
// until something plays it.
void click_sound(World& w, std::string_view tag, const char* clip) {
    GameObject& o = w.create(std::string(tag));
    o.set_tag(tag);
    kit::sound(o, clip);
}

}  // namespace

// Hands back the same button, so creation and animation chain in one expression.
GameObject& animated(GameObject& button) {
    button.add_component<ButtonAnimation>();
    return button;
}

// The click sounds are created before mainmenuplay, so both tags already exist when it is added.
mainmenuplay& add_menu_wiring(World& w, const ScreenOptions& options) {
    click_sound(w, ids::tag::kButtonSound1, "click");
    click_sound(w, ids::tag::kButtonSound2, "click2");
    auto& menu = w.create("mainmenuplay").add_component<mainmenuplay>();
    if (options.game_sound) w.create("GameSound").add_component<GameSound>();
    if (options.menu_music) {
        GameObject& music = w.create("Bgmusic");
        music.set_tag("Music");
        auto& src = music.add_component<AudioSource>("menu_music");
        src.loop = true;
        src.play_on_awake = true;
        // Added last, once the object has its tag and a source set to loop.
        music.add_component<Bgmusic>();
    }
    return menu;
}

Screen build_screen(World& w, const ScreenOptions& options) {
    kit::main_camera(w, kBackdrop);
    // The battle's sky and hills under the night blue, so the menus look like the same game.
    GameObject& sky = w.create("Backdrop");
    // 42 units high against the view's 40, and 84 wide, which covers screens up to 84 / 40 = 2.1
    // times as wide as high.
    kit::sprite(sky, "battle/sky_dusk", {84, 42}, kSkyOrder).color = {0.28f, 0.24f, 0.5f, 1};
    GameObject& hills = w.create("Hills");
    // Centred at -14 and 14 high, the hills run from -21 to -7, so their lower edge stays just
    // below the view's bottom at -20.
    hills.transform().set_position(Vec3{0, -14, 0});
    kit::sprite(hills, "battle/hills", {84, 14}, kHillsOrder).color = {0.16f, 0.13f, 0.3f, 1};

    Screen s;
    s.menu = &add_menu_wiring(w, options);
    s.canvas = &ui::make_canvas(w, "Canvas");
    return s;
}

void on_menu_click(GameObject& button, Screen& s, std::function<void(mainmenuplay&)> fn) {
    // The listener keeps its own Ref and a copy of fn, never the Screen, so the Screen may be a
    // builder's local. Once the mainmenuplay is gone, a click does nothing.
    Ref<mainmenuplay> menu(s.menu);
    button.get_component<Button>()->on_click.add_listener([menu, fn] {
        if (mainmenuplay* m = menu.get()) fn(*m);
    });
}

void top_bar(Screen& s, const ui::Loc& title, std::function<void(mainmenuplay&)> back,
             bool wallet) {
    GameObject& canvas = *s.canvas;
    if (back) {
        GameObject& b =
            icon_button(canvas, "BackButton", "ui/icon_back", ui::at(ui::kTopLeft, {kEdge, -kEdge}, kIcon));
        on_menu_click(b, s, std::move(back));
    }
    // On the 1280 px reference the title spans 320 to 960, clear of the back button's end at 104
    // and the wallet's start at 1024.
    GameObject& t = ui::make_text(canvas, "Title", ui::at(ui::kTop, {0, -kEdge}, {640, 72}), title,
                                  kTitleSize);
    t.get_component<Text>()->bold = true;
    if (!wallet) return;
    // Cash over diamonds against the right edge, each amount just after its icon.
    GameObject& purse =
        ui::make_group(canvas, "Wallet", ui::at(ui::kTopRight, {-kEdge, -kEdge}, kWallet));
    // What is left beside the 40 px icon column: 224 - 40 = 184 wide. Rows of 36 at 0 and -44 end
    // at -80, the wallet's full height.
    const Vec2 amount{kWallet.x - 40, 36};
    ui::make_image(purse, "CashIcon", ui::at(ui::kTopLeft, {0, -2}, {32, 32}), "ui/icon_cash");
    GameObject& cash = ui::make_text(purse, "CashText", ui::at(ui::kTopLeft, {40, 0}, amount),
                                     std::string_view("0"), kBodySize, kGold, HAlign::Left);
    cash.get_component<Text>()->bold = true;
    ui::make_image(purse, "DiamondIcon", ui::at(ui::kTopLeft, {0, -46}, {32, 32}),
                   "ui/icon_diamond");
    GameObject& diamonds =
        ui::make_text(purse, "DiamondText", ui::at(ui::kTopLeft, {40, -44}, amount),
                      std::string_view("0"), kBodySize, kDiamondCyan, HAlign::Left);
    diamonds.get_component<Text>()->bold = true;
    // There is no World parameter here, so the screen's world must be the current one when a
    // wallet is asked for.
    auto& g = World::current().create("Gmaster").add_component<Gmaster>();
    g.Gcashtext = cash.get_component<Text>();
    g.diamondText = diamonds.get_component<Text>();
}

GameObject& primary_button(GameObject& parent, std::string name, const ui::Loc& label,
                           const ui::Place& p, float font_size) {
    GameObject& b = ui::make_button(parent, std::move(name), label, p, "ui/button", font_size);
    ui::label_of(b)->bold = true;
    return animated(b);
}

GameObject& secondary_button(GameObject& parent, std::string name, const ui::Loc& label,
                             const ui::Place& p, float font_size) {
    GameObject& b = ui::make_button(parent, std::move(name), label, p, "ui/button_accent", font_size);
    ui::label_of(b)->bold = true;
    return animated(b);
}

GameObject& danger_button(GameObject& parent, std::string name, const ui::Loc& label,
                          const ui::Place& p, float font_size) {
    GameObject& b = ui::make_button(parent, std::move(name), label, p, "ui/button_red", font_size);
    ui::label_of(b)->bold = true;
    return animated(b);
}

// The label is empty and the art is the whole face, so there is nothing to embolden.
GameObject& icon_button(GameObject& parent, std::string name, const char* art, const ui::Place& p) {
    return animated(ui::make_button(parent, std::move(name), std::string_view(), p, art));
}

Text& label(GameObject& parent, std::string name, const ui::Place& p, const ui::Loc& text,
            float font_size, bool bold, Color color, HAlign align) {
    Text& t = *ui::make_text(parent, std::move(name), p, text, font_size, color, align)
                   .get_component<Text>();
    t.bold = bold;
    return t;
}

GameObject& card(GameObject& parent, std::string name, const ui::Place& p, const ui::Loc& heading,
                 std::string art) {
    GameObject& c = ui::make_image(parent, std::move(name), p, std::move(art));
    // A default Loc has an empty entry, which is how the carousel's cards go without a heading.
    if (!heading.entry.empty()) {
        // 24 px stay free at each side and above. The heading ends 24 + 44 = 68 px down, and the
        // briefing text counts on that for its own top inset.
        GameObject& h = ui::make_text(c, "Heading", ui::at(ui::kTop, {0, -24}, {p.size.x - 48, 44}),
                                      heading, kHeadingSize);
        h.get_component<Text>()->bold = true;
    }
    return c;
}

}  // namespace scenes::menu
