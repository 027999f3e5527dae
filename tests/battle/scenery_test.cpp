// Weapon activation and the scenery helpers of a battle scene.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "battle/director/gm.h"
#include "battle/scenery/camera_ratio.h"
#include "battle/scenery/defense_weapon_spawner.h"
#include "battle/scenery/exp_timer.h"
#include "battle/scenery/missile_explosion.h"
#include "battle/scenery/object_deactivate_timer.h"
#include "battle/scenery/object_rotation.h"
#include "battle/scenery/sky_and_land_selector.h"
#include "battle/scenery/sky_type.h"
#include "game/ids.h"
#include "battle/wallet/gmaster.h"
#include "engine/core/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/sprite_renderer.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "tests/fixtures/headless.h"

namespace {

using W = DefenseWeaponSpawner;

// --- weapon activation ---

class WeaponActivation : public testing_support::HeadlessTest {
protected:
    // build() refills this list; after the objects are destroyed it holds dead pointers until the
    // next build(), so active() must not be called in between.
    std::vector<eng::GameObject*> weapons;  // carousel order, all inactive

    // Every weapon object wired to its field by name, then the spawner created (its awake runs
    // with the wiring in place, as in a loaded scene).
    void build(bool wire_all = true, std::string_view skip = {}) {
        // Pairs each object name with a pointer to the spawner field it belongs in, so one loop
        // can wire them all. The names double as the stored ids: an id in ids::kWeapons with no
        // row here would leave active() empty and fail the first test.
        static const std::pair<std::string_view, eng::Ref<eng::GameObject> W::*> wiring[] = {
            {"Flak88Gun", &W::flak88Gun},   {"M19", &W::M19},
            {"Shilka", &W::shilka},         {"Nike_Hercules", &W::Nike_Hercules},
            {"Avenger", &W::avenger},       {"Akash", &W::akash},
            {"Strela10", &W::strela10},     {"Tunguska", &W::tunguska},
            {"TorM2E", &W::torM2E},         {"PantsirS2", &W::pantsirS2},
            {"Iron_Dome", &W::iron_dome},   {"NASAMS", &W::nasams},
            {"HQ9", &W::hq9},               {"S400", &W::s400},
            {"Patriot", &W::patriot},       {"Indian_Shilka", &W::indian_Shilka},
            {"Starstreak", &W::starstreak}, {"Gepard", &W::gepard},
            {"IRIST", &W::irist},           {"DavidSling", &W::davidSling},
            {"THAAD", &W::thaad},           {"S500", &W::s500},
            {"M163_Vulcan", &W::m163_Vulcan}, {"Bavar373", &W::bavar373},
            {"Arrow3", &W::arrow3},         {"Skyranger35", &W::skyranger35},
            {"OSA", &W::OSA},
        };
        weapons.clear();
        eng::GameObject& holder = world().create("DefenseWeaponSpawner");
        holder.set_active(false);
        auto& sp = holder.add_component<DefenseWeaponSpawner>();
        for (auto [id, field] : wiring) {
            eng::GameObject& w = world().create(std::string(id));
            w.set_active(false);
            weapons.push_back(&w);
            if (wire_all && id != skip) sp.*field = &w;
        }
        // Switching the holder on is what lets the spawner wake and choose, so a test has to store
        // its preference before it calls build().
        holder.set_active(true);
    }
    // Lists the names of all active weapons, so comparing with a one-name vector proves both that
    // this weapon is on and that no other is.
    std::vector<std::string> active() const {
        std::vector<std::string> out;
        for (auto* w : weapons)
            if (w->active_self()) out.push_back(w->name());
        return out;
    }
};

TEST_F(WeaponActivation, EquippedWeaponIsActivatedAtCreation) {
    build();  // nothing stored: the starter gun
    EXPECT_EQ(active(), std::vector<std::string>{"Flak88Gun"});
    for (std::string_view id : ids::kWeapons) {
        // Destroyed objects go away during the step, so the old set is gone before build() creates
        // objects with the same names.
        for (auto* w : weapons) world().destroy(*w);
        step();
        eng::prefs().set_string("equiped_Weapon", id);
        build();
        EXPECT_EQ(active(), std::vector<std::string>{std::string(id)});
    }
}

TEST_F(WeaponActivation, UnknownOrMissingWeaponLeavesTheBattleUnarmed) {
    // The match must be exact: a different case or a stray blank at either end is not forgiven.
    // Unlike an unset preference, an unknown text does not fall back to the starter gun.
    for (const char* bad : {"TorM1", "", "torm2e", " TorM2E", "Flak88Gun ", "Rage"}) {
        eng::prefs().set_string("equiped_Weapon", bad);
        build();
        EXPECT_TRUE(active().empty()) << "'" << bad << "'";
    }
    // The chosen weapon's object is missing from the scene: nothing, and no other switched on.
    eng::prefs().set_string("equiped_Weapon", "Patriot");
    // The Patriot object is still created and listed, but its field stays null, so this also shows
    // that the spawner does not look it up by name.
    build(true, "Patriot");
    EXPECT_TRUE(active().empty());
    build(false);
    EXPECT_TRUE(active().empty());
    // Two more frames with every field null, to show that the unarmed spawners keep running
    // without trouble.
    step(2);
}

TEST_F(WeaponActivation, StoredNumberReadsAsTheStarterGun) {
    eng::prefs().set_int("equiped_Weapon", 8);  // a wrong type reads as the default
    build();
    EXPECT_EQ(active(), std::vector<std::string>{"Flak88Gun"});
}

// --- camera ratio ---

using CameraRatioTest = testing_support::HeadlessTest;

// The expected aspect is the larger of 2 and width / height: 1280x720 gives 1.78 and is raised to
// 2, while 2400x1080 gives 2.22 and is kept.
TEST_F(CameraRatioTest, ViewIsTwoToOneUpToTwoToOneScreens) {
    struct Case {
        float w, h, aspect;
    } cases[] = {
        {1280, 720, 2.0f}, {1024, 768, 2.0f}, {1280, 640, 2.0f},  // exactly 2:1
        {2400, 1080, 2400.0f / 1080.0f}, {2000, 800, 2.5f},
    };
    for (const Case& c : cases) {
        world().set_screen_size({c.w, c.h});
        eng::GameObject& cam = world().create("cam");
        cam.set_tag("MainCamera");
        auto& camera = cam.add_component<eng::Camera>();
        cam.add_component<CameraRatio>();
        step();
        EXPECT_FLOAT_EQ(camera.aspect, c.aspect) << c.w << "x" << c.h;
        // Removed before the next case so that just one object carries the MainCamera tag at a
        // time.
        world().destroy(cam);
        step();
    }
    // With no camera on the object there is no result to compare; the step merely has to complete.
    world().create("no camera").add_component<CameraRatio>();
    step();
}

// --- sky and ground ---

class SkyTest : public testing_support::HeadlessTest {
protected:
    eng::GameObject *sky = nullptr, *snow = nullptr;
    std::vector<eng::GameObject*> lands;

    // Loads a scene of this name holding the sky, the snow, three grounds and the selector.
    void battle(const std::string& scene, int level, bool winter) {
        // Both values are static and outlive a scene, so they are set before the load, ready for
        // the selector, and every battle() sets them afresh.
        GM::levelBeingPlayed = level;
        Gmaster::isWinter = winter;
        // The same scene index is registered again under another name for each battle. The
        // selector is added first and wired afterwards, so its choice has to run after this
        // builder has returned.
        world().scenes().add(97, scene, [this](eng::World& w) {
            sky = &w.create("sky");
            sky->add_component<eng::SpriteRenderer>("sky");
            snow = &w.create("snow");
            lands = {&w.create("land0"), &w.create("land1"), &w.create("land2")};
            auto& sel = w.create("selector").add_component<SkyAndLandSelector>();
            sel.sky = sky;
            sel.snow = snow;
            sel.lands = {lands[0], lands[1], lands[2]};
        });
        // A gtest ASSERT needs a function returning void, which is why the scene's objects are
        // handed over through members.
        ASSERT_TRUE(load_scene(97));
        step();
    }
    // Gives the index of the one active ground, or -2 when none or several are on. With land0 and
    // land2 both on, shown is 2 but n is 2, so the result is -2; a check for 0 thus also proves
    // the other two are off.
    int land() const {
        int shown = -1, n = 0;
        for (int i = 0; i < 3; ++i)
            if (lands[size_t(i)]->active_self()) shown = i, ++n;
        return n == 1 ? shown : -2;
    }
    // The tint is drawn at random from a set, so a test can only ask whether the sky has exactly
    // one of the listed colours.
    bool tinted(std::initializer_list<const char*> hexes) const {
        eng::Color got = sky->get_component<eng::SpriteRenderer>()->color;
        for (const char* h : hexes) {
            eng::Color c;
            eng::Color::parse_hex(h, c);
            if (got == c) return true;
        }
        return false;
    }
    bool untouched() const {
        return sky->get_component<eng::SpriteRenderer>()->color == eng::Color::white();
    }
};

TEST_F(SkyTest, NormalLevelsTintBySceneAndKeepTheSkyElsewhere) {
    battle("DPRK", 7, false);
    EXPECT_EQ(land(), 0);
    EXPECT_FALSE(snow->active_self());
    EXPECT_TRUE(untouched());
    EXPECT_EQ(world().find_object_of_type<SkyAndLandSelector>()->levelBeingPlayed, 7);

    battle("USA", 7, false);
    EXPECT_EQ(land(), 0);
    EXPECT_TRUE(tinted({"#3B5AFF", "#615DFF", "#701BFF", "#052D7D"}));
    battle("Ukraine", 3, false);
    EXPECT_TRUE(tinted({"#0054a6", "#003299", "#004ce5", "#00264d"}));
}

// Levels 10 and 25 are both multiples of five and must show ground 1. Only Rage may add snow
// there.
TEST_F(SkyTest, EveryFifthLevelAndRage) {
    std::set<bool> rage_snow;
    // Repeated so that both Rage looks turn up: if they are equally likely, 20 draws miss one of
    // them about twice in a million runs.
    for (int i = 0; i < 20; ++i) {
        battle("Russia", 10, false);
        EXPECT_EQ(land(), 1);
        EXPECT_FALSE(snow->active_self());
        EXPECT_TRUE(tinted({"#78290C", "#FF652D"}));

        battle("Rage", 25, false);
        EXPECT_EQ(land(), 1);
        // Comparing two booleans checks both directions: snow under the dark tint fails, and so
        // does the bright tint without snow.
        EXPECT_EQ(snow->active_self(), tinted({"#FF652D"})) << "snow only in the bright case";
        EXPECT_TRUE(tinted({"#78290C", "#FF652D"}));
        rage_snow.insert(snow->active_self());
    }
    EXPECT_EQ(rage_snow.size(), 2u);
}

TEST_F(SkyTest, WinterLookInAboutHalfTheWinterBattles) {
    int winter_looks = 0;
    for (int i = 0; i < 40; ++i) {
        battle("Israel", 7, true);
        if (land() == 2) {
            ++winter_looks;
            EXPECT_TRUE(snow->active_self());
            EXPECT_TRUE(tinted({"#C96B09", "#FECD77", "#F6AA67", "#765B00"}));
        } else {
            EXPECT_EQ(land(), 0) << "the normal look otherwise";
            EXPECT_FALSE(snow->active_self());
            EXPECT_TRUE(tinted({"#FFBA00", "#FFF540", "#FFA01C", "#614F02"}));
        }
        // Level 10 in winter may show the winter look or the fifth-level look, never the normal
        // one. These battles are not added to winter_looks.
        battle("China", 10, true);
        if (land() == 2) {
            EXPECT_TRUE(tinted({"#86FFFF", "#80B2C6", "#00B4FF", "#006FA4"}));
        } else {
            EXPECT_EQ(land(), 1) << "a fifth level keeps its own look";
            EXPECT_TRUE(tinted({"#78290C", "#FF652D"}));
        }
    }
    // At even odds 40 battles give 20 winter looks on average with a deviation of about 3.2, so
    // the accepted range of 9 to 31 leaves more than three deviations on each side.
    EXPECT_GT(winter_looks, 8);
    EXPECT_LT(winter_looks, 32);
}

TEST_F(SkyTest, MissingSceneryIsSkipped) {
    GM::levelBeingPlayed = 5;
    Gmaster::isWinter = true;
    world().create("selector").add_component<SkyAndLandSelector>();
    auto& half = world().create("selector2").add_component<SkyAndLandSelector>();
    // Level 5 in winter calls for ground 1 or 2, both past the end of this list, whose single
    // entry is null.
    half.lands = {nullptr};
    step(2);

    eng::GameObject& s = world().create("sky");
    auto& sr = s.add_component<eng::SpriteRenderer>("sky_default");
    s.add_component<SkyType>();  // no pictures: keeps its own
    step();
    EXPECT_EQ(sr.sprite(), "sky_default");
}

TEST_F(SkyTest, SkyPictureIsOneOfThree) {
    std::set<std::string> seen;
    for (int i = 0; i < 30; ++i) {
        eng::GameObject& s = world().create("sky");
        auto& sr = s.add_component<eng::SpriteRenderer>("none");
        // Kept inactive while the picture list is filled, so that the component wakes with the
        // list in place.
        s.set_active(false);
        // Four pictures are offered but the last must never be drawn: the choice covers the first
        // three, whatever the length of the list.
        s.add_component<SkyType>().skyType = {"sky_a", "sky_b", "sky_c", "sky_never"};
        s.set_active(true);
        step();
        seen.insert(sr.sprite());
        world().destroy(s);
    }
    // With equal chances, 30 draws leave out one of the three pictures in fewer than 2 of 100,000
    // runs.
    EXPECT_EQ(seen, (std::set<std::string>{"sky_a", "sky_b", "sky_c"}));
}

// --- timers and the spinning decoration ---

class TimerTest : public testing_support::HeadlessTest {
protected:
    // An object counts as gone as soon as its destruction is requested, even if it can still be
    // found. The result is 1 or 0, not a count of objects sharing the name.
    size_t alive(const std::string& name) {
        eng::GameObject* o = world().find(name, true);
        return o && !o->destroy_requested() ? 1 : 0;
    }
};

TEST_F(TimerTest, DeactivateTimerWaitsAfresh) {
    eng::GameObject& panel = world().create("panel");
    panel.set_active(false);
    panel.add_component<ObjectDeactivateTimer>().time_to_deactivate = 1.0f;
    panel.set_active(true);
    step_seconds(0.95f);
    EXPECT_TRUE(panel.active_self());
    // 0.95 + 0.1 = 1.05 s, just past the 1 s wait.
    step_seconds(0.1f);
    EXPECT_FALSE(panel.active_self());

    // Hidden early, shown again: the old wait is gone, a new one starts.
    panel.set_active(true);
    step_seconds(0.6f);
    panel.set_active(false);
    step_seconds(0.2f);
    panel.set_active(true);
    // 1.4 s have passed since the panel was first shown again, but only 0.6 s of the new wait.
    step_seconds(0.6f);
    EXPECT_TRUE(panel.active_self()) << "the first wait would have ended by now";
    eng::Time::set_time_scale(0);
    step_seconds(2.0f);
    EXPECT_TRUE(panel.active_self()) << "game time";
    eng::Time::set_time_scale(1);
    // The 2 s at time scale 0 add nothing, so the wait stands at 0.6 + 0.45 = 1.05 s and ends.
    step_seconds(0.45f);
    EXPECT_FALSE(panel.active_self());
}

TEST_F(TimerTest, ExplosionsRemoveThemselvesAfterTheirLife) {
    eng::GameObject& tpl = world().create_template("napalm");
    tpl.add_component<ExpTimer>().end_exp_time = 5.0f;
    eng::GameObject& napalm = eng::instantiate(tpl, {0, 0, 0}, eng::Quat{});
    // The timer must use the value the clone holds once it runs: with the template's 5 s it would
    // still be alive at the last napalm check, about 1.95 s in.
    napalm.get_component<ExpTimer>()->end_exp_time = 1.9f;  // set by the bomb right after cloning
    eng::GameObject& boom = world().create("boom");
    boom.add_component<eng::AudioSource>("explosion");
    boom.add_component<MissileExplosion>();
    step();
    EXPECT_TRUE(boom.get_component<eng::AudioSource>()->is_playing());
    step_seconds(1.2f);
    EXPECT_EQ(alive("boom"), 1u);
    // Brings the total to about 1.35 s, so the explosion's own life must end between 1.2 s and
    // here, while the napalm still has over half a second left.
    step_seconds(0.15f);
    EXPECT_EQ(alive("boom"), 0u);
    EXPECT_EQ(alive("napalm"), 1u);
    step_seconds(0.6f);
    EXPECT_EQ(alive("napalm"), 0u);
    world().create("silent boom").add_component<MissileExplosion>();  // no sound source
    step_seconds(1.4f);
    EXPECT_EQ(alive("silent boom"), 0u);
}

TEST_F(TimerTest, DecorationSpinsSteadilyAboutItsVerticalAxis) {
    eng::GameObject& fan = world().create("fan");
    eng::GameObject& holder = world().create("spinner");
    holder.set_active(false);
    holder.add_component<ObjectRotation>().rotaryObject = &fan;
    holder.set_active(true);
    // A spinner with no object to turn must get through the same frames unharmed.
    world().create("empty spinner").add_component<ObjectRotation>();
    step();  // start, and the spin's first frame
    double t0 = world().time() - frame_time;
    // The angle about y t seconds after start is 600 t degrees, turn after turn.
    for (float t : {0.15f, 0.3f, 0.45f, 0.6f, 1.05f}) {
        // The small allowance keeps rounding in the summed frame times from costing an extra
        // frame.
        step_until([&] { return world().time() - t0 >= t - 1e-4; });
        // Uses the time really reached, since a frame may land a little past t. The chosen times
        // are quarter turns: 0.15 s gives 90 degrees, 0.6 s a full turn and so 0, and 1.05 s gives
        // 630, which is 270.
        float expected = std::fmod(600.0f * float(world().time() - t0), 360.0f);
        eng::Quat want = eng::Quat::euler(0, expected, 0);
        // Comparing orientations avoids trouble where the angle wraps at 360. At 600 degrees a
        // second, one degree is under 2 ms of drift.
        EXPECT_LT(eng::Quat::angle_between(fan.transform().local_rotation(), want), 1.0f)
            << "at " << t << " s";
    }
}

}  // namespace
