// Sound outside the battle's own effects: the stored sound switch and its button, the switch
// applied on screens without a button, the menu music across scene loads, the battle ambience
// and buttons that play their own sound.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "campaign/navigation/mainmenuplay.h"
#include "campaign/sound/background_music_player.h"
#include "campaign/sound/bgmusic.h"
#include "campaign/sound/music.h"
#include "campaign/sound/play_button_sound.h"
#include "engine/core/audio_source.h"
#include "engine/core/time.h"
#include "engine/core/ui/ui_build.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "tests/fixtures/headless.h"
#include "tests/campaign/click_sound.h"

namespace {

using eng::AudioSource;
using eng::GameObject;

// Builds small scenes in code, loads them and checks what sound does through the global pause, the
// stored "SoundState" and which sources are playing. A test registers its scenes first, then loads
// one by index and steps at least a frame before reading results, since components act as frames
// run. The global pause and Music::SoundState are static and shared by all the tests here, so the
// fixture resets both around each one.
constexpr int kMenu = 900, kOther = 901;

class SoundTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        AudioSource::set_global_pause(false);
        // Static, so a press in an earlier test would otherwise still show here.
        Music::SoundState = 0;
    }
    void TearDown() override {
        // The ambience test sets the scale to 0, and a stopped clock must not reach the next test.
        eng::Time::set_time_scale(1);
        AudioSource::set_global_pause(false);  // the pause outlives the world
        HeadlessTest::TearDown();
    }

    // A scene with the click sound and whatever `fill` adds.
    void add_scene(int index, std::string name, std::function<void(eng::World&)> fill) {
        // The builder runs when the scene is loaded, after add_scene has returned, and again on
        // every reload. It therefore holds its own copy of `fill`. A null `fill` gives a scene
        // with just the click sound, as the battle and results scenes in the music test use.
        world().scenes().add(index, std::move(name), [fill](eng::World& w) {
            ordinary_click(w);
            if (fill) fill(w);
        });
    }

    // The settings screen: the switch button starts with a sprite that is neither state's.
    void add_switch_scene(int index) {
        // Each load runs this again and points `music` at the new scene's component, so a test can
        // go on using `music` after a reload.
        add_scene(index, "Settings", [this](eng::World& w) {
            GameObject& canvas = eng::ui::make_canvas(w, "Canvas");
            GameObject& button =
                eng::ui::make_button(canvas, "Sound", "", eng::ui::at(eng::ui::kCenter, {}, {80, 80}),
                                     "scene_default");
            Music& m = w.create("Music").add_component<Music>();
            m.SoundButton = button.get_component<eng::Button>();
            // The order is off, then on, while the state counts the other way: state 0 must show
            // "sound_on" and state 1 "sound_off". The state is not the index into this list.
            m.soundImage = {"sound_off", "sound_on"};
            music = &m;
        });
    }

    // Needs the settings scene to be loaded. The Store scene also has an object called "Sound",
    // but that one is given only a GameSound, so there is no sprite to read.
    std::string shown() {
        return world().find("Sound")->get_component<eng::Image>()->sprite();
    }
    AudioSource& click() { return *world().find("Click")->get_component<AudioSource>(); }

    eng::Ref<Music> music;
};

// The rows share one world and one profile and run in order. The empty-profile row has to come
// first, because its own press stores a 1.
TEST_F(SoundTest, SwitchFollowsTheStoredStateAndFlipsOnlyZeroAndOne) {
    struct Case {
        std::optional<int> stored;  // nothing stored: an empty profile
        // Set to the opposite of pause_at_start in the rows for 0 and 1, so the scene must change
        // the pause itself. In the rows for 2 and -1 both are equal, which shows that the pause is
        // left alone.
        bool pause_before;
        bool pause_at_start;
        const char* image_at_start;
        int state_after_press;
        bool pause_after_press;
        const char* image_after_press;
    };
    const std::vector<Case> cases = {
        {std::nullopt, true, false, "sound_on", 1, true, "sound_off"},
        {0, true, false, "sound_on", 1, true, "sound_off"},
        {1, false, true, "sound_off", 0, false, "sound_on"},
        // Any other value disables the switch: the pause and the image stay, only the click.
        {2, true, true, "scene_default", 2, true, "scene_default"},
        {-1, false, false, "scene_default", -1, false, "scene_default"},
    };
    add_switch_scene(kMenu);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "(empty)");
        if (c.stored) eng::prefs().set_int("SoundState", *c.stored);
        AudioSource::set_global_pause(c.pause_before);
        load_scene(kMenu);
        step();
        EXPECT_EQ(Music::SoundState, c.stored.value_or(0));
        EXPECT_EQ(AudioSource::global_pause(), c.pause_at_start);
        EXPECT_EQ(shown(), c.image_at_start);

        // State, stored value and pause must all have changed by the time this call returns. Only
        // the image is given another frame before it is checked.
        music->SoundControl();
        EXPECT_TRUE(click().is_playing()) << "the switch clicks in every state";
        EXPECT_EQ(Music::SoundState, c.state_after_press);
        // The fallback 99 is no state in the table, so a missing key fails the check instead of
        // passing for a real state.
        EXPECT_EQ(eng::prefs().get_int("SoundState", 99), c.state_after_press);
        EXPECT_EQ(AudioSource::global_pause(), c.pause_after_press);
        step();
        EXPECT_EQ(shown(), c.image_after_press);
    }
}

TEST_F(SoundTest, SwitchHoldsAcrossScenesWithAndWithoutTheButton) {
    add_switch_scene(kMenu);
    add_scene(kOther, "Store", [](eng::World& w) { w.create("Sound").add_component<GameSound>(); });

    load_scene(kMenu);
    step();
    music->SoundControl();  // off
    EXPECT_TRUE(AudioSource::global_pause());
    EXPECT_TRUE(click().is_playing()) << "the click just started is paused with the rest";

    // Something resumed sound in between (a battle's pause menu); the next screen re-applies.
    AudioSource::set_global_pause(false);
    // This scene has no switch button. With the state still 1, its GameSound has to turn the pause
    // back on.
    load_scene(kOther);
    step();
    EXPECT_TRUE(AudioSource::global_pause());
    EXPECT_EQ(Music::SoundState, 1);

    load_scene(kMenu);
    step();
    EXPECT_EQ(shown(), "sound_off");
    // Takes the state from 1 back to 0, so the next screen must leave sound running.
    music->SoundControl();  // on again
    load_scene(kOther);
    step();
    EXPECT_FALSE(AudioSource::global_pause());

    restart();  // a fresh launch keeps the stored switch
    add_scene(kOther, "Store", [](eng::World& w) { w.create("Sound").add_component<GameSound>(); });
    // The last press left 0, so the pause expected below has to come from this newly stored 1. The
    // Store scene is registered once more because the restart comes between.
    eng::prefs().set_int("SoundState", 1);
    load_scene(kOther);
    step();
    EXPECT_TRUE(AudioSource::global_pause());
}

// Names must match whole and in the same case: "USA Levels" and "Rage Mode" merely begin with a
// battle name, "usa" differs in case, and the empty name is no battle either.
TEST_F(SoundTest, BattleScenesAreTheEightBattleNames) {
    for (const char* battle : {"USA", "China", "Russia", "Israel", "Ukraine", "Rage", "DPRK", "Iran"})
        EXPECT_TRUE(Bgmusic::IsBattleScene(battle)) << battle;
    for (const char* menu : {"menu", "levels", "USA Levels", "Rage Mode", "Store", "MissionStats",
                             "Arsenal", "usa", ""})
        EXPECT_FALSE(Bgmusic::IsBattleScene(menu)) << menu;
}

TEST_F(SoundTest, MenuMusicCarriesOnThroughMenusFallsSilentInBattleAndComesBack) {
    constexpr const char* kTag = "MenuMusic";
    // Used by both menu scenes, so going from one to the other brings a second tagged object that
    // competes with the one already playing.
    auto music_scene = [kTag](eng::World& w) {
        GameObject& m = w.create("Music");
        m.set_tag(kTag);
        AudioSource& s = m.add_component<AudioSource>("menu_music");
        s.loop = true;
        s.play_on_awake = true;
        m.add_component<Bgmusic>();
    };
    add_scene(0, "menu", music_scene);
    add_scene(1, "levels", [&](eng::World& w) {
        // A switched-off object with the tag is no duplicate of anything.
        GameObject& off = w.create("OffMusic");
        off.set_tag(kTag);
        off.set_active(false);
        music_scene(w);
    });
    add_scene(8, "USA", nullptr);
    add_scene(7, "MissionStats", nullptr);

    // Leaves out objects that are switched off or already marked for destruction. A duplicate on
    // its way out can still be found by tag, and counting it would make the size checks fail.
    auto active_music = [&] {
        std::vector<GameObject*> all = world().find_all_with_tag(kTag);
        std::vector<GameObject*> active;
        for (GameObject* o : all)
            if (o->active_in_hierarchy() && !o->destroy_requested()) active.push_back(o);
        return active;
    };

    load_scene(0);
    step();
    // Stops the test here if the list is empty, because front() on an empty vector is undefined.
    ASSERT_EQ(active_music().size(), 1u);
    // A Ref rather than a plain pointer: it turns false once the object is destroyed, which the
    // check after the battle relies on.
    eng::Ref<GameObject> first = active_music().front();
    EXPECT_TRUE(first->get_component<AudioSource>()->is_playing());

    load_scene(1);  // another menu: the music plays on from the first object
    step();
    ASSERT_EQ(active_music().size(), 1u);
    // Compares identity, not just number: the second menu's own object must give way, and the
    // first must survive the load.
    EXPECT_EQ(active_music().front(), first.get());
    EXPECT_TRUE(first->get_component<AudioSource>()->is_playing());

    load_scene(8);  // a battle: silent, and the object does not linger
    step(2);
    EXPECT_FALSE(first) << "removed, not left switched off";
    EXPECT_TRUE(active_music().empty());

    load_scene(7);  // a screen without a music object stays silent
    step();
    EXPECT_TRUE(active_music().empty());

    load_scene(0);  // back in a menu: that scene's own object plays
    step();
    ASSERT_EQ(active_music().size(), 1u);
    EXPECT_TRUE(active_music().front()->get_component<AudioSource>()->is_playing());
    // The new object must be kept across loads as well, or the music would stop at the next menu.
    EXPECT_TRUE(active_music().front()->kept_across_loads());
}

TEST_F(SoundTest, AmbienceStartsAfterThreeSecondsOfGameTime) {
    add_scene(8, "USA", [](eng::World& w) {
        auto& player = w.create("Ambience").add_component<BackgroundMusicPlayer>();
        // Pointers to the three fields, so the loop can create each sound object and assign it to
        // its field by index.
        std::array<eng::Ref<GameObject>*, 3> fields = {&player.backgroundWarSound1,
                                                       &player.backgroundWarSound2,
                                                       &player.backgroundWarSound3};
        for (int i = 0; i < 3; ++i) {
            GameObject& s = w.create("War" + std::to_string(i + 1));
            s.add_component<AudioSource>("alarm").loop = true;
            *fields[size_t(i)] = s;
        }
    });
    // Returns indexes from 0, so War1 is 0. The sources loop, so one that has started is still
    // playing when this looks.
    auto playing = [&] {
        std::vector<int> on;
        for (int i = 0; i < 3; ++i)
            if (world().find("War" + std::to_string(i + 1))->get_component<AudioSource>()->is_playing())
                on.push_back(i);
        return on;
    };

    load_scene(8);
    step_seconds(2.9f);
    EXPECT_TRUE(playing().empty());
    // 2.9 s plus 0.15 s makes 3.05 s, just past the delay.
    step_seconds(0.15f);
    EXPECT_EQ(playing().size(), 1u);

    // Paused after 1 s: the rest of the 3 s runs only once the game runs again.
    load_scene(8);
    step_seconds(1.0f);
    eng::Time::set_time_scale(0);
    step_seconds(5.0f);
    EXPECT_TRUE(playing().empty());
    eng::Time::set_time_scale(1);
    // 1.0 s before the pause plus 1.9 s after it is 2.9 s, still too early; the 0.2 s that follows
    // makes 3.1 s. The five seconds at scale 0 count for nothing.
    step_seconds(1.9f);
    EXPECT_TRUE(playing().empty());
    step_seconds(0.2f);
    EXPECT_EQ(playing().size(), 1u);

    // Each of the three is chosen with equal chance.
    frame_time = 0.25f;
    std::array<int, 3> seen{};
    for (int run = 0; run < 300; ++run) {
        load_scene(8);
        // 14 frames of 0.25 s are 3.5 s, past the delay in every run.
        step(14);
        std::vector<int> on = playing();
        ASSERT_EQ(on.size(), 1u);
        ++seen[size_t(on.front())];
    }
    // An even choice gives about 100 of 300 runs to each sound, with a standard deviation near 8.
    // A limit of 60 lies almost five deviations below, so chance alone will hardly ever fail this.
    for (int n : seen) EXPECT_GT(n, 60);
}

TEST_F(SoundTest, ButtonSoundKeepsOneListenerHoweverOftenTheButtonIsShown) {
    add_scene(kMenu, "Settings", [](eng::World& w) {
        GameObject& canvas = eng::ui::make_canvas(w, "Canvas");
        GameObject& b = eng::ui::make_button(canvas, "Fanfare", "",
                                             eng::ui::at(eng::ui::kCenter, {}, {80, 80}));
        b.add_component<AudioSource>("coins");
        b.add_component<PlayButtonSound>();
    });
    load_scene(kMenu);
    step();
    GameObject& b = *world().find("Fanfare");
    auto& button = *b.get_component<eng::Button>();
    for (int i = 0; i < 5; ++i) {
        b.set_active(false);
        // The listener has to go when the button is hidden. If it stayed, each showing would add
        // another and one click would start the sound several times.
        EXPECT_EQ(button.on_click.listener_count(), 0);
        b.set_active(true);
    }
    EXPECT_EQ(button.on_click.listener_count(), 1);
    // Disabling the component alone, with the button still shown, must also take the listener
    // away.
    b.get_component<PlayButtonSound>()->set_enabled(false);
    EXPECT_EQ(button.on_click.listener_count(), 0);
    b.get_component<PlayButtonSound>()->set_enabled(true);

    // A copy of the shown button listens for itself, once.
    GameObject& copy = eng::instantiate(b, {}, {}, b.transform().parent());
    EXPECT_EQ(copy.get_component<eng::Button>()->on_click.listener_count(), 1);

    EXPECT_FALSE(b.get_component<AudioSource>()->is_playing());
    ASSERT_TRUE(button.click());
    EXPECT_TRUE(b.get_component<AudioSource>()->is_playing());
    EXPECT_FALSE(copy.get_component<AudioSource>()->is_playing());
}

}  // namespace
