// 6 "Arsenal": the weapons screen. Under the top bar (back to the nation select, the title, the
// wallet Upgrades draws itself, so no Gmaster here) a carousel of the 27 weapons that snaps to
// the card nearest its centre, and below it the selected weapon's panel: name, description,
// three statistic bars, the buy-or-upgrade button with its price and the equip button.
#include <algorithm>
#include <array>
#include <string>

#include "campaign/navigation/mainmenuplay.h"
#include "campaign/weapon_catalogue.h"
#include "campaign/weapons_screen/scroll_rect_snap.h"
#include "campaign/weapons_screen/upgrades.h"
#include "engine/base/localization.h"
#include "engine/core/world.h"
#include "game/profile_keys.h"
#include "services/ads/ad_popup_manager.h"
#include "game/ids.h"
#include "game/texts.h"
#include "scenes/kit/menu_kit.h"
#include "scenes/kit/scene_kit.h"
#include "scenes/menus/menu_scenes.h"

namespace scenes::menus {

using namespace eng;
using namespace scenes::menu;

namespace {

// The carousel: one card per weapon, a card's step apart; the view spans the screen within the
// margins.
constexpr float kViewWidth = 1280 - 2 * kEdge;
constexpr Vec2 kCard{240, 184};
constexpr float kCardStep = 256;
constexpr float kCardNameSize = 20;  // the longest name, "Flakpanzer Gepard", fits its card
constexpr Vec2 kArtBox{200, 112};  // the weapon's picture keeps its own proportions inside

// Each weapon's battle sprite (the hull, for the vehicles drawn in parts) and its drawn size.
struct CardArt {
    const char* sprite;
    float w, h;
};
// In catalogue order.
constexpr std::array<CardArt, ids::kWeaponCount> kArt = {{
    {"weapons/flak88_body", 320, 120},      {"weapons/m19_body", 270, 100},
    {"weapons/shilka_body", 310, 110},      {"weapons/nike_hercules_body", 306, 336},
    {"weapons/avenger_body", 300, 120},     {"weapons/akash_body", 426, 206},
    {"weapons/strela10_body", 386, 146},    {"weapons/tunguska_hull", 350, 100},
    {"weapons/tor_m2e_body", 426, 306},     {"weapons/pantsir_s2_truck", 400, 120},
    {"weapons/iron_dome_body", 439, 302},   {"weapons/nasams_body", 436, 246},
    {"weapons/hq9_body", 526, 326},         {"weapons/s400_body", 476, 336},
    {"weapons/patriot_body", 446, 290},     {"weapons/indian_shilka_body", 310, 115},
    {"weapons/starstreak_body", 306, 233},  {"weapons/gepard_body", 360, 145},
    {"weapons/irist_body", 406, 266},       {"weapons/david_sling_body", 508, 331},
    {"weapons/thaad_body", 466, 336},       {"weapons/s500_body", 526, 366},
    {"weapons/m163_vulcan_body", 290, 120}, {"weapons/bavar373_body", 511, 320},
    {"weapons/arrow3_body", 424, 304},      {"weapons/skyranger35_body", 380, 150},
    {"weapons/osa_body", 406, 260},
}};

// A weapon's card: its picture over its name. Not a button: the carousel selects by dragging.
UiRect& weapon_card(GameObject& parent, const WeaponEntry& w) {
    GameObject& c = card(parent, "Card_" + std::string(w.id),
                         ui::at(ui::kCenter, {float(w.index) * kCardStep, 0}, kCard));
    const CardArt& art = kArt[std::size_t(w.index)];
    const float scale = std::min(kArtBox.x / art.w, kArtBox.y / art.h);
    GameObject& pic = ui::make_image(c, "Picture", ui::at(ui::kTop, {0, -20}, {art.w * scale, art.h * scale}),
                                     art.sprite);
    pic.get_component<Image>()->raycast_target = false;
    GameObject& name = ui::make_text(c, "Name", ui::at(ui::kBottom, {0, 12}, {kCard.x - 8, 32}),
                                     w.display_name, kCardNameSize);
    name.get_component<Text>()->bold = true;
    return *c.get_component<UiRect>();
}

// A plain text Upgrades writes.
Ref<Text> panel_text(GameObject& parent, std::string name, const ui::Place& p, float size,
                     Color color = Color::white(), HAlign align = HAlign::Left, bool bold = false) {
    GameObject& t = ui::make_text(parent, std::move(name), p, std::string_view(), size, color, align);
    Text& text = *t.get_component<Text>();
    text.bold = bold;
    return Ref<Text>(&text);
}

// Every third opening: the offer of a drawn diamond amount for an ad, over the whole screen.
void ad_popup(World& w) {
    GameObject& canvas = ui::make_canvas(w, "AdPopupCanvas", 20);
    GameObject& popup = ui::make_panel(canvas, "AdPopup", ui::fill(), {0, 0, 0, 0.6f});
    GameObject& card = scenes::menu::card(popup, "AdPopupCard", ui::at(ui::kCenter, {0, 0}, {880, 360}),
                                  {}, "ui/card_wide");
    kit::icon(card, "AdPopupIcon", ui::at(ui::kTop, {0, -32}, {72, 72}), "ui/icon_diamond");
    Text& text = *ui::make_text(card, "AdPopupText", ui::at(ui::kCenter, {0, 8}, {840, 96}),
                                std::string_view(), kBodySize)
                      .get_component<Text>();
    GameObject& watch = primary_button(card, "AdPopupWatchButton",
                                       ui::Loc{texts::kAds, texts::ads::kPopupWatch},
                                       ui::at(ui::kBottom, {-140, 40}, kSecondary));
    GameObject& later = secondary_button(card, "AdPopupLaterButton",
                                         ui::Loc{texts::kAds, texts::ads::kPopupLater},
                                         ui::at(ui::kBottom, {140, 40}, kSecondary));
    kit::with_click(later);
    popup.set_active(false);

    auto& manager = w.create("AdPopUpManager").add_component<AdPopUpManager>();
    manager.adPopupPanel = &popup;
    manager.adRewardAmountText = &text;
    manager.sceneKey = std::string(keys::ArsenalAdPopupOpens.text);
    kit::on_click(watch, manager, [](AdPopUpManager& m) {
        m.ShowAd();
        m.HideAdPopup();
    });
    kit::on_click(later, manager, [](AdPopUpManager& m) { m.HideAdPopup(); });
}

}  // namespace

void build_arsenal_screen(World& w) {
    Screen s = build_screen(w);
    GameObject& canvas = *s.canvas;
    top_bar(
        s, ui::Loc{texts::kCommon, texts::common::kArsenal},
        [](mainmenuplay& m) { m.LevelSelect(); }, false);

    GameObject& screen = w.create("WeaponsScreen");
    auto& upgrades = screen.add_component<Upgrades>();

    // The wallet at the right of the top bar, where the kit puts it, drawn by Upgrades.
    GameObject& purse =
        ui::make_group(canvas, "Wallet", ui::at(ui::kTopRight, {-kEdge, -kEdge}, kWallet));
    const Vec2 amount{kWallet.x - 40, 36};
    ui::make_image(purse, "CashIcon", ui::at(ui::kTopLeft, {0, -2}, {32, 32}), "ui/icon_cash");
    upgrades.Gcashtext = panel_text(purse, "CashText", ui::at(ui::kTopLeft, {40, 0}, amount),
                                    kBodySize, kGold, HAlign::Left, true);
    ui::make_image(purse, "DiamondIcon", ui::at(ui::kTopLeft, {0, -46}, {32, 32}),
                   "ui/icon_diamond");
    upgrades.diamondText = panel_text(purse, "DiamondText", ui::at(ui::kTopLeft, {40, -44}, amount),
                                      kBodySize, kDiamondCyan, HAlign::Left, true);

    // The carousel. Its content is one view wider than the cards' span, so the first and the
    // last card can both reach the centre; the cards hang from a point half a view in, so a
    // content x of minus a card's x puts that card in the centre.
    GameObject& view = ui::make_scroll_rect(
        canvas, "Carousel", ui::at(ui::kTop, {0, -128}, {kViewWidth, kCard.y + 16}),
        kViewWidth + float(ids::kWeaponCount - 1) * kCardStep);
    GameObject& content = view.transform().find("Content")->game_object();
    GameObject& cards =
        ui::make_group(content, "Cards", ui::at(ui::kLeft, {kViewWidth / 2, 0}, {0, 0}));
    GameObject& centre = ui::make_group(view, "Center", ui::at(ui::kCenter, {}, {0, 0}));

    auto& snap = screen.add_component<ScrollRectSnap>();
    snap.panel = Ref<UiRect>(content.get_component<UiRect>());
    snap.center = Ref<UiRect>(centre.get_component<UiRect>());
    snap.upgrades = Ref<Upgrades>(&upgrades);
    for (const WeaponEntry& e : weapon_catalogue::entries())
        snap.bttn.emplace_back(&weapon_card(cards, e));
    auto* scroll = view.get_component<ScrollRect>();
    Ref<ScrollRectSnap> snap_ref(&snap);
    scroll->on_begin_drag.add_listener([snap_ref](Vec2) {
        if (ScrollRectSnap* c = snap_ref.get()) c->StartDrag();
    });
    scroll->on_end_drag.add_listener([snap_ref](Vec2) {
        if (ScrollRectSnap* c = snap_ref.get()) c->EndDrag();
    });

    // The panel: name and description over the screen's width, then the three bars at the left.
    constexpr float kPanelTop = -336, kLeftWidth = 720;
    GameObject& info = ui::make_group(
        canvas, "WeaponPanel", ui::at(ui::kTopLeft, {kEdge, kPanelTop}, {kLeftWidth, 352}));
    upgrades.weapon_Name_Text = panel_text(info, "WeaponName", ui::at(ui::kTopLeft, {}, {kLeftWidth, 44}),
                                           kHeadingSize, Color::white(), HAlign::Left, true);
    upgrades.weapon_info_Text =
        panel_text(info, "WeaponInfo", ui::at(ui::kTopLeft, {0, -48}, {kViewWidth, 40}), kBodySize,
                   kSecondaryText);
    const Localization& loc = Localization::instance();
    for (std::string_view entry : texts::weapons::kInfo)
        upgrades.weapon_info.push_back(loc.get(texts::kWeapons, entry));

    std::array<Ref<Text>*, 3> labels = {&upgrades.info1_Text, &upgrades.info2_Text,
                                        &upgrades.info3_Text};
    std::array<Ref<Image>*, 3> bars = {&upgrades.info1_Bar, &upgrades.info2_Bar,
                                       &upgrades.info3_Bar};
    std::array<Ref<Text>*, 3> values = {&upgrades.info1_Bar_Text, &upgrades.info2_Bar_Text,
                                        &upgrades.info3_Bar_Text};
    constexpr float kLabelWidth = 208, kBarWidth = 320, kBarHeight = 24;
    for (int i = 0; i < 3; ++i) {
        const float y = -136 - 56 * float(i);
        const std::string n = std::to_string(i + 1);
        *labels[std::size_t(i)] = panel_text(info, "StatLabel" + n,
                                             ui::at(ui::kTopLeft, {0, y}, {kLabelWidth, 40}),
                                             kBodySize, Color::white(), HAlign::Left, true);
        ui::make_image(info, "StatTrack" + n,
                       ui::at(ui::kTopLeft, {kLabelWidth + 8, y - 8}, {kBarWidth, kBarHeight}),
                       {}, {1, 1, 1, 0.12f});
        GameObject& bar = ui::make_image(
            info, "StatBar" + n,
            ui::at(ui::kTopLeft, {kLabelWidth + 8, y - 8}, {kBarWidth, kBarHeight}), {}, kAccent);
        Image& fill = *bar.get_component<Image>();
        fill.fill_method = FillMethod::Horizontal;
        fill.fill_amount = 0;
        *bars[std::size_t(i)] = Ref<Image>(&fill);
        *values[std::size_t(i)] = panel_text(
            info, "StatValue" + n,
            ui::at(ui::kTopLeft, {kLabelWidth + kBarWidth + 24, y}, {kLeftWidth - kLabelWidth - kBarWidth - 24, 40}),
            kBodySize, kSecondaryText);
    }

    // The two actions at the right: the price on the buy-or-upgrade button, then equip.
    GameObject& buy = animated(ui::make_button(
        canvas, "BuyButton", std::string_view(),
        ui::at(ui::kTopRight, {-kEdge - 48, kPanelTop - 112}, {kPrimary.x, 96}), "ui/button"));
    kit::on_click(buy, upgrades, [](Upgrades& u) { u.BuyOrUpgradeWeapon(); });
    GameObject& cash_icon =
        ui::make_image(buy, "CashCostIcon", ui::at(ui::kLeft, {24, 0}, {32, 32}), "ui/icon_cash");
    GameObject& diamond_icon = ui::make_image(buy, "DiamondCostIcon",
                                              ui::at(ui::kLeft, {24, 0}, {32, 32}), "ui/icon_diamond");
    cash_icon.get_component<Image>()->raycast_target = false;
    diamond_icon.get_component<Image>()->raycast_target = false;
    upgrades.cash_weapon_cost_image = Ref<GameObject>(&cash_icon);
    upgrades.diamond_weapon_cost_image = Ref<GameObject>(&diamond_icon);
    upgrades.upgrade_Cost_Text = panel_text(buy, "CostText", ui::fill(64, 4, 16, 4), kButtonSize,
                                            Color::white(), HAlign::Center, true);

    GameObject& equip = animated(ui::make_button(
        canvas, "EquipButton", std::string_view(),
        ui::at(ui::kTopRight, {-kEdge - 48, kPanelTop - 224}, kPrimary), "ui/button_accent"));
    kit::on_click(equip, upgrades, [](Upgrades& u) { u.EquipWeapon(); });
    upgrades.equip_Weapon_Btn = Ref<Button>(equip.get_component<Button>());
    upgrades.Equip_text_component = panel_text(equip, "Label", ui::fill(8, 4, 8, 4), kButtonSize,
                                               Color::white(), HAlign::Center, true);

    upgrades.weapon = std::string(ids::kStarterWeapon);
    upgrades.WeaponCheck();

    ad_popup(w);
}

}  // namespace scenes::menus
