// 13 "Store": the shop. Under the top bar and the wallet, the diamond exchange and the ad offer;
// below them the two extras for battle, the close-in turret (diamonds, then rounds for cash) and
// the laser truck (cash). The wallet is the store's own: StoreManager draws the cash and its
// diamond counter, which the turret also pays from, so no Gmaster draws beside it.
#include <string>

#include "battle/wallet/gmaster.h"
#include "campaign/navigation/mainmenuplay.h"
#include "campaign/store/centurion_manager.h"
#include "campaign/store/laser_truck.h"
#include "campaign/store/store_manager.h"
#include "engine/base/format.h"
#include "engine/core/world.h"
#include "game/texts.h"
#include "scenes/kit/menu_kit.h"
#include "scenes/kit/scene_kit.h"
#include "scenes/menus/menu_scenes.h"

namespace scenes::menus {

using namespace eng;
using namespace scenes::menu;
namespace tst = texts::store;

namespace {

// What the ad manager pays into the store's counter for a watched ad.
constexpr int kAdDiamonds = 115;

// Three edges are taken off because the row has a margin at the left, a gap between the cards and
// a margin at the right. With a 32 px edge that gives (1280 - 96) / 2 = 592 for a card, and the
// second one starts at 2 * 32 + 592 = 656.
constexpr float kCardWidth = (1280 - 3 * kEdge) / 2;  // two cards a row, 32 px apart
constexpr float kOffersTop = 128, kOffersHeight = 232;
// The lower row follows from the upper one: 128 + 232 + 24 = 384. A taller offer row pushes the
// shops down and, through the next constant, makes them shorter by the same amount.
constexpr float kShopsTop = kOffersTop + kOffersHeight + 24;
// What is left of the 720 px height above the bottom margin: 720 - 32 - 384 = 304. The contents of
// a shop card have to fit in this.
constexpr float kShopsHeight = 720 - kEdge - kShopsTop;
constexpr float kPad = 24;
// Comes to 76. The offer lines, the pictures and the info texts hang from it, so they keep one top
// line across the cards.
constexpr float kHeadingBottom = 24 + 44 + 8;  // under the card's heading
constexpr Vec2 kPicture{176, 112};
constexpr Vec2 kPriceIcon{40, 40};

// A bold label its component draws (numbers: not from the tables).
Text& number(GameObject& parent, std::string name, const ui::Place& p, float size, Color color,
             HAlign align = HAlign::Center) {
    // The text starts empty and has no table entry; the caller must hand the returned label to a
    // component, or it stays blank.
    Text& t = *ui::make_text(parent, std::move(name), p, std::string_view(), size, color, align)
                   .get_component<Text>();
    t.bold = true;
    return t;
}

// Only `left` and the heading differ between the two offers. The card comes back without contents,
// and offers() adds the line and the button.
GameObject& offer_card(GameObject& canvas, std::string name, float left, std::string_view heading) {
    return card(canvas, std::move(name),
                ui::at(ui::kTopLeft, {left, -kOffersTop}, {kCardWidth, kOffersHeight}),
                ui::Loc{texts::kStore, heading});
}

GameObject& shop_card(GameObject& canvas, std::string name, float left, std::string_view heading,
                      std::string_view info) {
    GameObject& c = card(canvas, std::move(name),
                         ui::at(ui::kTopLeft, {left, -kShopsTop}, {kCardWidth, kShopsHeight}),
                         ui::Loc{texts::kStore, heading});
    // The text column starts right of the picture: 24 + 176 + 24 = 224, which leaves 592 - 224 -
    // 24 = 344 px for the info. turret_shop() works out the same sum for its rounds row, so change
    // both together.
    const float text_left = kPad + kPicture.x + kPad;
    GameObject& text = ui::make_text(
        c, "Info", ui::at(ui::kTopLeft, {text_left, -kHeadingBottom}, {kCardWidth - text_left - kPad, 88}),
        ui::Loc{texts::kStore, info}, kSmallSize, kSecondaryText, HAlign::Left, VAlign::Top);
    (void)text;
    return c;
}

// A green buy button with the price icon at its left and the price the panel draws.
struct PriceButton {
    // Plain pointers to objects the scene holds, null until price_button() fills them. The struct
    // only carries them to the shop's component and is gone once the shop is built.
    GameObject* button = nullptr;
    // Kept as the object and not its Image, because the two shops need different things: the
    // turret takes the Image, the laser truck the object itself.
    GameObject* icon = nullptr;
    Text* price = nullptr;
};
PriceButton price_button(GameObject& shop, std::string name, const char* icon_art) {
    PriceButton p;
    // The button's own label is left empty, since the price is a separate text that has to keep
    // clear of the icon.
    p.button = &animated(ui::make_button(shop, std::move(name), std::string_view(),
                                         ui::at(ui::kBottom, {0, kPad}, kPrimary), "ui/button"));
    p.icon = &kit::icon(*p.button, "PriceIcon", ui::at(ui::kLeft, {24, 0}, kPriceIcon), icon_art)
                  .game_object();
    // The left inset is 24 + 40 + 8 = 72: the icon's offset, its width and a gap. The price is
    // centred in what remains, not on the whole button.
    p.price = &number(*p.button, "BuyText", ui::fill(24 + kPriceIcon.x + 8, 0, 24, 0), kButtonSize,
                      Color::white());
    return p;
}

void store_wallet(GameObject& canvas, StoreManager& store) {
    // Cash over diamonds against the right edge, as the other screens' wallet.
    GameObject& purse =
        ui::make_group(canvas, "Wallet", ui::at(ui::kTopRight, {-kEdge, -kEdge}, kWallet));
    // The amounts start 40 px in, past a 32 px icon and an 8 px gap. Icons sit 2 px lower than
    // their texts, which centres 32 px in a 36 px line.
    const Vec2 amount{kWallet.x - 40, 36};
    ui::make_image(purse, "CashIcon", ui::at(ui::kTopLeft, {0, -2}, {32, 32}), "ui/icon_cash");
    store.Gcashtext = &number(purse, "CashText", ui::at(ui::kTopLeft, {40, 0}, amount), kBodySize,
                              kGold, HAlign::Left);
    ui::make_image(purse, "DiamondIcon", ui::at(ui::kTopLeft, {0, -46}, {32, 32}),
                   "ui/icon_diamond");
    store.diamondText = &number(purse, "DiamondText", ui::at(ui::kTopLeft, {40, -44}, amount),
                                kBodySize, kDiamondCyan, HAlign::Left);
}

void offers(GameObject& canvas, StoreManager& store) {
    GameObject& exchange = offer_card(canvas, "Exchange", kEdge, tst::kExchangeHeading);
    // The rate is filled in from StoreManager's own constants, so the line follows when they
    // change.
    label(exchange, "ExchangeRate",
          ui::at(ui::kTop, {0, -kHeadingBottom}, {kCardWidth - 2 * kPad, 32}),
          ui::Loc{texts::kStore, tst::kExchangeRate,
                  {{std::string(texts::arg::kDiamonds), plain_int(StoreManager::kExchangeDiamonds)},
                   {std::string(texts::arg::kCash), format_n0(StoreManager::kExchangeCash)}}},
          kBodySize, true, kGold);
    GameObject& convert = primary_button(exchange, "ExchangeButton",
                                         ui::Loc{texts::kStore, tst::kExchange},
                                         ui::at(ui::kBottom, {0, kPad}, kPrimary));
    kit::on_click(convert, store, [](StoreManager& m) { m.ConvertDiamondToCash(); });

    GameObject& ad = offer_card(canvas, "AdOffer", 2 * kEdge + kCardWidth, tst::kAdHeading);
    // This amount is only text: changing kAdDiamonds alters the label and not what a watched ad
    // pays, so the two must be kept equal by hand.
    label(ad, "AdReward", ui::at(ui::kTop, {0, -kHeadingBottom}, {kCardWidth - 2 * kPad, 32}),
          ui::Loc{texts::kStore, tst::kAdReward,
                  {{std::string(texts::arg::kDiamonds), plain_int(kAdDiamonds)}}},
          kBodySize, true, kDiamondCyan);
    GameObject& watch = secondary_button(ad, "WatchAdButton",
                                         ui::Loc{texts::kStore, tst::kWatchAd},
                                         ui::at(ui::kBottom, {0, kPad}, kPrimary));
    // The component gets the button's own label, so it can replace the table's wording while the
    // screen is up.
    store.AD_text_component = ui::label_of(watch);
    kit::on_click(watch, store, [](StoreManager& m) { m.WatchVideo(); });
}

void turret_shop(World& w, GameObject& canvas) {
    GameObject& shop =
        shop_card(canvas, "TurretShop", kEdge, tst::kTurretHeading, tst::kTurretInfo);
    kit::icon(shop, "TurretPicture", ui::at(ui::kTopLeft, {kPad, -kHeadingBottom}, kPicture),
              "battle/centurion_base");
    const float text_left = kPad + kPicture.x + kPad;
    label(shop, "RoundsLabel", ui::at(ui::kTopLeft, {text_left, -kHeadingBottom - 84}, {160, 32}),
          ui::Loc{texts::kStore, tst::kRounds}, kBodySize, true, Color::white(), HAlign::Left);
    // Starts 168 px into the text column, 8 px past the 160 px label, and ends at 224 + 168 + 160
    // = 552, inside the card's padding.
    Text& rounds = number(shop, "AmmoText",
                          ui::at(ui::kTopLeft, {text_left + 168, -kHeadingBottom - 84}, {160, 32}),
                          kBodySize, kGold, HAlign::Left);
    const PriceButton buy = price_button(shop, "TurretBuyButton", "ui/icon_diamond");
    auto& turret = w.create("CenturionManager").add_component<CenturionManager>();
    turret.centurion = buy.button->get_component<Button>();
    // The button is built with the diamond icon. Having both this Image and the cash sprite's
    // name, the component can switch the currency shown without a second button.
    turret.cost_icon = buy.icon->get_component<Image>();
    turret.cashIcon = "ui/icon_cash";
    turret.buyText = buy.price;
    turret.ammoCount_text = &rounds;
    // The callback captures nothing and is given the component, so a later click doesn't depend on
    // `buy`, which ends with this function.
    kit::on_click(*buy.button, turret, [](CenturionManager& c) { c.buy(); });
}

void laser_truck_shop(World& w, GameObject& canvas) {
    GameObject& shop = shop_card(canvas, "LaserTruckShop", 2 * kEdge + kCardWidth,
                                 tst::kLaserHeading, tst::kLaserInfo);
    kit::icon(shop, "LaserTruckPicture", ui::at(ui::kTopLeft, {kPad, -kHeadingBottom}, kPicture),
              "battle/laser_truck");
    const PriceButton buy = price_button(shop, "LaserTruckBuyButton", "ui/icon_cash");
    auto& truck = w.create("LaserTruck").add_component<LaserTruck>();
    truck.laserTruck = buy.button->get_component<Button>();
    // The whole icon object goes to the truck, and no second sprite: its price is in cash from the
    // start.
    truck.cash_icon = buy.icon;
    truck.buyText = buy.price;
    kit::on_click(*buy.button, truck, [](LaserTruck& t) { t.buy(); });
}

}  // namespace

void build_store_screen(World& w) {
    Screen s = build_screen(w);
    top_bar(
        s, ui::Loc{texts::kCommon, texts::common::kStore},
        [](mainmenuplay& m) { m.LevelSelect(); }, false);
    // Before the shops: the counter they pay from is loaded in its start.
    auto& store = w.create("StoreManager").add_component<StoreManager>();
    // The wallet's texts are assigned after the component has been added, so code that runs during
    // add_component can't count on them.
    store_wallet(*s.canvas, store);
    offers(*s.canvas, store);
    turret_shop(w, *s.canvas);
    laser_truck_shop(w, *s.canvas);
}

}  // namespace scenes::menus
