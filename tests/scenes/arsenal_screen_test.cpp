// The weapons screen as a player uses it: it builds with every reference of its panel and carousel
// set and no Gmaster, a drag of the carousel by pointer selects another weapon and the panel
// follows, and the buy, upgrade and equip buttons work by click.
#include <gtest/gtest.h>

#include <string>

#include "battle/wallet/gmaster.h"
#include "campaign/weapon_catalogue.h"
#include "campaign/weapons_screen/scroll_rect_snap.h"
#include "campaign/weapons_screen/upgrades.h"
#include "engine/base/log.h"
#include "engine/core/input.h"
#include "engine/core/ui/ui.h"
#include "engine/core/world.h"
#include "game/ids.h"
#include "game/profile.h"
#include "game/profile_keys.h"
#include "tests/fixtures/headless.h"

namespace {

using eng::GameObject;

class ArsenalScreen : public testing_support::HeadlessTest {
protected:
    void open() {
        ASSERT_TRUE(load_scene(ids::scene::kArsenal));
        step(2);
        upgrades = world().find_object_of_type<Upgrades>();
        snap = world().find_object_of_type<ScrollRectSnap>();
        ASSERT_NE(upgrades, nullptr);
        ASSERT_NE(snap, nullptr);
    }
    // Drags the carousel by dx screen pixels from its centre and lets it settle.
    void drag(float dx) {
        const eng::Rect r = world().find("Carousel")->get_component<eng::UiRect>()->screen_rect();
        eng::Vec2 p{r.x + r.w / 2, r.y + r.h / 2};
        press(p);
        step();
        for (int i = 1; i <= 10; ++i) {
            world().input().queue({eng::PointerEvent::Kind::Move, {p.x + dx * float(i) / 10, p.y}, 0});
            step();
        }
        world().input().queue({eng::PointerEvent::Kind::Up, {p.x + dx, p.y}, 0});
        step_seconds(4);
    }
    std::string text_of(const eng::Ref<eng::Text>& t) { return t ? t->text() : "<unset>"; }
    void give_cash(long long amount) {
        Gmaster::cash = eng::Money(amount);
        Gmaster::StoreCash();
    }

    Upgrades* upgrades = nullptr;
    ScrollRectSnap* snap = nullptr;
};

TEST_F(ArsenalScreen, BuildsWiredWithoutAGmasterAndShowsTheStarterWeapon) {
    eng::log::Capture log;
    open();
    EXPECT_FALSE(log.contains(eng::log::Level::Warning, "")) << "a warning while building";
    EXPECT_EQ(world().find_object_of_type<Gmaster>(), nullptr);
    const Upgrades& u = *upgrades;
    for (bool set : {bool(u.Gcashtext), bool(u.diamondText), bool(u.info1_Text),
                     bool(u.info2_Text), bool(u.info3_Text), bool(u.info1_Bar),
                     bool(u.info2_Bar), bool(u.info3_Bar), bool(u.info1_Bar_Text),
                     bool(u.info2_Bar_Text), bool(u.info3_Bar_Text), bool(u.weapon_Name_Text),
                     bool(u.weapon_info_Text), bool(u.upgrade_Cost_Text),
                     bool(u.cash_weapon_cost_image), bool(u.diamond_weapon_cost_image),
                     bool(u.equip_Weapon_Btn), bool(u.Equip_text_component)})
        EXPECT_TRUE(set);
    EXPECT_EQ(u.weapon_info.size(), ids::kWeaponCount);
    for (const std::string& info : u.weapon_info) EXPECT_FALSE(info.empty());
    EXPECT_EQ(snap->bttn.size(), ids::kWeaponCount);
    EXPECT_EQ(snap->upgrades.get(), upgrades);

    EXPECT_EQ(u.weapon, "Flak88Gun");
    EXPECT_EQ(text_of(u.weapon_Name_Text), "Flak 88 Gun");
    EXPECT_EQ(text_of(u.weapon_info_Text), u.weapon_info[0]);
    EXPECT_EQ(text_of(u.info1_Text), "Shell velocity");
    EXPECT_EQ(text_of(u.upgrade_Cost_Text), "50,000");
    EXPECT_EQ(text_of(u.Equip_text_component), "EQUIPPED");
    EXPECT_EQ(text_of(u.Gcashtext), "0");
}

TEST_F(ArsenalScreen, ADragSelectsAnotherWeaponAndThePanelShowsIt) {
    open();
    drag(-2.5f * 256 * 1.0f);  // about two and a half cards to the left
    const std::string picked = upgrades->weapon;
    EXPECT_NE(picked, "Flak88Gun");
    const WeaponEntry* w = weapon_catalogue::find(picked);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(snap->minButtonNum, w->index);
    EXPECT_EQ(text_of(upgrades->weapon_Name_Text), w->display_name);
    EXPECT_EQ(text_of(upgrades->weapon_info_Text), upgrades->weapon_info[std::size_t(w->index)]);
    // Gliding in: the chosen card nears the carousel's centre (a 1/60 share of the gap a frame).
    EXPECT_LT(snap->distance[std::size_t(w->index)], 8);
    // And back to the first.
    drag(3.0f * 256);
    EXPECT_EQ(upgrades->weapon, "Flak88Gun");
}

TEST_F(ArsenalScreen, BuyAndEquipByClickAndTheStarterUpgradeCosts50000) {
    give_cash(1'000'000);
    open();
    // The Flak 88's first upgrade, by click.
    ASSERT_TRUE(click_button("BuyButton"));
    EXPECT_EQ(profile::read_cash().value(), 950'000);
    EXPECT_EQ(profile::get(keys::weapon_upgrade_level("Flak88Gun")), 1);
    step();
    EXPECT_EQ(text_of(upgrades->upgrade_Cost_Text), "110,000");

    // One card on: the M19, not bought yet, cannot be equipped.
    drag(-256);
    ASSERT_EQ(upgrades->weapon, "M19");
    EXPECT_EQ(text_of(upgrades->upgrade_Cost_Text), "Buy \n120,000");
    EXPECT_FALSE(upgrades->equip_Weapon_Btn->interactable);
    ASSERT_TRUE(click_button("BuyButton"));
    EXPECT_EQ(profile::read_cash().value(), 830'000);
    const keys::Built<keys::Form::Text> bought{keys::weapon_bought("M19").text, profile::kNo};
    EXPECT_EQ(profile::get(keys::TextKey(bought)), "Yes");
    step();
    EXPECT_EQ(text_of(upgrades->Gcashtext), "830,000");
    EXPECT_EQ(text_of(upgrades->upgrade_Cost_Text), "90,000");
    EXPECT_EQ(text_of(upgrades->Equip_text_component), "EQUIP");
    ASSERT_TRUE(click_button("EquipButton"));
    EXPECT_EQ(profile::get(keys::EquippedWeapon), "M19");
    step();
    EXPECT_EQ(text_of(upgrades->Equip_text_component), "EQUIPPED");
}

TEST_F(ArsenalScreen, TooLittleCashBuysNothing) {
    give_cash(49'999);
    open();
    ASSERT_TRUE(click_button("BuyButton"));
    EXPECT_EQ(profile::read_cash().value(), 49'999);
    EXPECT_EQ(profile::get(keys::weapon_upgrade_level("Flak88Gun")), 0);
}

}  // namespace
