// The weapons screen: buying at the price, three upgrades and "Maxed Out", the equip button's
// four rules, the statistic bars' values, the carousel's snap and its tie rule, and payments that
// start from the wallet as stored.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "battle/wallet/gmaster.h"
#include "campaign/navigation/mainmenuplay.h"
#include "campaign/weapon_catalogue.h"
#include "campaign/weapons_screen/scroll_rect_snap.h"
#include "campaign/weapons_screen/upgrades.h"
#include "engine/core/audio_source.h"
#include "engine/core/ui/ui_build.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/profile.h"
#include "tests/fixtures/headless.h"
#include "tests/campaign/click_sound.h"

namespace {

namespace cat = weapon_catalogue;
using eng::GameObject;
namespace ui = eng::ui;

// Runs the weapons screen and its carousel frame by frame. In the screen tests the profile is
// filled first, open() loads the scene with a weapon selected, a press is made and one more step
// lets the panel catch up before texts and stored keys are compared. The carousel tests put
// ScrollRectSnap and Upgrades on one object and move the panel by hand. The two halves meet in
// Upgrades::weapon: the snap writes the id of the nearest button there, and the screen shows,
// sells and equips whatever id it holds.
constexpr int kScene = 906;

// There is no carousel in this scene, so the selection changes only when a test assigns
// screen->weapon.
class WeaponsScreenTest : public testing_support::HeadlessTest {
protected:
    // The screen on the profile as the test stored it, with `weapon` selected.
    void open(std::string_view weapon) {
        world().scenes().add(kScene, "Arsenal", [this](eng::World& w) {
            // The buy button needs mainmenuplay::buttonSound1, as the test that clears it shows.
            ordinary_click(w);

            GameObject& canvas = ui::make_canvas(w, "Canvas");
            auto text = [&](const char* name) {
                return eng::Ref<eng::Text>(
                    ui::make_text(canvas, name, ui::at(ui::kCenter, {}, {200, 40}), "")
                        .get_component<eng::Text>());
            };
            // Bars start empty, so a fill seen later was put there by the screen.
            auto bar = [&](const char* name) {
                eng::Image* img = ui::make_image(canvas, name, ui::at(ui::kCenter, {}, {200, 16}))
                                      .get_component<eng::Image>();
                img->fill_method = eng::FillMethod::Horizontal;
                img->fill_amount = 0;
                return eng::Ref<eng::Image>(img);
            };
            Upgrades& u = w.create("Screen").add_component<Upgrades>();
            u.Gcashtext = text("Cash");
            u.diamondText = text("Diamonds");
            u.info1_Text = text("Info1");
            u.info2_Text = text("Info2");
            u.info3_Text = text("Info3");
            u.info1_Bar = bar("Bar1");
            u.info2_Bar = bar("Bar2");
            u.info3_Bar = bar("Bar3");
            u.info1_Bar_Text = text("BarText1");
            u.info2_Bar_Text = text("BarText2");
            u.info3_Bar_Text = text("BarText3");
            u.weapon_Name_Text = text("Name");
            u.weapon_info_Text = text("Info");
            // One text per catalogue row, in table order. Each contains its weapon's id, so a text
            // taken from the wrong position is noticed.
            for (const WeaponEntry& e : cat::entries())
                u.weapon_info.push_back("About " + std::string(e.id));
            u.upgrade_Cost_Text = text("Cost");
            const ui::Place icon = ui::at(ui::kCenter, {}, {32, 32});
            u.cash_weapon_cost_image = ui::make_image(canvas, "CashIcon", icon);
            u.diamond_weapon_cost_image = ui::make_image(canvas, "DiamondIcon", icon);
            GameObject& equip =
                ui::make_button(canvas, "Equip", "-", ui::at(ui::kBottom, {0, 80}, {240, 64}));
            u.equip_Weapon_Btn = equip.get_component<eng::Button>();
            // The listener holds a Ref and checks it, so a click after the screen is gone does
            // nothing. Equip is the one button wired here; buying is tested by calling
            // BuyOrUpgradeWeapon() directly.
            u.equip_Weapon_Btn->on_click.add_listener([ref = eng::Ref<Upgrades>(&u)] {
                if (Upgrades* s = ref.get()) s->EquipWeapon();
            });
            u.Equip_text_component = ui::label_of(equip);
            screen = u;
        });
        ASSERT_TRUE(load_scene(kScene));
        ASSERT_TRUE(screen->Equip_text_component);
        // Set after the load, since the component does not exist before it, and ahead of the step,
        // so that the first frame already shows this weapon.
        screen->weapon = std::string(weapon);
        step();
    }

    // A new world and profile, for the rows of a table.
    void fresh() {
        TearDown();
        SetUp();
    }

    // Changes the stored wallet alone. The screen's cash label follows on the next step.
    static void set_cash(std::int64_t cash) { profile::write_cash(eng::Money(cash)); }
    static std::int64_t stored_cash() { return profile::read_cash().value(); }
    std::string cost_text() const { return screen->upgrade_Cost_Text->text(); }
    bool icon_shown(const eng::Ref<GameObject>& icon) const { return icon->active_self(); }

    eng::Ref<Upgrades> screen;
};

// ------------------------------------------------------------------ buying

TEST_F(WeaponsScreenTest, APurchaseAtTheExactPriceSucceedsAndOneUnitShortDoesNothing) {
    struct Case {
        std::string_view weapon;
        int price;
        bool diamonds;
        const char* buy_text;
        const char* first_cost;
    };
    const Case cases[] = {
        {"M19", 120000, false, "Buy \n120,000", "90,000"},
        {"Gepard", 5000, true, "Buy \n5,000", "2,700"},
    };
    for (const Case& c : cases) {
        // Runs each weapon twice, for M19 with 119,999 and then with 120,000, on a fresh profile
        // both times.
        for (int shortfall : {1, 0}) {
            SCOPED_TRACE(std::string(c.weapon) + (shortfall ? " one short" : " exact"));
            fresh();
            const int held = c.price - shortfall;
            // The other wallet stays empty, so a price charged in the wrong currency would show up
            // as a refused purchase.
            c.diamonds ? profile::write_diamonds(held) : set_cash(held);
            open(c.weapon);
            EXPECT_EQ(cost_text(), c.buy_text);
            EXPECT_EQ(icon_shown(screen->diamond_weapon_cost_image), c.diamonds);
            EXPECT_EQ(icon_shown(screen->cash_weapon_cost_image), !c.diamonds);

            screen->BuyOrUpgradeWeapon();
            step();
            const auto* w = cat::find(c.weapon);
            const bool bought = shortfall == 0;
            EXPECT_EQ(cat::is_bought(c.weapon), bought);
            EXPECT_EQ(c.diamonds ? profile::read_diamonds() : stored_cash(), bought ? 0 : held);
            // A purchase writes no upgrade keys.
            EXPECT_FALSE(eng::prefs().has_key(cat::level_key(*w)));
            EXPECT_FALSE(eng::prefs().has_key(cat::cost_key(*w)));
            // Once bought, the label changes from the price with "Buy" to the cost of the first
            // upgrade, which comes from the catalogue because no cost is stored yet.
            EXPECT_EQ(cost_text(), bought ? c.first_cost : c.buy_text);
            EXPECT_EQ(screen->equip_Weapon_Btn->interactable, bought);
        }
    }
}

TEST_F(WeaponsScreenTest, ABoughtFlagThatIsNeitherYesNorNoNeitherBuysNorUpgrades) {
    eng::prefs().set_string("isM19_Bought", "yes");
    // Enough for M19's price of 120,000 and for its first upgrade at 90,000, so the odd flag is
    // the one thing that can stop the press.
    set_cash(10000000);
    open("M19");
    screen->BuyOrUpgradeWeapon();
    step();
    EXPECT_EQ(stored_cash(), 10000000);
    EXPECT_EQ(eng::prefs().get_string("isM19_Bought"), "yes");
    EXPECT_EQ(cat::stored_level("M19"), 0);
}

// ------------------------------------------------------------------ upgrading

TEST_F(WeaponsScreenTest, ThreeUpgradesRaiseEveryStatisticThenMaxedOutRefusesAFourth) {
    struct Case {
        std::string_view weapon;
        bool diamonds;
    };
    for (const Case& c : {Case{"Flak88Gun", false}, Case{"Gepard", true}}) {
        SCOPED_TRACE(c.weapon);
        fresh();
        const WeaponEntry& w = *cat::find(c.weapon);
        // The starter gun has no price and no bought flag, so it can be upgraded at once. Gepard
        // must be marked as bought, or the first press would buy it instead.
        if (w.has_price) profile::set(keys::weapon_bought(w.id), true);
        int total = 0;
        // Exactly three upgrades' worth: 50,000 + 110,000 + 170,000 = 330,000 cash for the gun,
        // and 2,700 + 3,000 + 3,300 = 9,000 diamonds for Gepard. A wrong charge leaves a remainder
        // or makes a later press fail.
        for (int n = 0; n < 3; ++n) total += cat::upgrade_cost_after(w, n);
        c.diamonds ? profile::write_diamonds(total) : set_cash(total);
        auto held = [&] {
            return c.diamonds ? std::int64_t(profile::read_diamonds()) : stored_cash();
        };
        open(c.weapon);

        std::int64_t left = total;
        // n is the level reached by this press, so the cost on show before it belongs to level n -
        // 1.
        for (int n = 1; n <= 3; ++n) {
            EXPECT_EQ(cost_text(), eng::format_n0(cat::upgrade_cost_after(w, n - 1)));
            screen->BuyOrUpgradeWeapon();
            step();
            left -= cat::upgrade_cost_after(w, n - 1);
            EXPECT_EQ(held(), left) << n;
            EXPECT_EQ(cat::stored_level(c.weapon), n);
            // Each upgrade also stores the cost of the next one. After the third that is 230,000
            // for the gun, though the label reads "Maxed Out" and nothing more is sold.
            EXPECT_EQ(cat::stored_upgrade_cost(c.weapon), cat::upgrade_cost_after(w, n));
            // Compared exactly: the stored statistics must be summed step by step just as
            // stat_after() does, or the last bit may differ.
            for (int s = 0; s < cat::kStatCount; ++s)
                EXPECT_EQ(cat::stored_stat(c.weapon, s), cat::stat_after(w, s, n)) << n << "/" << s;
        }
        EXPECT_EQ(left, 0);
        EXPECT_EQ(cost_text(), "Maxed Out");
        EXPECT_FALSE(icon_shown(screen->cash_weapon_cost_image));
        EXPECT_FALSE(icon_shown(screen->diamond_weapon_cost_image));

        // A fourth press with money enough changes nothing.
        c.diamonds ? profile::write_diamonds(1000000) : set_cash(1000000000);
        const std::int64_t before = held();
        screen->BuyOrUpgradeWeapon();
        step();
        EXPECT_EQ(held(), before);
        EXPECT_EQ(cat::stored_level(c.weapon), 3);
        EXPECT_EQ(cat::stored_upgrade_cost(c.weapon), cat::upgrade_cost_after(w, 3));
        EXPECT_EQ(cat::stored_stat(c.weapon, 0), cat::stat_after(w, 0, 3));
        EXPECT_EQ(cost_text(), "Maxed Out");
    }
}

TEST_F(WeaponsScreenTest, TheStarterGunIsNeverSoldAndItsFirstUpgradeNeeds50000) {
    set_cash(49999);
    open("Flak88Gun");
    EXPECT_EQ(cost_text(), "50,000");
    EXPECT_TRUE(icon_shown(screen->cash_weapon_cost_image));
    screen->BuyOrUpgradeWeapon();
    step();
    EXPECT_EQ(stored_cash(), 49999);
    EXPECT_EQ(cat::stored_level("Flak88Gun"), 0);
    // A refused press must not leave a cost behind, so the reader still falls back on the
    // catalogue.
    EXPECT_FALSE(eng::prefs().has_key("Flak88Gun_upgrade_Cost"));

    // The screen stays open and no frame runs between this write and the press, so the payment has
    // to read the store itself.
    set_cash(50000);
    screen->BuyOrUpgradeWeapon();
    step();
    EXPECT_EQ(stored_cash(), 0);
    EXPECT_EQ(cat::stored_level("Flak88Gun"), 1);
    // The next cost is 50,000 + 60,000.
    EXPECT_EQ(cost_text(), "110,000");
}

// ------------------------------------------------------------------ equipping

TEST_F(WeaponsScreenTest, TheEquipButtonFollowsTheFirstRuleThatMatches) {
    struct Case {
        const char* name;
        std::string_view weapon;
        bool m19_bought;
        const char* equipped;  // null: none stored
        bool equiped_label;
        bool interactable;
    };
    // The order of the rules matters where two could apply. M19 stored as equipped but not bought
    // must read "EQUIP" on a dead button, so the ownership test comes ahead of the equipped test.
    // An id outside the catalogue matches none of the special rules and gets the plain "EQUIP"
    // with a live button.
    const Case cases[] = {
        {"starter gun equipped by default", "Flak88Gun", false, nullptr, true, false},
        {"a weapon not bought", "M19", false, nullptr, false, false},
        {"not bought though stored as equipped", "M19", false, "M19", false, false},
        {"the equipped weapon", "M19", true, "M19", true, false},
        {"a bought weapon not equipped", "M19", true, "Flak88Gun", false, true},
        {"the starter gun while another is equipped", "Flak88Gun", true, "M19", false, true},
        {"an id outside the catalogue", "Nope", false, nullptr, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        if (c.m19_bought) profile::set(keys::weapon_bought("M19"), true);
        // With no stored choice the catalogue answers "Flak88Gun", which is why the first row
        // already shows it as equipped.
        if (c.equipped) profile::set(keys::EquippedWeapon, c.equipped);
        open(c.weapon);
        // The entry name has one p in "Equiped" while the text shown has two. It is a lookup key,
        // so its spelling must not be corrected on one side alone.
        EXPECT_EQ(screen->localized_string_Equip.entry(),
                  c.equiped_label ? "sceneWeapons_Equiped" : "sceneWeapons_Equip");
        EXPECT_EQ(screen->Equip_text_component->text(), c.equiped_label ? "EQUIPPED" : "EQUIP");
        EXPECT_EQ(screen->equip_Weapon_Btn->interactable, c.interactable);
    }
}

TEST_F(WeaponsScreenTest, EquippingStoresTheSelectedWeaponAndAnUnknownIdNothing) {
    profile::set(keys::weapon_bought("Patriot"), true);
    open("Patriot");
    // Goes through the real button and its listener, so the wiring in open() is covered as well.
    ASSERT_TRUE(click_button("Equip"));
    EXPECT_EQ(cat::equipped_weapon(), "Patriot");
    step();
    EXPECT_EQ(screen->Equip_text_component->text(), "EQUIPPED");
    EXPECT_FALSE(screen->equip_Weapon_Btn->interactable);

    // Differs from the stored id in letter case alone. Ids match exactly, so EquipWeapon() must
    // leave the stored choice as it is.
    screen->weapon = "patriot";
    screen->EquipWeapon();
    EXPECT_EQ(cat::equipped_weapon(), "Patriot");
}

// ------------------------------------------------------------------ the panel's texts

TEST_F(WeaponsScreenTest, BarValuesKeepOneDecimalAndSevenSignificantDigits) {
    struct Case {
        float value, max;
        const char* unit;
        const char* shown;
    };
    // The value is first held between 0 and the maximum, then rounded to tenths: -3 gives 0 and
    // 1950 on a bar of 1800 gives 1800. 0.25 is exact in binary and so a true tie, 2.5 tenths,
    // which goes to the even 2. Seven significant digits hide float noise such as 1.8000001, and
    // whole numbers get no decimal.
    const Case cases[] = {
        {1.8f, 1.8f, "sec", "1.8 sec"},       // 18 x 0.1 is 1.8000001 as a float
        {1.4f - 0.4f - 0.4f - 0.4f, 1.4f, "sec", "0.2 sec"},
        {1950, 1800, "Km/h", "1800 Km/h"},   // clamped to the bar
        {2.4f, 2.5f, "sec", "2.4 sec"},
        {0.25f, 1, "sec", "0.2 sec"},         // half to even
        {50, 110, "rounds", "50 rounds"},
        {-3, 10, "m", "0 m"},
    };
    std::string out;
    for (const Case& c : cases) {
        // The same string serves all rows, so the function must replace its contents and not
        // append to them.
        Upgrades::BarValueText(c.value, c.max, c.unit, out);
        EXPECT_EQ(out, c.shown) << c.value;
    }
}

TEST_F(WeaponsScreenTest, TheStoredSpeedOfDavidSlingIsShownAsStoredOnAFullBar) {
    profile::set(keys::weapon_bought("DavidSling"), true);
    profile::set(keys::weapon_stat("DavidSling", 1), 1950.0f);
    set_cash(1234567);
    open("DavidSling");
    // Many frames, so that the bars have time to fill before fill_amount is compared.
    step(600);
    EXPECT_EQ(profile::get(keys::weapon_stat("DavidSling", 1)), 1950.0f) << "not converted";
    EXPECT_EQ(screen->weapon_Name_Text->text(), "DavidSling");
    EXPECT_EQ(screen->weapon_info_Text->text(), "About DavidSling");
    EXPECT_EQ(screen->info2_Text->text(), "Missile speed");
    // Label and bar stop at 1800 while the profile keeps 1950: the limit applies to the display
    // and must not be written back.
    EXPECT_EQ(screen->info2_Bar_Text->text(), "1800 Km/h");
    EXPECT_FLOAT_EQ(screen->info2_Bar->fill_amount, 1.0f);
    EXPECT_EQ(screen->Gcashtext->text(), "1,234,567");

    screen->weapon = "Skyranger35";
    step(600);
    EXPECT_EQ(screen->info3_Text->text(), "Reload time");
    EXPECT_EQ(screen->info3_Bar_Text->text(), "2.4 sec");
    // 2.4 / 2.5 = 0.96. The tolerance allows for a bar that is still closing the last bit of its
    // way.
    EXPECT_NEAR(screen->info3_Bar->fill_amount, 0.96f, 1e-4f);
    EXPECT_EQ(cost_text(), "Buy \n500,000,000");

    // An id outside the catalogue leaves the panel as it was.
    screen->weapon = "Nope";
    step();
    EXPECT_EQ(screen->weapon_Name_Text->text(), "Skyranger 35");
}

// ------------------------------------------------------------------ the wallet

TEST_F(WeaponsScreenTest, PaymentsStartFromTheStoredWalletAndFramesStoreNothing) {
    set_cash(500000);
    profile::write_diamonds(10);
    open("M19");
    ASSERT_EQ(Gmaster::cash.value(), 500000);
    EXPECT_EQ(screen->Gcashtext->text(), "500,000");

    // Elsewhere the wallet changes: cash spent, an ad reward of 5,000 diamonds stored.
    set_cash(130000);
    // Brings the stored 10 diamonds to 5,000, exactly Gepard's price, for the purchase further
    // down.
    profile::add_diamonds(4990);
    step(3);
    EXPECT_EQ(stored_cash(), 130000) << "the frame step wrote the copy back";
    EXPECT_EQ(profile::read_diamonds(), 5000);
    EXPECT_EQ(screen->diamondText->text(), "5,000");

    // 130,000 - 120,000 leaves 10,000. Had the payment started from the 500,000 read when the
    // screen opened, 380,000 would be stored and the earlier spending undone.
    screen->BuyOrUpgradeWeapon();
    step();
    EXPECT_EQ(stored_cash(), 10000);
    EXPECT_EQ(screen->Gcashtext->text(), "10,000");

    // The step after the change of weapon lets the panel move to Gepard before the press. It is
    // paid in diamonds, so the cash must stay at 10,000.
    screen->weapon = "Gepard";
    step();
    screen->BuyOrUpgradeWeapon();
    step();
    EXPECT_TRUE(cat::is_bought("Gepard"));
    EXPECT_EQ(profile::read_diamonds(), 0);
    EXPECT_EQ(stored_cash(), 10000);

    // A wallet in memory that no payment changed is not stored by the frames.
    Gmaster::cash = eng::Money(999);
    step(3);
    EXPECT_EQ(stored_cash(), 10000);
}

TEST_F(WeaponsScreenTest, WithoutItsClickSoundAButtonDoesNothing) {
    // Exactly the price, so the purchase would succeed if the sound were there.
    set_cash(120000);
    open("M19");
    mainmenuplay::buttonSound1 = nullptr;
    screen->BuyOrUpgradeWeapon();
    step();
    EXPECT_FALSE(cat::is_bought("M19"));
    EXPECT_EQ(stored_cash(), 120000);
}

// ------------------------------------------------------------------ the carousel

class CarouselTest : public testing_support::HeadlessTest {
protected:
    // Button i sits at kSpacing * i on the content, so a panel x of -kSpacing * i brings it to the
    // centre. The tests below work out their positions from this.
    static constexpr float kSpacing = 200;

    // 27 buttons kSpacing apart on the content, button 0 at the centre.
    void SetUp() override {
        // The base setup has to come first, since it provides the world that the scene is added
        // to.
        HeadlessTest::SetUp();
        world().scenes().add(kScene, "Arsenal", [this](eng::World& w) {
            GameObject& canvas = ui::make_canvas(w, "Canvas");
            GameObject& center = ui::make_group(canvas, "Center", ui::at(ui::kCenter, {}, {8, 8}));
            GameObject& content = ui::make_group(canvas, "Content",
                                                 ui::at(ui::kCenter, {}, {27 * kSpacing, 160}));
            GameObject& obj = w.create("Screen");
            // Upgrades gets no texts, bars or buttons here, so its frames must run with those
            // fields unset. Its weapon field is all these tests need.
            upgrades = obj.add_component<Upgrades>();
            ScrollRectSnap& snap = obj.add_component<ScrollRectSnap>();
            snap.panel = content.get_component<eng::UiRect>();
            snap.center = center.get_component<eng::UiRect>();
            // The position in bttn is the catalogue index, so there must be 27 buttons in carousel
            // order.
            for (int i = 0; i < 27; ++i) {
                GameObject& b = ui::make_button(
                    content, "Weapon" + std::to_string(i), "",
                    {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {kSpacing * i, 0}, {160, 160}});
                snap.bttn.emplace_back(b.get_component<eng::UiRect>());
            }
            carousel = snap;
        });
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so the refs are set when
        // a test begins.
        ASSERT_TRUE(load_scene(kScene));
    }

    float panel_x() const { return carousel->panel->anchored_position.x; }
    void set_panel_x(float x) { carousel->panel->anchored_position.x = x; }

    eng::Ref<ScrollRectSnap> carousel;
    eng::Ref<Upgrades> upgrades;
};

TEST_F(CarouselTest, ItGlidesToTheNearestButtonAndPublishesItsWeapon) {
    step();
    EXPECT_EQ(carousel->distance.size(), 27u);
    EXPECT_EQ(upgrades->weapon, "Flak88Gun");

    set_panel_x(-390);  // button 2 lies 10 from the centre, button 1 190
    step();
    EXPECT_EQ(carousel->minButtonNum, 2);
    EXPECT_EQ(upgrades->weapon, "Shilka");
    // One step of the frame time's share of the gap.
    EXPECT_NEAR(panel_x(), -390 + (-400 + 390) * frame_time, 1e-3f);
    // Each frame covers just a share of the gap that is left, so the panel closes in on -400
    // without having to land on it. Hence the tolerance.
    step(600);
    EXPECT_NEAR(panel_x(), -400, 0.01f);
    EXPECT_EQ(upgrades->weapon, "Shilka");

    // The x is -5,700 and the last button sits at 5,200, so it is 500 off but still the nearest.
    // Overshooting the end must select the last weapon, not an index beyond it.
    set_panel_x(-26 * kSpacing - 500);  // past the last button
    step();
    EXPECT_EQ(upgrades->weapon, "OSA");
}

TEST_F(CarouselTest, OnATieTheLaterButtonWins) {
    step();
    // At x = -300 button 1 lies at -100 and button 2 at +100. The numbers are exact as floats, so
    // the distances can be compared for equality.
    set_panel_x(-1.5f * kSpacing);  // buttons 1 and 2 equally far
    step();
    EXPECT_EQ(carousel->distance[1], carousel->distance[2]);
    // The search runs so that a later button with an equal distance replaces an earlier one. A
    // strict "nearer than" in ascending order would keep button 1.
    EXPECT_EQ(carousel->minButtonNum, 2);
    EXPECT_EQ(upgrades->weapon, "Shilka");
}

TEST_F(CarouselTest, WhileDraggedThePanelFollowsTheFingerAndTheSelectionWaits) {
    step();
    carousel->StartDrag();
    set_panel_x(-5 * kSpacing);
    // During a drag the distances and the nearest button are still worked out, so minButtonNum
    // becomes 5, but the panel is not pulled and the weapon is not published.
    step(10);
    EXPECT_EQ(carousel->minButtonNum, 5);
    EXPECT_EQ(panel_x(), -5 * kSpacing);
    EXPECT_EQ(upgrades->weapon, "Flak88Gun");
    carousel->EndDrag();
    // Button 5 is now 30 to the right of the centre and still the nearest. With the drag over, one
    // step must publish its weapon and start pulling the panel left.
    set_panel_x(-5 * kSpacing + 30);
    step();
    EXPECT_EQ(upgrades->weapon, "Akash");
    EXPECT_LT(panel_x(), -5 * kSpacing + 30);
}

}  // namespace
