// The store and the enemy power bars as a player meets them: the store builds wired with its own
// wallet, its exchange and both shops answer clicks at their exact prices; the level-select
// screens and the Rage menu show their enemy's stored power, and a power fallen far enough
// opens a chest that pays at once.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "battle/wallet/gmaster.h"
#include "campaign/power/power_bar.h"
#include "campaign/store/centurion_manager.h"
#include "campaign/store/laser_truck.h"
#include "campaign/store/store_manager.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/core/ui/ui.h"
#include "engine/core/world.h"
#include "game/ids.h"
#include "game/profile.h"
#include "tests/fixtures/headless.h"

namespace {

using eng::GameObject;
using eng::Money;
namespace scene = ids::scene;

class StorePower : public testing_support::HeadlessTest {
protected:
    // Two frames let the scene start and show its stored values. A failed load ends only this
    // helper, and the calling test goes on.
    void open(int index) {
        ASSERT_TRUE(load_scene(index)) << index;
        step(2);
    }
    // A missing object gives a marker with its name in place of a crash, so the comparison fails
    // with a message that says what was not found. Where names repeat, as with "BuyText" in the
    // store, only the first match is read.
    std::string text_of(std::string_view name) {
        GameObject* o = world().find(name);
        if (!o) return "<no " + std::string(name) + ">";
        return o->get_component<eng::Text>()->text();
    }
    // Writes the stored profile, not the texts of a screen already open, so the tests call it
    // before open().
    void set_wallet(long long cash, int diamonds) {
        profile::write_cash(Money(cash));
        profile::write_diamonds(diamonds);
    }
};

// ------------------------------------------------------------------------------ store

TEST_F(StorePower, StoreBuildsWiredWithItsOwnWalletAndNoProgressBars) {
    set_wallet(1234567, 340);
    // Capturing starts before the load, because messages about unwired fields are logged while the
    // scene builds.
    eng::log::Capture log;
    open(scene::kStore);
    EXPECT_FALSE(log.contains("is not set"));

    auto* store = world().find_object_of_type<StoreManager>();
    auto* turret = world().find_object_of_type<CenturionManager>();
    auto* truck = world().find_object_of_type<LaserTruck>();
    ASSERT_NE(store, nullptr);
    ASSERT_NE(turret, nullptr);
    ASSERT_NE(truck, nullptr);
    EXPECT_TRUE(store->Gcashtext && store->diamondText && store->AD_text_component);
    EXPECT_TRUE(turret->centurion && turret->cost_icon && turret->buyText && turret->ammoCount_text);
    EXPECT_FALSE(turret->cashIcon.empty());
    EXPECT_TRUE(truck->laserTruck && truck->cash_icon && truck->buyText);
    // No other writer of the wallet on this screen.
    EXPECT_EQ(world().find_object_of_type<Gmaster>(), nullptr);
    // The store has no power bar either, so nothing here can open a chest and change the balance
    // under test.
    EXPECT_EQ(world().find_object_of_type<PowerBar>(), nullptr);

    EXPECT_EQ(text_of("CashText"), "1,234,567");
    EXPECT_EQ(text_of("DiamondText"), "340");
    EXPECT_EQ(text_of("AmmoText"), "0");
    EXPECT_EQ(store->AD_text_component->text(), "WATCH AD");
    // The ad button reaches the ad entry point; with no ad manager it pays nothing.
    ASSERT_TRUE(click_button("WatchAdButton"));
    step(2);
    // Two frames after the click the balance is still the 340 it started with.
    EXPECT_EQ(profile::read_diamonds(), 340);
}

TEST_F(StorePower, ExchangeByClickTakesExactlyTheHundredDiamonds) {
    struct Case {
        int diamonds;
        long long cash_after;
        int diamonds_after;
    };
    // One exchange turns 100 diamonds into 550,000 cash, and the 7 already there shows that cash
    // is added, not replaced. With 250 two clicks take 200, leaving 50 and 1,100,007. With 99 the
    // click lands but nothing changes.
    for (const Case c : {Case{100, 550000 + 7, 0}, Case{99, 7, 99}, Case{250, 1100000 + 7, 50}}) {
        SCOPED_TRACE(c.diamonds);
        set_wallet(7, c.diamonds);
        open(scene::kStore);
        ASSERT_TRUE(click_button("ExchangeButton"));
        // Only the case with enough diamonds for two exchanges clicks again, so the others show
        // the effect of a single click.
        if (c.diamonds >= 200) ASSERT_TRUE(click_button("ExchangeButton"));
        step(2);
        EXPECT_EQ(profile::read_cash(), Money(c.cash_after));
        EXPECT_EQ(profile::read_diamonds(), c.diamonds_after);
        // The text has to follow the stored balance without the screen being opened again.
        EXPECT_EQ(text_of("DiamondText"), std::to_string(c.diamonds_after));
    }
}

TEST_F(StorePower, TurretBoughtForDiamondsThenRoundsForCashByClick) {
    // Both amounts are one short on purpose: 4,999 diamonds for a price of 5,000, and 3,999,999
    // cash, which pays for one batch of rounds at 2,000,000 but not for two.
    set_wallet(2000000 * 2 - 1, 4999);
    open(scene::kStore);
    EXPECT_EQ(text_of("BuyText"), "5,000");
    // One diamond short: nothing, and cash alone never buys rounds.
    ASSERT_TRUE(click_button("TurretBuyButton"));
    step();
    EXPECT_FALSE(profile::get(keys::IsCenturionOwned));
    EXPECT_EQ(profile::get(keys::CenturionAmmo), 0.0f);

    profile::write_diamonds(5000);
    // The diamonds were written behind the open screen, so it is loaded again to start from the
    // new balance.
    open(scene::kStore);
    ASSERT_TRUE(click_button("TurretBuyButton"));
    step();
    EXPECT_TRUE(profile::get(keys::IsCenturionOwned));
    EXPECT_EQ(profile::read_diamonds(), 0);
    // The turret is paid for in diamonds alone, so the cash is untouched. From here the same
    // button shows the price of the rounds in cash, and its icon changes to match.
    EXPECT_EQ(profile::read_cash(), Money(3999999));
    EXPECT_EQ(text_of("BuyText"), "2,000,000");
    auto* turret = world().find_object_of_type<CenturionManager>();
    EXPECT_EQ(turret->cost_icon->sprite(), "ui/icon_cash");

    // Owned: each click buys a batch while the cash lasts.
    ASSERT_TRUE(click_button("TurretBuyButton"));
    step();
    ASSERT_TRUE(click_button("TurretBuyButton"));
    step();
    // Two clicks but one batch: the first takes 3,999,999 down to 1,999,999, which is one short of
    // the price, so the second buys nothing and the rounds stay at 1,000.
    EXPECT_EQ(profile::get(keys::CenturionAmmo), 1000.0f);
    EXPECT_EQ(profile::read_cash(), Money(1999999));
    EXPECT_EQ(text_of("AmmoText"), "1000");
}

TEST_F(StorePower, LaserTruckBoughtByClickThenShownOwned) {
    // One short of the price of 1,000,000, so the first click must leave the truck unowned.
    set_wallet(999999, 0);
    open(scene::kStore);
    EXPECT_EQ(text_of("BuyText"), "5,000");  // the turret's comes first
    auto* truck = world().find_object_of_type<LaserTruck>();
    // Read through the truck's own field, because a lookup by name would return the turret's text.
    EXPECT_EQ(truck->buyText->text(), "1,000,000");
    ASSERT_TRUE(click_button("LaserTruckBuyButton"));
    step();
    EXPECT_EQ(profile::get(keys::IsLaserTruckOwned), 0);

    profile::write_cash(Money(1000000));
    open(scene::kStore);
    ASSERT_TRUE(click_button("LaserTruckBuyButton"));
    step(2);
    // Fetched again because the scene was reloaded, and the earlier pointer belonged to the screen
    // that is gone.
    truck = world().find_object_of_type<LaserTruck>();
    EXPECT_EQ(profile::get(keys::IsLaserTruckOwned), 1);
    EXPECT_EQ(profile::read_cash(), Money(0));
    EXPECT_EQ(truck->buyText->text(), "✔");
    // With the button disabled, an owned truck cannot be paid for a second time.
    EXPECT_FALSE(truck->laserTruck->interactable);
    EXPECT_FALSE(truck->cash_icon->active_self());
}

// ------------------------------------------------------------------------ power bars

TEST_F(StorePower, EachLevelSelectScreenShowsItsNationsStoredPower) {
    for (std::size_t i = 0; i < ids::kNations.size(); ++i) {
        const ids::Nation& n = ids::kNations[i];
        SCOPED_TRACE(n.id);
        // The maximum depends on the nation, so the stored power is set as a share of it and the
        // loop needs no figures of its own.
        const float max = PowerBar::max_power(n.id);
        // Above both thresholds: no chest.
        profile::set(keys::FloatKey(keys::enemy_current_power(n)), max * 0.75f);
        // A new capture for each nation, so a message from one screen is not counted against the
        // next.
        eng::log::Capture log;
        open(n.levels_scene_index);
        EXPECT_FALSE(log.contains("is not set"));
        auto* bar = world().find_object_of_type<PowerBar>();
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->powerBar && bar->powerText && bar->combatReport &&
                    bar->combatReportText && bar->chest_and_particles && bar->reward_chest &&
                    bar->reward_text);
        // The stored value has to arrive unchanged, which also shows that each screen reads its
        // own nation's key.
        EXPECT_EQ(bar->currentPower, max * 0.75f);
        EXPECT_EQ(text_of("PowerText"), eng::format_n0(double(max * 0.75f)));
        EXPECT_FALSE(bar->chest_and_particles->active_self());
        EXPECT_FALSE(bar->combatReport->active_self());
        // The fill runs up towards the share of the maximum.
        step_seconds(4);
        // The fill is animated, so it is read only after 4 s and with a tolerance of 0.01.
        EXPECT_NEAR(bar->powerBar->fill_amount, 0.75f, 0.01f);
    }
}

TEST_F(StorePower, PowerBelowSixtyPercentOpensOneChestByItselfAndPays) {
    const ids::Nation& usa = ids::kNations[0];
    // Low enough for both chests at once, which lets the test show that a single visit still opens
    // only one.
    profile::set(keys::FloatKey(keys::enemy_current_power(usa)), 150000);  // past both
    profile::write_diamonds(10);
    open(usa.levels_scene_index);
    auto* bar = world().find_object_of_type<PowerBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->chest_and_particles->active_self());
    // The 10 held before plus 400 from the first chest. It is read before the animation has run,
    // so the payment does not wait for the chest to open or for a tap.
    EXPECT_EQ(profile::read_diamonds(), 410);
    // The count of opened chests is stored, and that is what lets the next visit move on to the
    // second.
    EXPECT_EQ(profile::get(keys::IntKey(keys::opened_chest(usa))), 1);
    EXPECT_EQ(text_of("RewardText"), "400");
    // The chest opens after its wobble; a tap then hides the panel.
    step_seconds(3.5f);
    EXPECT_EQ(bar->reward_chest->sprite(), "ui/chest_open");
    tap({640, 360});
    step(2);
    EXPECT_FALSE(bar->chest_and_particles->active_self());
    // The second chest on the next visit.
    open(usa.levels_scene_index);
    // The second chest pays 1,000, taking 410 to 1,410. The third visit finds both opened and adds
    // nothing, though the power is still as low.
    EXPECT_EQ(profile::read_diamonds(), 1410);
    open(usa.levels_scene_index);
    EXPECT_EQ(profile::read_diamonds(), 1410);
}

TEST_F(StorePower, RageMenuShowsTheRageBar) {
    profile::set(keys::RageXP, 60000.0f);
    // One chest counts as opened already, so the visit has to go on to the second one and not pay
    // the first again.
    profile::set(keys::RageOpenedChest, 1);
    eng::log::Capture log;
    open(scene::kRageMode);
    EXPECT_FALSE(log.contains("is not set"));
    auto* bar = world().find_object_of_type<PowerBar>();
    ASSERT_NE(bar, nullptr);
    // The Rage menu uses the same bar as the nations, but its maximum has to be the Rage one.
    EXPECT_EQ(bar->maxPower, PowerBar::Rage_maxXP);
    EXPECT_EQ(text_of("PowerText"), "60,000");
    EXPECT_EQ(text_of("PowerHeading"), "RAGE POWER");
    // The second Rage chest.
    EXPECT_EQ(profile::read_diamonds(), 400);
    // The count moves from 1 to 2 together with the payment, so the chest is recorded as opened.
    EXPECT_EQ(profile::get(keys::RageOpenedChest), 2);
}

}  // namespace
