// The battle HUD's ammunition bar and the buy-ammunition button.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <string_view>

#include "battle/director/gm.h"
#include "battle/hud/ammo_bar.h"
#include "battle/hud/buy_ammo.h"
#include "game/ids.h"
#include "engine/core/audio_source.h"
#include "engine/core/time.h"
#include "engine/core/ui/controls.h"
#include "engine/core/ui/graphics.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "tests/fixtures/headless.h"

namespace {

constexpr int kHudScene = 901;
// The lerpSpeed expectations below are multiples of this value, so they hold only while one step()
// advances the clock by the same sixtieth of a second.
constexpr float kFrame = 1.0f / 60.0f;

// Builds a small HUD scene for each test and keeps pointers to its components. The ammunition
// counters, the cash and the bought load are static members, so tests write them directly, call
// step() to let the bar react, and read them back. Purchases go through Buy_Ammo() and need no
// frame in between.
class HudTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The time scale is global, and the paused-battle test ends at 0.5, so it is put back to 1
        // on both sides of every test.
        eng::Time::set_time_scale(1);
    }
    void TearDown() override {
        eng::Time::set_time_scale(1);
        HeadlessTest::TearDown();
    }

    // A HUD with the bar (image + stock label) and the buy button with its click sound.
    void load_hud(std::function<void(eng::World&)> before_wake = {}) {
        // The builder captures before_wake by value because it runs later, from load_scene, not
        // here.
        world().scenes().add(kHudScene, "USA", [this, before_wake](eng::World& w) {
            auto& bar_obj = w.create("AmmoBar");
            auto& image = bar_obj.add_component<eng::Image>();
            // Starting from an empty fill gives the easing test a known origin: its first frame
            // must land exactly on the lerp factor.
            image.fill_amount = 0;
            auto& text_obj = w.create("AmmoText");
            auto& text = text_obj.add_component<eng::Text>();
            auto& bar_c = bar_obj.add_component<AmmoBar>();
            bar_c.ammoBar = image;
            bar_c.ammoText = text;

            auto& buy_obj = w.create("BuyAmmo");
            buy_obj.add_component<eng::AudioSource>("click");
            // The label is a child of the button and exists before BuyAmmo is added. Nothing here
            // hands it over, so the button has to find its caption text by itself.
            w.create("Label", &buy_obj.transform()).add_component<eng::Text>();
            buy_obj.add_component<BuyAmmo>();
            if (before_wake) before_wake(w);
        });
        ASSERT_TRUE(load_scene(kHudScene));
        // Looked up again on each load, so a test that calls load_hud twice works with the
        // components of the newer scene.
        bar_ = world().find("AmmoBar")->get_component<AmmoBar>();
        image_ = world().find("AmmoBar")->get_component<eng::Image>();
        text_ = world().find("AmmoText")->get_component<eng::Text>();
        buy_ = world().find("BuyAmmo")->get_component<BuyAmmo>();
        caption_ = world().find("Label")->get_component<eng::Text>();
    }

    // Non-owning pointers into the loaded scene, null until load_hud has run.
    AmmoBar* bar_ = nullptr;
    eng::Image* image_ = nullptr;
    eng::Text* text_ = nullptr;
    BuyAmmo* buy_ = nullptr;
    eng::Text* caption_ = nullptr;  // the buy button's label
};

void expect_color(eng::Color c, float r, float g, float b) {
    EXPECT_NEAR(c.r, r, 1e-5f);
    EXPECT_NEAR(c.g, g, 1e-5f);
    EXPECT_NEAR(c.b, b, 1e-5f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
}

// ---------------------------------------------------------------- the bar

TEST_F(HudTest, BarCutsTheMagazineCountBackIntoItsRange) {
    load_hud();
    AmmoBar::maxAmmo = 30;
    AmmoBar::currentAmmo = 45;
    // The clamp happens during the frame, so each written value needs its own step: 45 drops to
    // 30, -4 rises to 0, and 12 passes through untouched.
    step();
    EXPECT_FLOAT_EQ(AmmoBar::currentAmmo, 30.0f);
    AmmoBar::currentAmmo = -4;
    step();
    EXPECT_FLOAT_EQ(AmmoBar::currentAmmo, 0.0f);
    AmmoBar::currentAmmo = 12;
    step();
    EXPECT_FLOAT_EQ(AmmoBar::currentAmmo, 12.0f);
}

TEST_F(HudTest, FillEasesTowardTheMagazineShareByFourFrameDeltas) {
    load_hud();
    AmmoBar::maxAmmo = 10;
    AmmoBar::currentAmmo = 10;
    step();
    // Each frame covers the fraction k of the remaining distance. With k = 4/60, about 0.0667, the
    // fill is 0.0667 after one frame and 0.0667 + 0.9333 * 0.0667, about 0.129, after two.
    const float k = 4 * kFrame;
    EXPECT_NEAR(bar_->lerpSpeed, k, 1e-6f);
    EXPECT_NEAR(image_->fill_amount, k, 1e-5f);
    step();
    EXPECT_NEAR(image_->fill_amount, k + (1 - k) * k, 1e-5f);
    step(300);
    EXPECT_NEAR(image_->fill_amount, 1.0f, 1e-4f);

    AmmoBar::currentAmmo = 5;  // half a magazine: the fill settles at one half
    step(300);
    EXPECT_NEAR(image_->fill_amount, 0.5f, 1e-4f);
}

TEST_F(HudTest, ColourRunsFromYellowWhenEmptyToGreenWhenFull) {
    load_hud();
    AmmoBar::maxAmmo = 8;
    AmmoBar::currentAmmo = 8;
    step();
    // Unlike the fill, the colour is not eased: one step is enough to reach it. At 4 of 8 rounds
    // each channel is the midpoint, for example green (235 + 255) / 2 = 245.
    expect_color(image_->color, 0, 1, 0);
    AmmoBar::currentAmmo = 0;
    step();
    expect_color(image_->color, 1, 235.0f / 255, 4.0f / 255);
    AmmoBar::currentAmmo = 4;
    step();
    expect_color(image_->color, 0.5f, 245.0f / 255, 2.0f / 255);
}

TEST_F(HudTest, MagazineSizeOfZeroOrLessShowsAnEmptyBarNotNaN) {
    for (float max : {0.0f, -5.0f}) {
        SCOPED_TRACE(max);
        load_hud();
        // A visible fill to begin with, so the bar must actually drain to zero. A NaN share (0 /
        // 0) would stick, since every later lerp starts from the previous fill.
        image_->fill_amount = 0.8f;
        AmmoBar::maxAmmo = max;
        AmmoBar::currentAmmo = 3;
        step(400);
        EXPECT_FALSE(std::isnan(image_->fill_amount));
        EXPECT_NEAR(image_->fill_amount, 0.0f, 1e-4f);
        // For a maximum of -5 the count must still end at 0, not at the negative maximum.
        EXPECT_FLOAT_EQ(AmmoBar::currentAmmo, 0.0f);
        expect_color(image_->color, 1, 235.0f / 255, 4.0f / 255);
    }
}

TEST_F(HudTest, BattleStartingPausedDoesNotFreezeTheBar) {
    // Set before loading, so the very first frames the bar sees have a zero delta. lerpSpeed must
    // stay 0 through them and be taken from the first frame that has a real one.
    eng::Time::set_time_scale(0);
    load_hud();
    AmmoBar::maxAmmo = 10;
    AmmoBar::currentAmmo = 10;
    step(5);
    EXPECT_FLOAT_EQ(bar_->lerpSpeed, 0.0f);  // nothing to measure yet

    eng::Time::set_time_scale(1);
    step();
    EXPECT_NEAR(bar_->lerpSpeed, 4 * kFrame, 1e-6f);
    step(300);
    EXPECT_NEAR(image_->fill_amount, 1.0f, 1e-4f);

    // Taken once: a later slow-motion frame does not change it.
    eng::Time::set_time_scale(0.5f);
    step();
    // Measuring again at half speed would give 2 * kFrame here.
    EXPECT_NEAR(bar_->lerpSpeed, 4 * kFrame, 1e-6f);
}

TEST_F(HudTest, StockTextIsPlainDecimal) {
    load_hud();
    struct Case {
        float total;
        const char* text;
    };
    // Twelve million guards against exponent notation such as 1.2e+07, 50 against trailing zeros,
    // and 1234 against the thousands separator that the button caption does use.
    for (const Case& c : {Case{50, "50"}, Case{2.5f, "2.5"}, Case{-3, "-3"}, Case{0, "0"},
                          Case{12000000, "12000000"}, Case{1234, "1234"}}) {
        AmmoBar::ammoTotal = c.total;
        step();
        EXPECT_EQ(text_->text(), c.text) << c.total;
    }
}

TEST_F(HudTest, BarWithoutItsImageOrLabelStillClamps) {
    load_hud([](eng::World& w) {
        auto& o = w.create("BareBar");
        // ammoBar and ammoText are left unassigned on this bar, so its update has to skip the
        // drawing and still get through the frame.
        o.add_component<AmmoBar>();
    });
    AmmoBar::maxAmmo = 5;
    AmmoBar::currentAmmo = 9;
    step();
    EXPECT_FLOAT_EQ(AmmoBar::currentAmmo, 5.0f);
}

// ---------------------------------------------------------------- buying ammunition

TEST_F(HudTest, FirstPurchaseChargesTheBattleAndRaisesThePrice) {
    load_hud();
    GM::Cash = 2500;
    buy_->Buy_Ammo();
    EXPECT_EQ(GM::Cash, 500);
    EXPECT_FLOAT_EQ(BuyAmmo::extra_Ammo, 50.0f);  // default weapon: Flak88Gun
    EXPECT_EQ(buy_->ammo_cost, 3000);

    // Emptied so that a refused purchase, which must leave 0, can be told from a fresh load of 50.
    // The 500 left is short of the new price of 3000.
    BuyAmmo::extra_Ammo = 0;  // the weapon emptied the mailbox
    buy_->Buy_Ammo();
    EXPECT_EQ(GM::Cash, 500);
    EXPECT_FLOAT_EQ(BuyAmmo::extra_Ammo, 0.0f);
    EXPECT_EQ(buy_->ammo_cost, 3000);
}

// The button shows the price of the next purchase, from the battle's first frame on.
TEST_F(HudTest, PriceClimbsByThousandsAndStopsAtElevenThousand) {
    load_hud();
    step();
    EXPECT_EQ(caption_->text(), "AMMO $2,000");
    GM::Cash = 1000000;
    struct Step { int price; const char* caption; };
    const Step expected[] = {{3000, "AMMO $3,000"},   {4000, "AMMO $4,000"},
                             {5000, "AMMO $5,000"},   {6000, "AMMO $6,000"},
                             {7000, "AMMO $7,000"},   {8000, "AMMO $8,000"},
                             {9000, "AMMO $9,000"},   {10000, "AMMO $10,000"},
                             {11000, "AMMO $11,000"}, {11000, "AMMO $11,000"},
                             {11000, "AMMO $11,000"}};
    // Each click charges the price shown before it, while ammo_cost and the caption already hold
    // the next one. The eleven purchases add up to 76000, well inside the cash set above.
    int paid = 0;
    int price = 2000;
    for (const Step& next : expected) {
        buy_->Buy_Ammo();
        paid += price;
        EXPECT_EQ(buy_->ammo_cost, next.price);
        EXPECT_EQ(caption_->text(), next.caption);
        price = next.price;
    }
    EXPECT_EQ(GM::Cash, 1000000 - paid);

    // Too poor for the next one: nothing bought, the price shown stays.
    GM::Cash = 10999;
    // One dollar short of the 11000 asked.
    buy_->Buy_Ammo();
    EXPECT_EQ(caption_->text(), "AMMO $11,000");
}

TEST_F(HudTest, CashExactlyThePriceBuys) {
    load_hud();
    GM::Cash = 2000;
    buy_->Buy_Ammo();
    EXPECT_EQ(GM::Cash, 0);
    EXPECT_FLOAT_EQ(BuyAmmo::extra_Ammo, 50.0f);
}

TEST_F(HudTest, EachWeaponBuysItsOwnLoad) {
    load_hud();
    // The expected loads are spelled out independently of the button's code. An id not named here
    // is expected to give 50, so a new weapon with another load needs an entry.
    auto expected = [](std::string_view id) {
        for (auto w : {"Avenger", "Strela10", "Tunguska", "TorM2E", "Iron_Dome", "Gepard",
                       "Skyranger35"})
            if (id == w) return 40;
        if (id == "Akash") return 18;
        for (auto w : {"PantsirS2", "S400", "NASAMS", "HQ9", "Arrow3", "OSA"})
            if (id == w) return 36;
        for (auto w : {"Patriot", "Starstreak", "Bavar373"})
            if (id == w) return 32;
        if (id == "M163_Vulcan") return 400;
        return 50;
    };
    for (std::string_view id : ids::kWeapons) {
        // Written after the HUD is loaded, so the button must read the preference at each purchase
        // rather than once at start.
        eng::prefs().set_string("equiped_Weapon", id);
        GM::Cash = 100000;
        // Every purchase raises the price, so price, cash and load are reset to make each weapon's
        // turn independent.
        buy_->ammo_cost = 2000;
        BuyAmmo::extra_Ammo = 0;
        buy_->Buy_Ammo();
        EXPECT_FLOAT_EQ(BuyAmmo::extra_Ammo, float(expected(id))) << id;
    }
    // Depends on the order of ids::kWeapons. Ending on 36 means the 50 expected below must come
    // from the fallback for an unknown id, not from a leftover.
    EXPECT_FLOAT_EQ(BuyAmmo::extra_Ammo, 36.0f);  // the last id, "OSA", is not the default
    eng::prefs().set_string("equiped_Weapon", "NoSuchWeapon");
    buy_->Buy_Ammo();
    EXPECT_FLOAT_EQ(BuyAmmo::extra_Ammo, 50.0f);
}

TEST_F(HudTest, SecondPurchaseBeforeTheWeaponTakesItReplacesTheFirstButBothArePaid) {
    load_hud();
    eng::prefs().set_string("equiped_Weapon", "M163_Vulcan");
    GM::Cash = 10000;
    buy_->Buy_Ammo();
    buy_->Buy_Ammo();
    // The load is assigned, not added: two purchases leave 400 rather than 800, yet cost 2000 and
    // then 3000.
    EXPECT_FLOAT_EQ(BuyAmmo::extra_Ammo, 400.0f);
    EXPECT_EQ(GM::Cash, 10000 - 2000 - 3000);
}

TEST_F(HudTest, ClickPlaysTheButtonSoundEvenWhenTooPoor) {
    load_hud();
    auto* sound = world().find("BuyAmmo")->get_component<eng::AudioSource>();
    GM::Cash = 0;
    buy_->Buy_Ammo();
    // The sound must start before, or regardless of, the check for enough cash; load and price
    // stay as they were.
    EXPECT_TRUE(sound->is_playing());
    EXPECT_FLOAT_EQ(BuyAmmo::extra_Ammo, 0.0f);
    EXPECT_EQ(buy_->ammo_cost, 2000);
}

TEST_F(HudTest, EveryBattleButtonStartsAtTwoThousand) {
    load_hud();
    GM::Cash = 100000;
    buy_->Buy_Ammo();
    // Confirms that the price really rose, without which the 2000 after reloading would prove
    // nothing. The price belongs to the button object, so a new scene's button starts over.
    ASSERT_EQ(buy_->ammo_cost, 3000);
    load_hud();  // the next battle
    EXPECT_EQ(buy_->ammo_cost, 2000);
}

}  // namespace
