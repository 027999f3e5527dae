// The battle controls: the booster buttons and the EMP, pause and quit, the Avenger's switch, the
// laser button and truck, and the controls as a battle scene lays them out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/attackers/enemy_follow.h"
#include "battle/controls/boosters.h"
#include "battle/controls/emp.h"
#include "battle/controls/gun_or_missile_button.h"
#include "battle/controls/laser.h"
#include "battle/controls/laser_button.h"
#include "battle/controls/pause_and_unpause.h"
#include "battle/director/gm.h"
#include "game/campaign_values.h"
#include "game/ids.h"
#include "engine/core/animator.h"
#include "engine/core/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/physics2d.h"
#include "engine/core/time.h"
#include "engine/core/ui/ui.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "scenes/battle_controls.h"
#include "services/ads/local_ad_network.h"
#include "services/service_entry_points.h"
#include "tests/battle/battle_rows.h"
#include "tests/fixtures/headless.h"
#include "weapons/turret/centurion.h"

namespace {

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;

// One index serves every load() in these tests. Tests that load in a loop register it again with a
// new builder each round, so the latest registration has to be the one that runs.
constexpr int kControlsScene = 905;

// Shared fixture. A test builds its objects through load(), steps the world so the components can
// start, then looks them up by name with find() and drives them directly. Many controls keep their
// state in static members, so tests write those statics by hand to set the starting point.
class Controls : public testing_support::HeadlessTest {
protected:
    // The base fixture is set up first, so play_level_one() runs in a prepared world.
    void SetUp() override {
        HeadlessTest::SetUp();
        play_level_one();
    }

    // A scene "USA" with a camera and a HUD canvas; `build` adds the objects under test.
    void load(std::function<void(eng::World&, GameObject& hud)> build) {
        // The lambda holds its own copy of `build`, because the registered scene outlives this
        // call. Builders that capture a test's locals by reference, as the ad tests do with
        // `manager`, need those locals alive whenever the scene is built.
        world().scenes().add(kControlsScene, "USA", [build](eng::World& w) {
            GameObject& cam = w.create("Main Camera");
            cam.set_tag("MainCamera");
            cam.add_component<eng::Camera>().orthographic_size = 20;
            GameObject& hud = eng::ui::make_canvas(w, "HUD", 10);
            build(w, hud);
        });
        // A fatal assertion leaves only the function it stands in, so a failed load ends load()
        // but does not by itself stop the calling test.
        ASSERT_TRUE(load_scene(kControlsScene));
    }

    // The second argument makes the search include inactive objects. Tests rely on it to look up
    // hidden panels, the lowered field and the unlit beam. The check is an EXPECT because gtest's
    // ASSERT macros need a function that returns void.
    GameObject& find(const char* name) {
        GameObject* o = world().find(name, true);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }

    // A manager that keeps the arguments of the last request.
    Admanager& ad_manager(eng::World& w) {
        // Instance is set by hand so that code going through the singleton reaches this object.
        // The reward starts at -1, a value that differs from the 0 a request for double ammo
        // writes, so a test can tell that the request arrived.
        Admanager& m = w.create("AdManager").add_component<Admanager>();
        Admanager::Instance = &m;
        m._DiamondReward = -1;
        return m;
    }

    // A salvo missile hanging still at a point of the sky: an attacker that counts its own kill.
    GameObject& hovering_missile(Vec2 at) {
        // Created straight in the live world, so call it after load(). Zero gravity, a kinematic
        // body and zero speed keep it in place, which means a kill depends on whatever reaches it
        // there. The target lies 30 units straight below, and rb is wired by hand because no scene
        // builder does it here.
        GameObject& o = world().create("HoveringMissile");
        o.set_tag(ids::tag::kMissile);
        o.transform().set_position(Vec3{at.x, at.y, 0});
        auto& rb = o.add_component<eng::Rigidbody2D>();
        rb.set_gravity_scale(0);
        rb.set_body_type(eng::BodyType::Kinematic);
        o.add_component<eng::BoxCollider2D>().set_size({0.5f, 2.8f});
        auto& ef = o.add_component<EnemyFollow>();
        ef.isRocket = true;
        ef.speed = 0;
        ef.target = {at.x, at.y - 30};
        ef.rb = &rb;
        return o;
    }

    // Reads the height from the image's UiRect, which is what the cooldown bar grows, rather than
    // from the sprite.
    float height(const eng::Image& image) {
        return image.game_object().get_component<eng::UiRect>()->size().y;
    }
};

// ---------------------------------------------------------------- boosters

TEST_F(Controls, DoubleAmmoButtonIsOfferedOnlyOnceTheLastDoublingWasUsed) {
    // The case with nothing stored has to run first: prefs survive from one round to the next, so
    // after a stored string it would no longer be a fresh install. The last case shows that the
    // comparison is case-sensitive.
    struct Case {
        const char* stored;  // nullptr: never stored (a fresh install)
        bool interactable;
    };
    for (const Case& c : {Case{nullptr, false}, Case{"DoubleAmmoNotUsed", false},
                          Case{"DoubleAmmoUsed", true}, Case{"doubleammoused", false}}) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        if (c.stored) eng::prefs().set_string("doubleAmmoState", c.stored);
        // All four flags are static and outlive a scene. They start out true here so that the
        // checks below prove the component clears them on startup, instead of finding them false
        // by luck.
        boosters::double_ammo_btn_clicked = boosters::add_free_diamond_btn_clicked = true;
        boosters::activate_EMP_btn_clicked = boosters::is_EMP_activated = true;
        load([](eng::World& w, GameObject& hud) {
            GameObject& b = eng::ui::make_button(hud, "DoubleAmmo", "x2", eng::ui::fill());
            // Starts enabled, so a disabled result can only come from the component writing it.
            b.get_component<eng::Button>()->interactable = true;
            b.add_component<boosters>().doubleAmmoButton = b.get_component<eng::Button>();
        });
        step();
        EXPECT_EQ(find("DoubleAmmo").get_component<eng::Button>()->interactable, c.interactable);
        EXPECT_EQ(boosters::doubleAmmoState, c.stored ? c.stored : "");
        EXPECT_FALSE(boosters::double_ammo_btn_clicked || boosters::add_free_diamond_btn_clicked ||
                     boosters::activate_EMP_btn_clicked || boosters::is_EMP_activated);
    }
}

TEST_F(Controls, AdButtonsMarkWhichOneAskedAndShowAnUnavailableAdForTwoSeconds) {
    Admanager* manager = nullptr;
    load([&](eng::World& w, GameObject& hud) {
        manager = &ad_manager(w);
        GameObject& click = w.create("Click");
        click.add_component<eng::AudioSource>("click");
        // The click sound is reached through a static pointer, so it must point at an object of
        // this scene before any booster button is pressed.
        mainmenuplay::buttonSound1 = &click;
        GameObject& panel = eng::ui::make_panel(hud, "NoAd", eng::ui::fill(), {0, 0, 0, 1});
        panel.set_active(false);
        w.create("Boosters").add_component<boosters>().adUnavailable = &panel;
    });
    step();
    auto* b = find("Boosters").get_component<boosters>();

    // Set to the opposite of what the request should leave behind, so the false below shows that
    // DoubleAmmo() wrote it.
    manager->_PauseGame = true;
    b->DoubleAmmo();
    EXPECT_TRUE(boosters::double_ammo_btn_clicked);
    EXPECT_FALSE(boosters::add_free_diamond_btn_clicked);
    EXPECT_FALSE(manager->_PauseGame);
    EXPECT_EQ(manager->_DiamondReward, 0);
    EXPECT_FALSE(find("NoAd").active_self());  // the ad was available

    boosters::IsAdunavailable = true;  // as the reward handler reports a failed showing
    // The unavailable flag is already up when this request is made, so the panel shows at once.
    // The two waits bracket its two seconds: still visible after 1.9 s, gone after 2.1 s, and the
    // flag is lowered with it.
    b->AddFreeDiamond();
    EXPECT_TRUE(boosters::add_free_diamond_btn_clicked);
    EXPECT_FALSE(boosters::double_ammo_btn_clicked);
    EXPECT_TRUE(find("NoAd").active_self());
    step_seconds(1.9f);
    EXPECT_TRUE(find("NoAd").active_self());
    step_seconds(0.2f);
    EXPECT_FALSE(find("NoAd").active_self());
    EXPECT_FALSE(boosters::IsAdunavailable);
}

TEST_F(Controls, EmpButtonAsksForTheAdAndRestartsItsCooldownBarFromEmpty) {
    // The player closes the house ad at once: it holds game time while it is up.
    platform::LocalAdNetwork::install().script_user_action(
        platform::LocalAdNetwork::UserAction::Skip);
    // Filled in by the builder while the scene loads, so it is valid only after load() returns.
    Admanager* manager = nullptr;
    load([&](eng::World& w, GameObject& hud) {
        manager = &ad_manager(w);
        GameObject& button =
            eng::ui::make_button(hud, "EMPButton", "",
                                 eng::ui::at(eng::ui::kCenter, {}, {120, 60}));
        // The bar is built at its full size, 120 by 60. The cooldown then changes only the height,
        // at one unit per second, so its height in units equals the seconds elapsed.
        GameObject& bar = eng::ui::make_image(
            button, "Cooldown", eng::ui::at(eng::ui::kBottom, {}, {120, 60}));
        button.add_component<boosters>()._cooldownbutton = bar.get_component<eng::Image>();
    });
    step();
    auto* b = find("EMPButton").get_component<boosters>();
    eng::Image& bar = *find("Cooldown").get_component<eng::Image>();

    b->ActivateEMP(true);
    EXPECT_TRUE(boosters::activate_EMP_btn_clicked);
    EXPECT_TRUE(manager->_PauseGame);
    EXPECT_FLOAT_EQ(height(bar), 0.0f);
    step_seconds(30);
    EXPECT_NEAR(height(bar), 30.0f, 0.2f);  // linear
    EXPECT_FLOAT_EQ(bar.game_object().get_component<eng::UiRect>()->size().x, 120.0f);

    // Pressed again midway: empty at once, and the old bar no longer pushes it up.
    b->ActivateEMP(false);
    EXPECT_FLOAT_EQ(height(bar), 0.0f);
    // 15 s after the second press the bar stands at 15. Had the first fill kept running from 30,
    // it would be near 45. Another 50 s makes 65 s in total, past the end of the fill, and the
    // height stays at 60.
    step_seconds(15);
    EXPECT_NEAR(height(bar), 15.0f, 0.2f);
    step_seconds(50);
    EXPECT_FLOAT_EQ(height(bar), 60.0f);
}

TEST_F(Controls, EmpRewardRaisesTheFieldForSixtySecondsAndASecondOneStartsItOver) {
    load([](eng::World& w, GameObject&) {
        GameObject& field = w.create("Field");
        field.set_active(false);
        w.create("EMP").add_component<EMP>().emp = &field;
    });
    GameObject& field = find("Field");
    // With no reward pending, the component must leave the field down however many steps pass.
    step(10);
    EXPECT_FALSE(field.active_self());

    // The flag is a one-shot request: EMP picks it up on the next step, raises the field and
    // lowers the flag again, so one reward is not counted twice.
    boosters::is_EMP_activated = true;
    step();
    EXPECT_TRUE(field.active_self());
    EXPECT_FALSE(boosters::is_EMP_activated);
    step_seconds(40);
    boosters::is_EMP_activated = true;  // a second reward while it is up
    step();
    // The first reward alone would have ended at 60 s. The second came at 40 s, so the field must
    // still stand at 98 s and fall about 60 s after that second reward, between 58 s and 60.1 s.
    step_seconds(58);
    EXPECT_TRUE(field.active_self());  // 98 s after the first reward
    step_seconds(2.1f);
    EXPECT_FALSE(field.active_self());

    // The timer runs in game time: a pause holds the field up.
    boosters::is_EMP_activated = true;
    step();
    // At time scale 0 the 90 stepped seconds add nothing to game time. Nearly the whole minute is
    // therefore still left when the scale returns to 1, and 60.1 s more brings the field down.
    eng::Time::set_time_scale(0);
    step_seconds(90);
    EXPECT_TRUE(field.active_self());
    eng::Time::set_time_scale(1);
    step_seconds(60.1f);
    EXPECT_FALSE(field.active_self());
}

// ---------------------------------------------------------------- pause and quit

TEST_F(Controls, PauseButtonPausesAtFullSpeedAndResumesFromAnyOtherSpeed) {
    // The button decides by the time scale alone: exactly 1 means pause, anything else means
    // resume at 1. It keeps no paused flag of its own, so a stop or slow motion set elsewhere is
    // also ended by a press.
    load([](eng::World& w, GameObject& hud) {
        GameObject& menu = eng::ui::make_panel(hud, "PauseMenu", eng::ui::fill(), {0, 0, 0, 1});
        menu.set_active(false);
        w.create("Pause").add_component<PauseAndUnpause>().pause_menu = &menu;
    });
    auto* p = find("Pause").get_component<PauseAndUnpause>();
    GameObject& menu = find("PauseMenu");

    p->PauseAndUnpauseGame();
    EXPECT_EQ(eng::Time::time_scale(), 0.0f);
    EXPECT_TRUE(eng::AudioSource::global_pause());
    EXPECT_TRUE(menu.active_self());
    p->PauseAndUnpauseGame();
    EXPECT_EQ(eng::Time::time_scale(), 1.0f);
    EXPECT_FALSE(eng::AudioSource::global_pause());
    EXPECT_FALSE(menu.active_self());

    for (float other : {0.0f, 0.5f}) {  // a tutorial's stop, a slow motion
        eng::Time::set_time_scale(other);
        p->PauseAndUnpauseGame();
        EXPECT_EQ(eng::Time::time_scale(), 1.0f) << other;
        EXPECT_FALSE(menu.active_self());
    }
}

// SoundState 1 means sound is off, and it must stay off after resuming and after quitting. The
// values 0 and 2 both bring the sound back. No pause_menu is assigned, so the same calls also run
// without a menu.
TEST_F(Controls, ResumingAndQuittingLeaveSoundSwitchedOffInTheSettingsOff) {
    struct Case {
        int sound_state;
        bool paused_after;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.sound_state);
        eng::prefs().set_int("SoundState", c.sound_state);
        load([](eng::World& w, GameObject&) {
            w.create("Pause").add_component<PauseAndUnpause>();
        });
        auto* p = find("Pause").get_component<PauseAndUnpause>();
        p->PauseAndUnpauseGame();
        p->PauseAndUnpauseGame();
        EXPECT_EQ(eng::AudioSource::global_pause(), c.paused_after);

        // Forces the fully paused state before quitting, so QuitMission() itself has to restore
        // the time scale and choose the sound state from the setting.
        eng::AudioSource::set_global_pause(true);
        eng::Time::set_time_scale(0);
        p->QuitMission();
        EXPECT_EQ(eng::Time::time_scale(), 1.0f);
        EXPECT_EQ(eng::AudioSource::global_pause(), c.paused_after);
        // The global pause is static, so the round that leaves it on must not pass it to the next
        // round or test.
        eng::AudioSource::set_global_pause(false);
    }
}

TEST_F(Controls, QuittingARageBattleGoesToTheNationSelectWithNothingBooked) {
    // Stands in for a rage battle in progress. The 5000 experience is there to be lost: if
    // quitting booked it, the stored value compared at the end would change.
    GM::IsCapitalRageMode = true;
    GM::IsProtectedBuildingHit = true;
    GM::Experience = 5000;
    load([](eng::World& w, GameObject&) { w.create("Pause").add_component<PauseAndUnpause>(); });
    // Both reads use -1 as the default, so a key that was never stored compares equal as long as
    // quitting does not create it.
    const float stored_xp = eng::prefs().get_float("currentExperience", -1);
    find("Pause").get_component<PauseAndUnpause>()->QuitMission();
    // The scene change requested by QuitMission() is checked after a step, once the world has had
    // a chance to carry it out.
    step();
    EXPECT_EQ(world().active_scene_index(), ids::scene::kLevels);
    EXPECT_FALSE(GM::is_rage_battle());
    EXPECT_FALSE(GM::IsProtectedBuildingHit);
    EXPECT_FALSE(LevelChanger::fade);
    EXPECT_EQ(eng::prefs().get_float("currentExperience", -1), stored_xp);
}

// ---------------------------------------------------------------- gun / missile switch

TEST_F(Controls, SwitchShowsOnlyForTheAvengerAndEveryBattleStartsInGunMode) {
    struct Case {
        const char* equipped;  // nullptr: nothing stored (the starter gun)
        bool shown;
    };
    for (const Case& c : {Case{"Avenger", true}, Case{"Tunguska", false}, Case{nullptr, false}}) {
        SCOPED_TRACE(c.equipped ? c.equipped : "(none)");
        if (c.equipped) eng::prefs().set_string("equiped_Weapon", c.equipped);
        // Both mode flags are static and carry over between battles, so the component has to reset
        // the pair when it starts. A single flag changed alone would leave the two contradicting
        // each other.
        GunOrMissileButton::isGun = false;  // left in missile mode by the last battle
        GunOrMissileButton::isMissile = true;
        load([](eng::World& w, GameObject& hud) {
            GameObject& b = eng::ui::make_button(hud, "Switch", "", eng::ui::fill(), "ui/icon_gun");
            b.add_component<GunOrMissileButton>().btn_sprites = {"ui/icon_gun", "ui/icon_missile"};
        });
        step();
        EXPECT_EQ(find("Switch").active_self(), c.shown);
        if (c.shown) {
            EXPECT_TRUE(GunOrMissileButton::isGun && !GunOrMissileButton::isMissile);
        }
    }
}

// The two flags must stay opposites, and btn_sprites is read by mode: the first entry is the gun
// picture, the second the missile picture.
TEST_F(Controls, SwitchTogglesModeAndPicture) {
    eng::prefs().set_string("equiped_Weapon", "Avenger");
    load([](eng::World& w, GameObject& hud) {
        GameObject& b = eng::ui::make_button(hud, "Switch", "", eng::ui::fill(), "ui/icon_gun");
        b.add_component<eng::AudioSource>("click2");
        b.add_component<GunOrMissileButton>().btn_sprites = {"ui/icon_gun", "ui/icon_missile"};
    });
    step();
    GameObject& b = find("Switch");
    auto* sw = b.get_component<GunOrMissileButton>();
    auto* image = b.get_component<eng::Image>();
    auto* sound = b.get_component<eng::AudioSource>();

    sw->SwitchFiringSystem();
    EXPECT_TRUE(!GunOrMissileButton::isGun && GunOrMissileButton::isMissile);
    EXPECT_EQ(image->sprite(), "ui/icon_missile");
    EXPECT_TRUE(sound->is_playing());
    // Silenced here so that the second is_playing() check proves the second switch played the
    // sound, not that the first was still sounding.
    sound->stop();
    sw->SwitchFiringSystem();
    EXPECT_TRUE(GunOrMissileButton::isGun && !GunOrMissileButton::isMissile);
    EXPECT_EQ(image->sprite(), "ui/icon_gun");
    EXPECT_TRUE(sound->is_playing());
}

// ---------------------------------------------------------------- laser

class LaserControls : public Controls {
protected:
    // Both prefs are written before the scene loads, because the truck and button take their state
    // from them when they start. The step afterwards lets that happen before a test reads the
    // label or the button.
    void load_laser(int diamonds, int owned) {
        eng::prefs().set_int("diamond", diamonds);
        eng::prefs().set_int("isLaserTruckOwned", owned);
        load([](eng::World& w, GameObject& hud) {
            GameObject& truck = w.create("Truck");
            auto& anim = truck.add_component<eng::Animator>();
            anim.add_state("Idle", 0, true);
            // Starts as true so that the test for an idle truck shows Laser switching it off.
            anim.add_bool("FireLaser", true);
            truck.add_component<Laser>();
            GameObject& beam = w.create("Beam");
            beam.set_active(false);
            GameObject& button = eng::ui::make_button(hud, "LaserButton", "", eng::ui::fill());
            button.add_component<eng::AudioSource>("click");
            GameObject& label = eng::ui::make_text(hud, "Shots", eng::ui::fill(), "");
            auto& lb = button.add_component<LaserButton>();
            lb.LaserTruck = &truck;
            lb.laserbutton = button.get_component<eng::Button>();
            lb.laserBeam = &beam;
            lb.AvailableBeamShots = label.get_component<eng::Text>();
        });
        step();
        lb_ = find("LaserButton").get_component<LaserButton>();
    }
    std::string label() { return find("Shots").get_component<eng::Text>()->text(); }
    bool interactable() { return find("LaserButton").get_component<eng::Button>()->interactable; }
    bool firing_bool() {
        return find("Truck").get_component<eng::Animator>()->get_bool("FireLaser");
    }

    // Points into the scene loaded last. Each load_laser() replaces it, so do not keep a copy
    // across loads.
    LaserButton* lb_ = nullptr;
};

// The label shows whole shots, diamonds divided by five and rounded down: 12 give 2, the 7 left
// after one shot give 1, and the 2 left after another give 0.
TEST_F(LaserControls, ShotsCostFiveDiamondsAndTheBeamBurnsFourSeconds) {
    load_laser(12, 1);
    EXPECT_EQ(label(), "2");
    EXPECT_FALSE(firing_bool());  // the truck starts idle
    EXPECT_EQ(Laser::animator.get(), find("Truck").get_component<eng::Animator>());

    lb_->shotLaser();
    step();
    EXPECT_EQ(LaserButton::laserstate, 1);
    EXPECT_TRUE(find("Beam").active_self());
    EXPECT_TRUE(firing_bool());
    EXPECT_FALSE(interactable());
    EXPECT_EQ(eng::prefs().get_int("diamond", -1), 7);
    EXPECT_EQ(label(), "1");

    // laserstate is 1 while the beam burns, and a press in that state takes no diamonds. The waits
    // bracket the burn: still lit just after 3.8 s, out by 4.1 s.
    lb_->shotLaser();  // while the beam burns: nothing, and free
    EXPECT_EQ(eng::prefs().get_int("diamond", -1), 7);
    step_seconds(3.8f);
    EXPECT_TRUE(find("Beam").active_self());
    step_seconds(0.3f);
    EXPECT_EQ(LaserButton::laserstate, 0);
    EXPECT_FALSE(find("Beam").active_self());
    EXPECT_FALSE(firing_bool());
    EXPECT_TRUE(interactable());

    lb_->shotLaser();
    // Longer than the four-second burn, so the next press is refused for lack of diamonds and not
    // because a beam is still lit.
    step_seconds(4.2f);
    EXPECT_EQ(eng::prefs().get_int("diamond", -1), 2);
    EXPECT_EQ(label(), "0");
    lb_->shotLaser();  // 2 diamonds pay for no shot: only the click
    EXPECT_TRUE(find("LaserButton").get_component<eng::AudioSource>()->is_playing());
    EXPECT_EQ(LaserButton::laserstate, 0);
    EXPECT_FALSE(find("Beam").active_self());
    EXPECT_EQ(eng::prefs().get_int("diamond", -1), 2);
}

// 50 diamonds cover ten shots, so a disabled button can only come from ownership. Owned value 2 is
// neither yes nor no: truck and button stay active, just as the builder made them.
TEST_F(LaserControls, TruckAndButtonFollowOwnershipAndOddValuesLeaveTheScene) {
    struct Case {
        int owned;
        bool truck, button;
    };
    for (const Case& c : {Case{1, true, true}, Case{0, false, false}, Case{2, true, true}}) {
        SCOPED_TRACE(c.owned);
        load_laser(50, c.owned);
        EXPECT_EQ(find("Truck").active_self(), c.truck);
        EXPECT_EQ(interactable(), c.button);
    }
}

// ---------------------------------------------------------------- the controls in a battle scene

class BattleControls : public Controls {
protected:
    // Builds the same controls a battle scene uses, around a GM whose object is inactive. The
    // builder fills in the GM's references, such as centurion, which tests then reach through gm_.
    // The lookup must include inactive objects to find it.
    void load_battle_controls() {
        load([](eng::World& w, GameObject& hud) {
            GameObject& director = w.create("GM");
            director.set_active(false);  // its waves are not under test
            scenes::build_battle_controls(w, hud, director.add_component<GM>());
        });
        gm_ = world().find("GM", true)->get_component<GM>();
        step();
    }
    GM* gm_ = nullptr;
};

TEST_F(BattleControls, EmpFieldIsTheOnlyKillLayerObjectAndCoversTheWholeSky) {
    load_battle_controls();
    std::vector<GameObject*> on_kill_layer;
    // The walk visits inactive objects too, which matters because the field is down at the start.
    // Exactly one hit means nothing else on this layer could account for the kills in the tests
    // below.
    world().for_each_object([&](GameObject& o) {
        if (o.layer() == ids::kKillLayer) on_kill_layer.push_back(&o);
    });
    ASSERT_EQ(on_kill_layer.size(), 1u);
    GameObject& field = *on_kill_layer[0];
    EXPECT_FALSE(field.active_self());
    // Raised and stepped first, so the bounds are those of the field in play. They must span at
    // least -40 to 40 across and -17 to 20 up.
    field.set_active(true);
    step();
    eng::Rect r = field.get_component<eng::BoxCollider2D>()->bounds();
    EXPECT_LE(r.x, -40.0f);
    EXPECT_GE(r.x + r.w, 40.0f);
    EXPECT_LE(r.y, -17.0f);
    EXPECT_GE(r.y + r.h, 20.0f);
}

TEST_F(BattleControls, EmpRewardBringsDownAttackersAllOverTheSky) {
    load_battle_controls();
    // A Ref turns false once its object is destroyed, so it can be tested after the kill, when a
    // raw pointer would dangle.
    std::vector<eng::Ref<GameObject>> missiles;
    for (Vec2 at : {Vec2{-36, 18}, Vec2{0, 0}, Vec2{35, -14}})
        missiles.emplace_back(&hovering_missile(at));
    // Steps without the field first: the missiles must survive on their own, so that their loss
    // afterwards is the EMP's doing. The points lie near opposite edges and in the middle, and
    // each missile adds one to missilehit.
    step(5);
    for (auto& m : missiles) ASSERT_TRUE(m);

    boosters::is_EMP_activated = true;
    step(5);
    for (auto& m : missiles) EXPECT_FALSE(m);
    EXPECT_EQ(GM::missilehit, 3);
    // And whatever flies in while the field is up.
    eng::Ref<GameObject> late(&hovering_missile({10, 10}));
    step(5);
    EXPECT_FALSE(late);
}

TEST_F(BattleControls, PauseButtonAndMenuWork) {
    load_battle_controls();
    ASSERT_TRUE(click_button("PauseButton"));
    EXPECT_EQ(eng::Time::time_scale(), 0.0f);
    EXPECT_TRUE(find("PauseMenu").active_in_hierarchy());
    ASSERT_TRUE(click_button("ResumeButton"));
    EXPECT_EQ(eng::Time::time_scale(), 1.0f);
    EXPECT_FALSE(find("PauseMenu").active_in_hierarchy());

    // Paused again on purpose, so quitting starts from time scale 0 and has to set it back to 1
    // for the next scene.
    ASSERT_TRUE(click_button("PauseButton"));
    ASSERT_TRUE(click_button("QuitButton"));
    step();
    EXPECT_EQ(world().active_scene_index(), ids::scene::kLevels);
    EXPECT_EQ(eng::Time::time_scale(), 1.0f);
}

TEST_F(BattleControls, OwnedLaserTruckBeamSweepsDownAttackersInTheSky) {
    eng::prefs().set_int("isLaserTruckOwned", 1);
    // Pays for exactly one shot, which is why the label reads 0 at the end.
    eng::prefs().set_int("diamond", 5);
    load_battle_controls();
    // The tag search passes over inactive objects, unlike find(), so a null result means the beam
    // is unlit and a non-null one that it is burning.
    GameObject* beam = world().find_with_tag(ids::tag::kLaser);
    EXPECT_EQ(beam, nullptr);  // inactive until fired
    eng::Ref<GameObject> high(&hovering_missile({-35, 12}));
    eng::Ref<GameObject> low(&hovering_missile({10, 8}));
    step(10);
    ASSERT_TRUE(high && low);

    ASSERT_TRUE(click_button("LaserButton"));
    EXPECT_EQ(LaserButton::laserstate, 1);
    EXPECT_NE(world().find_with_tag(ids::tag::kLaser), nullptr);
    // Just past the four-second burn. The missiles hang 45 units apart, so one shot must sweep
    // across both before the beam goes out.
    step_seconds(4.1f);
    EXPECT_FALSE(high);
    EXPECT_FALSE(low);
    EXPECT_EQ(GM::missilehit, 2);
    EXPECT_EQ(world().find_with_tag(ids::tag::kLaser), nullptr);
    EXPECT_EQ(find("BeamShots").get_component<eng::Text>()->text(), "0");
}

TEST_F(BattleControls, SwitchIsTaggedAndShownWithTheAvenger) {
    eng::prefs().set_string("equiped_Weapon", "Avenger");
    load_battle_controls();
    // Found by tag, then clicked by the name it carries, so the test does not depend on what the
    // scene calls the button. The battle starts in gun mode, so a single click must give missile
    // mode.
    GameObject* sw = world().find_with_tag(ids::tag::kGunMissileBtn);
    ASSERT_NE(sw, nullptr);
    ASSERT_TRUE(click_button(sw->name()));
    EXPECT_TRUE(GunOrMissileButton::isMissile);
}

TEST_F(BattleControls, OwnedTurretShootsDownALowAttacker) {
    // The turret draws on this stored ammo, so a value below 100 at the end shows that the kill
    // was paid for with its own shots.
    eng::prefs().set_float("centurionAmmo", 100);
    load_battle_controls();
    GameObject* turret = gm_->centurion.get();
    ASSERT_NE(turret, nullptr);
    // The builder leaves the turret inactive even with ammo stored; the test has to switch it on
    // before it can fire.
    EXPECT_FALSE(turret->active_self());
    EXPECT_NE(turret->get_component<Centurion>(), nullptr);

    eng::Ref<GameObject> target(&hovering_missile({14, -10}));
    turret->set_active(true);  // as the director does for an owned turret
    step_seconds(2);
    EXPECT_FALSE(target);
    EXPECT_EQ(GM::missilehit, 1);
    EXPECT_LT(eng::prefs().get_float("centurionAmmo", 0), 100.0f);
}

}  // namespace
