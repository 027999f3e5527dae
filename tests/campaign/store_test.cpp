// The store screen and its two shops: the diamond exchange, the rewarded-ad button and its label,
// the turret bought once and then fed with rounds, the laser truck bought once, each payment at
// its price and one unit short, and payments that start from the wallet as stored.
#include <gtest/gtest.h>

#include <string>

#include "battle/wallet/gmaster.h"
#include "campaign/navigation/mainmenuplay.h"
#include "campaign/store/centurion_manager.h"
#include "campaign/store/laser_truck.h"
#include "campaign/store/store_manager.h"
#include "engine/base/localization.h"
#include "engine/core/audio_source.h"
#include "engine/core/ui/ui_build.h"
#include "engine/core/world.h"
#include "game/profile.h"
#include "services/service_entry_points.h"
#include "tests/fixtures/headless.h"
#include "tests/campaign/click_sound.h"

namespace {

using eng::GameObject;
namespace ui = eng::ui;

// Drives the diamond exchange, the turret shop and the laser truck shop in a headless world. A
// test first stores diamonds, cash and ownership in the profile, then open() builds the scene and
// steps one frame so that the components load those values. Presses are direct calls to the
// components' methods, and results are read back from the profile, the static
// StoreManager::diamond and the labels. Whatever a test writes after open() therefore stands for a
// payment made elsewhere. The table tests rebuild the world and the profile before each row.
constexpr int kScene = 913;

// The three refs are filled by the scene builder, so they may be used once open() has run, and
// after fresh() open() has to run again.
class StoreTest : public testing_support::HeadlessTest {
protected:
    // Repeats the fixture's teardown and setup inside one test, so that no row inherits ownership
    // or money from the row before. Call it before the row's values are written, since it replaces
    // the profile. The pairs still balance: GoogleTest's own SetUp comes before the first call and
    // its TearDown after the last.
    void fresh() {
        TearDown();
        SetUp();
    }

    // The store with both shops, on the profile as the test stored it.
    void open() {
        world().scenes().add(kScene, "Store", [this](eng::World& w) {
            // Payments need mainmenuplay::buttonSound1: the last test clears it after opening and
            // then no press pays.
            ordinary_click(w);

            GameObject& canvas = ui::make_canvas(w, "Canvas");
            // Labels start as "scene", which tells a label that a component left alone from one it
            // wrote. The truck test with the stored value 2 relies on that text.
            auto text = [&](const char* name) {
                return eng::Ref<eng::Text>(
                    ui::make_text(canvas, name, ui::at(ui::kCenter, {}, {200, 40}), "scene")
                        .get_component<eng::Text>());
            };
            auto button = [&](const char* name) {
                return eng::Ref<eng::Button>(
                    ui::make_button(canvas, name, "-", ui::at(ui::kCenter, {}, {240, 64}))
                        .get_component<eng::Button>());
            };

            StoreManager& store = w.create("Store").add_component<StoreManager>();
            store.Gcashtext = text("Cash");
            store.diamondText = text("Diamonds");
            store.adUnavailable = ui::make_panel(canvas, "AdUnavailable", ui::fill(), {});
            store.AD_text_component = text("AdLabel");
            manager = store;

            CenturionManager& turret = w.create("Turret").add_component<CenturionManager>();
            turret.centurion = button("BuyTurret");
            // Starts disabled, so the panel test's interactable button proves that the component
            // switched it on.
            turret.centurion->interactable = false;
            const ui::Place icon = ui::at(ui::kCenter, {}, {32, 32});
            // The icon begins as the diamond sprite, and cashIcon names the sprite it must change
            // to once the turret is owned.
            turret.cost_icon = ui::make_image(canvas, "TurretIcon", icon, "ui/diamond")
                                   .get_component<eng::Image>();
            turret.cashIcon = "ui/cash";
            turret.buyText = text("TurretPrice");
            turret.ammoCount_text = text("TurretRounds");
            centurion = turret;

            LaserTruck& truck = w.create("Truck").add_component<LaserTruck>();
            truck.laserTruck = button("BuyTruck");
            truck.laserTruck->interactable = false;
            truck.cash_icon = ui::make_image(canvas, "TruckIcon", icon);
            truck.buyText = text("TruckPrice");
            laser = truck;
        });
        // ASSERT_TRUE compiles only in a function that returns void, so open() hands its
        // components out through the members.
        ASSERT_TRUE(load_scene(kScene));
        // This first frame belongs to opening: the panel tests read prices and button states
        // straight after open().
        step();
    }

    // Writes the profile alone. Gmaster::cash keeps its old value, which is what lets a test make
    // memory and store disagree.
    static void set_cash(std::int64_t cash) { profile::write_cash(eng::Money(cash)); }
    static std::int64_t stored_cash() { return profile::read_cash().value(); }

    eng::Ref<StoreManager> manager;
    eng::Ref<CenturionManager> centurion;
    eng::Ref<LaserTruck> laser;
};

// ------------------------------------------------------------------ the exchange

TEST_F(StoreTest, HundredDiamondsExchangeFor550000CashAndNinetyNineDoNothing) {
    struct Case {
        int diamonds;
        std::int64_t cash;
        int diamonds_after;
        std::int64_t cash_after;
        const char *shown_cash, *shown_diamonds;
    };
    // A press exchanges one batch of 100, not all that is held: 250 diamonds leave 150, and
    // 1,000,000 cash becomes 1,000,000 + 550,000 = 1,550,000. With 99 nothing moves in either
    // currency.
    const Case cases[] = {
        {100, 0, 0, 550000, "550,000", "0"},
        {99, 0, 99, 0, "0", "99"},
        {250, 1000000, 150, 1550000, "1,550,000", "150"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diamonds);
        fresh();
        profile::write_diamonds(c.diamonds);
        set_cash(c.cash);
        open();
        // The counter is a static member, so this checks that opening the screen loaded it from
        // this row's profile.
        EXPECT_EQ(StoreManager::diamond, c.diamonds);
        manager->ConvertDiamondToCash();
        step();
        EXPECT_EQ(profile::read_diamonds(), c.diamonds_after);
        EXPECT_EQ(stored_cash(), c.cash_after);
        EXPECT_EQ(StoreManager::diamond, c.diamonds_after);
        EXPECT_EQ(manager->Gcashtext->text(), c.shown_cash);
        EXPECT_EQ(manager->diamondText->text(), c.shown_diamonds);
    }
}

TEST_F(StoreTest, PaymentsStartFromTheWalletAsStoredNotAsTheScreenOpened) {
    open();
    // Paid elsewhere after the screen opened: the counters in memory still say 0.
    profile::write_diamonds(5100);
    set_cash(2000000);
    ASSERT_EQ(StoreManager::diamond, 0);
    ASSERT_EQ(Gmaster::cash.value(), 0);

    // Going by memory, 0 diamonds would refuse the exchange. From the store, 5,100 - 100 = 5,000
    // and 2,000,000 + 550,000 = 2,550,000.
    manager->ConvertDiamondToCash();
    EXPECT_EQ(profile::read_diamonds(), 5000);
    EXPECT_EQ(stored_cash(), 2550000);
    centurion->buy();  // the turret, from the 5,000 diamonds stored
    EXPECT_EQ(profile::read_diamonds(), 0);
    EXPECT_TRUE(profile::get(keys::IsCenturionOwned));

    // Overwrites the 2,550,000 that the exchange left. The rounds must start from the new sum:
    // 3,000,000 - 2,000,000 = 1,000,000, where the older sum would give 550,000. What remains is
    // exactly the truck's price, so the wallet ends at 0.
    set_cash(3000000);  // another payment lands meanwhile
    centurion->buy();   // rounds
    EXPECT_EQ(stored_cash(), 1000000);
    laser->buy();
    EXPECT_EQ(stored_cash(), 0);
    EXPECT_EQ(profile::get(keys::IsLaserTruckOwned), 1);
}

// ------------------------------------------------------------------ the turret

TEST_F(StoreTest, TheTurretIsBoughtOnceWithDiamondsThenItsRoundsWithCash) {
    struct Case {
        const char* name;
        int diamonds;
        std::int64_t cash;
        bool owned;
        float rounds;
        // after one press
        int diamonds_after;
        std::int64_t cash_after;
        bool owned_after;
        float rounds_after;
    };
    // Ownership decides what one press buys. Unowned, it costs 5,000 diamonds and leaves cash and
    // rounds alone, even when the cash would cover rounds. Owned, it costs 2,000,000 cash, adds
    // 1,000 rounds (1,000 becomes 2,000) and leaves the diamonds alone.
    const Case cases[] = {
        {"exactly the price", 5000, 0, false, 0, 0, 0, true, 0},
        {"one diamond short", 4999, 0, false, 0, 4999, 0, false, 0},
        {"cash alone never buys rounds", 0, 2000000, false, 0, 0, 2000000, false, 0},
        {"a press buys the turret, not rounds too", 10000, 5000000, false, 0, 5000, 5000000,
         true, 0},
        {"owned: a batch at its price", 5000, 2000000, true, 1000, 5000, 0, true, 2000},
        {"owned: one unit short", 5000, 1999999, true, 1000, 5000, 1999999, true, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        profile::write_diamonds(c.diamonds);
        set_cash(c.cash);
        profile::set(keys::IsCenturionOwned, c.owned);
        profile::set(keys::CenturionAmmo, c.rounds);
        open();
        centurion->buy();
        step();
        EXPECT_EQ(profile::read_diamonds(), c.diamonds_after);
        EXPECT_EQ(StoreManager::diamond, c.diamonds_after);
        EXPECT_EQ(stored_cash(), c.cash_after);
        EXPECT_EQ(profile::get(keys::IsCenturionOwned), c.owned_after);
        EXPECT_EQ(profile::get(keys::CenturionAmmo), c.rounds_after);
    }
}

TEST_F(StoreTest, TheTurretPanelShowsTheDiamondPriceUntilOwnedThenTheRoundsAndTheirCost) {
    open();
    EXPECT_EQ(centurion->buyText->text(), "5,000");
    EXPECT_TRUE(centurion->centurion->interactable);
    EXPECT_EQ(centurion->cost_icon->sprite(), "ui/diamond");
    EXPECT_EQ(centurion->ammoCount_text->text(), "0");

    // Nothing is pressed here: changing the stored values and stepping one frame must be enough
    // for the panel to switch. The price is shown with group separators, the rounds without.
    profile::set(keys::IsCenturionOwned, true);
    profile::set(keys::CenturionAmmo, 1000.0f);
    step();
    EXPECT_EQ(centurion->buyText->text(), "2,000,000");
    EXPECT_EQ(centurion->cost_icon->sprite(), "ui/cash");
    EXPECT_EQ(centurion->ammoCount_text->text(), "1000");
}

// ------------------------------------------------------------------ the laser truck

TEST_F(StoreTest, TheLaserTruckIsBoughtOnceAtItsPrice) {
    struct Case {
        std::int64_t cash;
        int owned;
        std::int64_t cash_after;
        int owned_after;
    };
    // The first two rows sit on either side of the price of 1,000,000, where the comparison must
    // accept an equal sum.
    const Case cases[] = {
        {1000000, 0, 0, 1},
        {999999, 0, 999999, 0},
        {5000000, 1, 5000000, 1},  // owned: never paid for again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cash);
        fresh();
        set_cash(c.cash);
        profile::set(keys::IsLaserTruckOwned, c.owned);
        open();
        laser->buy();
        step();
        EXPECT_EQ(stored_cash(), c.cash_after);
        EXPECT_EQ(profile::get(keys::IsLaserTruckOwned), c.owned_after);
    }
}

TEST_F(StoreTest, TheLaserTruckPanelShowsThePriceOrTheTickAndLeavesAnyOtherValueAlone) {
    struct Case {
        int stored;
        const char* text;
        bool interactable;
        bool icon;
    };
    // The stored flag is an integer, not a boolean. 0 shows the price with a live button, 1 the
    // tick with button and icon off. For 2 the panel must touch nothing, so the row expects what
    // open() set: the text "scene", a disabled button and a visible icon.
    const Case cases[] = {
        {0, "1,000,000", true, true},
        {1, "\u2714", false, false},
        {2, "scene", false, true},  // as the scene set it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        fresh();
        profile::set(keys::IsLaserTruckOwned, c.stored);
        open();
        EXPECT_EQ(laser->buyText->text(), c.text);
        EXPECT_EQ(laser->laserTruck->interactable, c.interactable);
        EXPECT_EQ(laser->cash_icon->active_self(), c.icon);
    }
}

// ------------------------------------------------------------------ the ad button

TEST_F(StoreTest, TheAdButtonAsksForARewardedAdAndItsLabelFollowsItsEntry) {
    open();
    EXPECT_EQ(manager->AD_text_component->text(), "WATCH AD");
    manager->WatchVideo();  // no ad manager: nothing happens

    GameObject& ads = world().create("Ads");
    Admanager& ad = ads.add_component<Admanager>();
    // Both fields start with values opposite to the expected ones, so the checks below show that
    // WatchVideo() reset them.
    ad._PauseGame = true;
    ad._DiamondReward = 7;
    Admanager::Instance = &ad;
    manager->WatchVideo();
    EXPECT_FALSE(ad._PauseGame);
    EXPECT_EQ(ad._DiamondReward, 0);
    EXPECT_EQ(profile::read_diamonds(), 0) << "no ad is ready: nothing is paid";

    manager->ChangeADText(StoreManager::sceneStore_No_internet);
    EXPECT_EQ(manager->AD_text_component->text(), "No Internet");

    // Only while the store object is enabled does the label listen to the language.
    const int listening = eng::Localization::instance().subscriber_count();
    manager->set_enabled(false);
    EXPECT_EQ(eng::Localization::instance().subscriber_count(), listening - 1);
    manager->set_enabled(true);
    EXPECT_EQ(eng::Localization::instance().subscriber_count(), listening);

    // Raised first, so that the false below can come from nothing but AdStatusPanelOff().
    StoreManager::IsAdunavailable = true;
    manager->AdStatusPanelOff();
    EXPECT_FALSE(StoreManager::IsAdunavailable);
    EXPECT_FALSE(manager->adUnavailable->active_self());
}

TEST_F(StoreTest, WithoutItsClickSoundNoShopButtonPays) {
    // Enough for the exchange, the turret and the truck, so a missing price cannot be what stops
    // the presses.
    profile::write_diamonds(10000);
    set_cash(10000000);
    open();
    // Cleared after open(), because the scene builder sets up the click.
    mainmenuplay::buttonSound1 = nullptr;
    manager->ConvertDiamondToCash();
    centurion->buy();
    laser->buy();
    EXPECT_EQ(profile::read_diamonds(), 10000);
    EXPECT_EQ(stored_cash(), 10000000);
    EXPECT_FALSE(profile::get(keys::IsCenturionOwned));
    EXPECT_EQ(profile::get(keys::IsLaserTruckOwned), 0);
}

}  // namespace
