// What every weapon shares: the one-battle ammunition doubling, statistics read with their
// defaults, the draw of the defence position and facing, the mailbox, and the pointer test.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "battle/hud/ammo_bar.h"
#include "battle/hud/buy_ammo.h"
#include "engine/core/camera.h"
#include "engine/core/ui/ui.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "tests/fixtures/headless.h"
#include "weapons/frame/weapon_frame.h"
#include "weapons/frame/weapon_log.h"

namespace {

// Exercises the shared weapon base through a thin probe subclass and reads the outcome from the
// preference store, static fields and the probe's transform. SetUp loads a small scene before each
// test, and that scene's builder fills the two position references that weapon() hands to the
// probe it creates. Stock, multiplier and mailbox steps are called on the class itself, while
// placement, pointer and voice steps need a probe in the world. Preferences and the mailbox are
// shared state, so the order of calls inside a test matters.
constexpr int kFrameScene = 905;

// Opens the frame's steps to the test, as a weapon class uses them.
class ProbeWeapon : public WeaponFrame {
public:
    // The name ties the probe to the Patriot_ preference keys: a value stored under
    // Patriot_max_missiles comes back from catalogue_stat(0).
    ProbeWeapon() : WeaponFrame("Patriot") {}
    using WeaponFrame::aim_point;
    using WeaponFrame::battle_stock;
    using WeaponFrame::consume_ammo_multiplier;
    using WeaponFrame::find_voice;
    using WeaponFrame::play_voice;
    using WeaponFrame::pressed_on_sky;
    using WeaponFrame::read_pointer;
    using WeaponFrame::take_bought;
    using WeaponFrame::take_defence_position;

    // Latched and never cleared, so a press seen in one frame can still be checked after further
    // steps.
    bool pressed_seen = false;
    void update() override {
        read_pointer();
        if (pressed_on_sky()) pressed_seen = true;
    }
};

class WeaponFrameTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Registration alone builds nothing; positions_ is filled when load_scene runs this
        // builder at the end of SetUp.
        world().scenes().add(kFrameScene, "USA", [this](eng::World& w) {
            eng::GameObject& cam = w.create("Main Camera");
            cam.set_tag("MainCamera");
            cam.add_component<eng::Camera>().orthographic_size = 20;
            for (int i = 0; i < 2; ++i) {
                eng::GameObject& pos = w.create("DefensePosition");
                // Index 0 is the left position and index 1 the right one; the draw test relies on
                // this order.
                pos.transform().set_position({i == 0 ? -34.0f : 34.0f, -17, 0});
                positions_[std::size_t(i)] = pos;
            }
            eng::GameObject& hud = eng::ui::make_canvas(w, "HUD", 10);
            eng::ui::make_button(hud, "Pause", "II", eng::ui::at(eng::ui::kTopLeft, {0, 0}, {200, 200}),
                                 "ui/button", 24);
        });
        ASSERT_TRUE(load_scene(kFrameScene));
    }

    // Each call creates another object at x 0, so a move to either position shows in x. Call it
    // after the scene has loaded, or defensePos receives empty references.
    ProbeWeapon& weapon(float own_y = -15) {
        eng::GameObject& o = world().create("Weapon");
        o.transform().set_position({0, own_y, 0});
        ProbeWeapon& w = o.add_component<ProbeWeapon>();
        w.defensePos = positions_;
        return w;
    }
    std::array<eng::Ref<eng::GameObject>, 2> positions_;
};

TEST_F(WeaponFrameTest, DoublingLastsExactlyOneBattle) {
    eng::prefs().set_int("Ammo_Multiplier", 2);
    eng::prefs().set_string("doubleAmmoState", "DoubleAmmoNotUsed");
    // The multiplier is kept in first because the store holds only 1 once it has been consumed,
    // and the stock for this battle is worked out from it afterwards.
    const int first = ProbeWeapon::consume_ammo_multiplier();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(eng::prefs().get_int("Ammo_Multiplier", 0), 1);
    EXPECT_EQ(eng::prefs().get_string("doubleAmmoState"), "DoubleAmmoUsed");
    EXPECT_EQ(ProbeWeapon::consume_ammo_multiplier(), 1);
    // Four times the statistic in the doubled battle, twice in the next.
    EXPECT_FLOAT_EQ(ProbeWeapon::battle_stock(32, first), 128);
    EXPECT_FLOAT_EQ(ProbeWeapon::battle_stock(32, 1), 64);
}

TEST_F(WeaponFrameTest, EveryBattleMarksTheDoublingUsed) {
    // A fresh profile has no state at all; the first battle writes it.
    EXPECT_EQ(ProbeWeapon::consume_ammo_multiplier(), 1);
    EXPECT_EQ(eng::prefs().get_string("doubleAmmoState"), "DoubleAmmoUsed");
}

TEST_F(WeaponFrameTest, StoredStatisticsFallBackToTheDefault) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case { bool store; float stored; float expect; };
    // The absent case has to lead, since a stored key stays for the cases after it. Zero is a
    // valid statistic and is returned as such; negative and non-finite values give the default.
    for (const Case& c : {Case{false, 0, 32}, Case{true, 48, 48}, Case{true, 0, 0},
                          Case{true, nan, 32}, Case{true, inf, 32}, Case{true, -inf, 32},
                          Case{true, -4, 32}}) {
        if (c.store) eng::prefs().set_float("Patriot_max_missiles", c.stored);  // absent first
        EXPECT_FLOAT_EQ(WeaponFrame::read_stat("Patriot_max_missiles", 32), c.expect) << c.stored;
        // The catalogue carries its own default for index 0, and it must also be 32 for the
        // fallback cases to agree.
        EXPECT_FLOAT_EQ(weapon().catalogue_stat(0), c.expect) << c.stored;
    }
}

TEST_F(WeaponFrameTest, DefencePositionIsDrawnThreeTimesInFour) {
    int at0 = 0;
    constexpr int kDraws = 400;
    for (int i = 0; i < kDraws; ++i) {
        ProbeWeapon& w = weapon(-15.5f);
        // Position1 asks for the mirrored facing when index 1 is drawn; Position0, used further
        // down, mirrors at index 0.
        const int pos = w.take_defence_position(MirroredAt::Position1);
        const eng::Vec3 p = w.transform().position();
        EXPECT_FLOAT_EQ(p.x, pos == 0 ? -34.0f : 34.0f);
        EXPECT_FLOAT_EQ(p.y, -15.5f);  // keeps its own height
        EXPECT_EQ(w.mirrored(), pos == 1);
        at0 += pos == 0;
        eng::destroy(w.game_object());
    }
    // The expected count is 300 of 400 and the tolerance allows about 28 either way. The standard
    // deviation is near 0.022, so 0.07 is a little over three of them.
    EXPECT_NEAR(at0 / float(kDraws), 0.75f, 0.07f);

    ProbeWeapon& gun = weapon(-15.5f);
    // With true as the second argument y is taken from the position as well, so -15.5 becomes -17.
    const int pos = gun.take_defence_position(MirroredAt::Position0, true);
    EXPECT_EQ(gun.mirrored(), pos == 0);
    EXPECT_FLOAT_EQ(gun.transform().position().y, -17.0f);  // the whole position
}

TEST_F(WeaponFrameTest, MailboxEmptiesIntoTheStockOnce) {
    float stock = 10;
    // The field is static, so a purchase waits there until a weapon collects it. Zeroing it on
    // collection keeps the same 32 from being added twice.
    BuyAmmo::extra_Ammo = 32;
    EXPECT_TRUE(ProbeWeapon::take_bought(stock));
    EXPECT_FLOAT_EQ(stock, 42);
    EXPECT_FLOAT_EQ(BuyAmmo::extra_Ammo, 0);
    EXPECT_FALSE(ProbeWeapon::take_bought(stock));
    EXPECT_FLOAT_EQ(stock, 42);
}

TEST_F(WeaponFrameTest, PressOnAControlIsNoShotAndTheSkyIs) {
    ProbeWeapon& w = weapon();
    step();
    tap({100, 100});  // on the button
    step(2);
    EXPECT_FALSE(w.pressed_seen);
    tap({640, 200});
    step(2);
    EXPECT_TRUE(w.pressed_seen);
    // The tap lies 200 of 720 pixels below the top edge of a view 40 units high. That is 11.11
    // units down from y 20, so the aim is at about 8.89.
    const eng::Vec2 at = w.aim_point();
    EXPECT_NEAR(at.x, 0, 0.1f);
    EXPECT_NEAR(at.y, 20 - 200 / 720.0f * 40, 0.1f);
}

TEST_F(WeaponFrameTest, MissingVoiceIsSilent) {
    ProbeWeapon& w = weapon();
    w.find_voice();
    EXPECT_FALSE(w.noAmmo_AudioSource);
    w.play_voice();  // nothing to play, nothing fails
    eng::GameObject& voice = world().create("Voice");
    voice.set_tag("CommandVoiceOver");
    voice.add_component<eng::AudioSource>("voice_out_of_ammo");
    // The look-up can be repeated: it now finds the tagged object that was created after the
    // first, empty result.
    w.find_voice();
    EXPECT_TRUE(w.noAmmo_AudioSource);
}

TEST_F(WeaponFrameTest, KillsAreCreditedToWhatBroughtThemDown) {
    // Credit follows three rules here: the Antimissile tag credits the equipped weapon, a
    // KillCredit label credits that label, and otherwise the killer's own tag is the name.
    weapon_log::set_equipped("Patriot");
    eng::GameObject& shot = world().create("Interceptor");
    shot.set_tag("Antimissile");
    eng::GameObject& turret_round = world().create("TurretRound");
    turret_round.set_tag("Player_Shell");
    turret_round.add_component<KillCredit>().label = "Centurion";
    eng::GameObject& blast = world().create("Blast");
    blast.set_tag("NukeExplosion");
    for (eng::GameObject* killer : {&shot, &shot, &turret_round, &blast}) {
        // The killer is noted before the kill is booked, because book_kill takes no argument and
        // credits the one noted last.
        weapon_log::note_killer(*killer);
        weapon_log::book_kill();
    }
    EXPECT_EQ(weapon_log::kills("Patriot"), 2);
    EXPECT_EQ(weapon_log::kills("Centurion"), 1);
    EXPECT_EQ(weapon_log::kills("NukeExplosion"), 1);
}

}  // namespace
