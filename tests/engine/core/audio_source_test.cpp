/*
 * Plays named clips through audio source components and checks their voices against the mixer,
 * which runs on SDL's dummy driver. The suite starts the process-wide audio system once, and tests
 * share its channel count, so each one has to end with no voice left over. Playback is waited for
 * in real time, while destruction and play-on-awake need a world frame before they take effect.
 * One-shots belong to the mixer and not to the source that started them.
 */
#include "engine/core/audio_source.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/core/world.h"

namespace {

using eng::AudioSource;
using eng::audio::AudioSystem;

class AudioSourceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Has to be set before init, because SDL reads this variable when it opens audio. The
        // final 1 overwrites a value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);  // mixes in real time without a device
        AudioSystem::instance().init();
    }
    static void TearDownTestSuite() { AudioSystem::instance().shutdown(); }
    // The pause is static and would otherwise carry over into the next test, even when a test
    // fails halfway.
    void TearDown() override { AudioSource::set_global_pause(false); }

    AudioSource& make_source(const char* clip, bool loop = false) {
        auto& src = world.create("speaker").add_component<AudioSource>(clip);
        src.loop = loop;
        return src;
    }
    // Waits in real time (the mixer's clock) until pred holds or the time is up.
    template <class Pred>
    bool wait_for(Pred pred, float seconds) {
        for (float t = 0; t < seconds; t += 0.01f) {
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            AudioSystem::instance().update(0.01f);  // advances voices when running silent
        }
        // One last look after the final sleep, so a change in the last 10 ms still counts. It also
        // means pred is checked once when seconds is zero.
        return pred();
    }

    eng::World world;
};

TEST_F(AudioSourceTest, PlayAndStop) {
    // Looping keeps the clip from ending by itself, so a change in is_playing comes from play or
    // stop.
    AudioSource& src = make_source("alarm", true);
    EXPECT_FALSE(src.is_playing());
    src.play();
    EXPECT_TRUE(src.is_playing());
    src.play();  // a restart, not a second voice
    EXPECT_EQ(AudioSystem::instance().channels_in_use(), 1);
    src.stop();
    EXPECT_FALSE(src.is_playing());
    EXPECT_EQ(AudioSystem::instance().channels_in_use(), 0);
}

TEST_F(AudioSourceTest, ANonLoopingClipEnds) {
    AudioSource& src = make_source("click");
    src.play();
    EXPECT_TRUE(src.is_playing());
    EXPECT_TRUE(wait_for([&] { return !src.is_playing(); }, 2.0f));
}

TEST_F(AudioSourceTest, DisabledOrDestroyedSourceStopsItsVoice) {
    AudioSource& a = make_source("alarm", true);
    AudioSource& b = make_source("helicopter", true);
    a.play();
    b.play();
    // Disabling silences the voice at once, with no frame stepped, and leaves the other source
    // alone.
    a.set_enabled(false);
    EXPECT_FALSE(a.is_playing());
    EXPECT_TRUE(b.is_playing());
    world.destroy(b.game_object());
    // Destruction waits for the end of the frame, so the voice count is read after one step.
    world.step_frame(1.0f / 60);
    EXPECT_EQ(AudioSystem::instance().channels_in_use(), 0);
}

TEST_F(AudioSourceTest, OneShotsOutliveTheirSource) {
    AudioSource& src = make_source("big_explosion");
    src.play_one_shot();
    src.play_one_shot("emp", 0.5f);
    EXPECT_FALSE(src.is_playing()) << "one-shots are not the source's own voice";
    // Neither stopping nor destroying the source may cut its one-shots: both voices, its own clip
    // and "emp", are still counted below.
    src.stop();
    world.destroy(src.game_object());
    world.step_frame(1.0f / 60);
    EXPECT_EQ(AudioSystem::instance().channels_in_use(), 2);
    AudioSystem::instance().shutdown();  // cut them for the next test
    AudioSystem::instance().init();
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsOnStartAndOnEachReenable) {
    auto& src = world.create("siren").add_component<AudioSource>("alarm");
    src.loop = true;
    src.play_on_awake = true;  // set after add_component: still seen
    EXPECT_FALSE(src.is_playing());
    // play_on_awake is read when the component starts, in its first frame, and not inside
    // add_component. Callers can therefore set it on the returned reference.
    world.step_frame(1.0f / 60);
    EXPECT_TRUE(src.is_playing());
    src.game_object().set_active(false);
    EXPECT_FALSE(src.is_playing());
    // Activating again restarts the sound without waiting for a frame, because the component has
    // already started once.
    src.game_object().set_active(true);
    EXPECT_TRUE(src.is_playing());

    // play_on_awake is left alone here, which shows that it is off by default.
    auto& quiet = world.create("quiet").add_component<AudioSource>("alarm");
    world.step_frame(1.0f / 60);
    EXPECT_FALSE(quiet.is_playing());
}

TEST_F(AudioSourceTest, GlobalPauseHoldsVoicesUntilResumed) {
    // Paused before play, so a voice started during a pause must be held as well. The 0.3 s wait
    // is six times the clip's length and would see it end if it ran.
    AudioSource::set_global_pause(true);
    EXPECT_TRUE(AudioSource::global_pause());
    AudioSource& src = make_source("click");  // 0.05 s long
    src.play();
    EXPECT_FALSE(wait_for([&] { return !src.is_playing(); }, 0.3f)) << "held by the pause";
    AudioSource::set_global_pause(false);
    EXPECT_TRUE(wait_for([&] { return !src.is_playing(); }, 2.0f));
}

TEST_F(AudioSourceTest, UnknownClipPlaysNothing) {
    // The capture must exist before the source does, since the warning for a bad clip name is
    // logged on creation, ahead of any play call.
    eng::log::Capture cap;
    AudioSource& src = make_source("no_such_sound");
    EXPECT_TRUE(cap.contains(eng::log::Level::Warning, "no_such_sound"));
    src.play();
    EXPECT_FALSE(src.is_playing());
    src.play_one_shot("also_missing");
    EXPECT_EQ(AudioSystem::instance().channels_in_use(), 0);
}

}  // namespace
