/*
 * Drives the one shared audio system through voice handling, pausing, volumes and start-up, both
 * on SDL's dummy driver and with no device at all. Because that object and the SDL_AUDIODRIVER
 * variable outlive a test, the fixtures shut the system down, start it in a chosen mode, and put
 * pause and master volume back afterwards. Voice bookkeeping runs in both modes from one
 * parameterised suite, with direct SDL_mixer queries made only when a device is open. On the dummy
 * driver sounds end in real time, so those tests wait; without a device the tests move time on
 * through update. Log captures count the messages that an operation writes.
 */
#include "engine/audio/audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/audio/synth.h"
#include "engine/base/log.h"

namespace eng::audio {
namespace {

enum class Mode { Dummy, Silent };
// GoogleTest finds this by argument-dependent lookup and uses it when it prints the parameter, so
// a failure names the mode.
void PrintTo(Mode m, std::ostream* os) { *os << (m == Mode::Dummy ? "dummy driver" : "silent"); }

// Shuts down first, so no voice or device carries over from whatever ran before. The variable has
// to be set before init, because SDL reads it when it picks a driver. A failed ASSERT here returns
// only from this function: called from SetUp it still keeps the test body from running, but called
// in the middle of a test, the test goes on.
void start(Mode mode) {
    AudioSystem& a = AudioSystem::instance();
    a.shutdown();
    if (mode == Mode::Dummy) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(a.init()) << SDL_GetError();
        ASSERT_FALSE(a.silent());
    } else {
        a.init_silent();
        ASSERT_TRUE(a.silent());
    }
}

// Pause and master volume are set back by hand because shutdown can't be relied on to do it: the
// master volume, for one, is kept across a restart.
void reset() {
    AudioSystem& a = AudioSystem::instance();
    a.shutdown();
    a.set_paused(false);
    a.set_master_volume(1.0f);
}

// Voice bookkeeping must behave the same with a device and without one.
class Voices : public ::testing::TestWithParam<Mode> {
protected:
    void SetUp() override { start(GetParam()); }
    void TearDown() override { reset(); }
    AudioSystem& audio = AudioSystem::instance();
};

TEST_P(Voices, PlayThenStop) {
    Voice v = audio.play(audio.sound("explosion"));
    ASSERT_TRUE(v.valid());
    EXPECT_TRUE(audio.is_playing(v));
    EXPECT_EQ(audio.channels_in_use(), 1);
    audio.stop(v);
    EXPECT_FALSE(audio.is_playing(v));
    EXPECT_EQ(audio.channels_in_use(), 0);
    audio.stop(v);  // twice is harmless
    EXPECT_EQ(audio.channels_in_use(), 0);
}

TEST_P(Voices, StaleVoiceOnAReusedChannelIsInert) {
    Voice old = audio.play(audio.sound("alarm"), 1.0f, true);
    audio.stop(old);
    Voice now = audio.play(audio.sound("drone"), 0.5f, true);
    // An ASSERT, because the checks below mean something only if both handles name the same
    // channel and differ in the rest.
    ASSERT_EQ(now.channel, old.channel);  // the freed channel is taken again
    EXPECT_FALSE(audio.is_playing(old));
    audio.stop(old);
    audio.set_volume(old, 0.0f);
    EXPECT_TRUE(audio.is_playing(now));
    if (!audio.silent()) {
        // Passing -1 asks for the level without changing it. 0.5 of SDL_mixer's maximum of 128 is
        // 64; had the old handle's set_volume(0.0f) got through, this would read 0.
        EXPECT_EQ(Mix_Volume(int(now.channel), -1), 64);
    }
}

TEST_P(Voices, OverlappingPlaysGrowTheChannelPoolUpToItsLimit) {
    SoundId laser = audio.sound("laser");
    std::set<uint32_t> channels;
    Voice first = audio.play(laser, 1.0f, true);
    channels.insert(first.channel);
    // Starts at 1 because the first voice already plays, which makes kInitialChannels + 8 voices
    // in all. They loop so that none can end and hand its channel to a later one, which would
    // leave fewer distinct channels in the set.
    for (int i = 1; i < AudioSystem::kInitialChannels + 8; ++i) {
        Voice v = audio.play(laser, 1.0f, true);
        ASSERT_TRUE(v.valid()) << i;
        channels.insert(v.channel);
    }
    EXPECT_EQ(channels.size(), size_t(AudioSystem::kInitialChannels + 8));
    EXPECT_EQ(audio.channels_in_use(), AudioSystem::kInitialChannels + 8);
    EXPECT_TRUE(audio.is_playing(first));

    // The capture starts before the pool is filled, so the single line expected at the end also
    // shows that growing up to the limit logs nothing.
    log::Capture cap;
    while (audio.channels_in_use() < AudioSystem::kMaxChannels) {
        audio.play_one_shot(laser);
    }
    EXPECT_EQ(audio.channel_count(), AudioSystem::kMaxChannels);
    EXPECT_FALSE(audio.play(laser).valid());
    EXPECT_FALSE(audio.play(laser).valid());
    EXPECT_EQ(cap.lines().size(), 1u);  // one warning, not one per dropped sound
    EXPECT_TRUE(cap.contains(log::Level::Warning, "busy"));
}

TEST_P(Voices, UnknownSoundsAndForeignHandlesDoNothing) {
    SoundId none = audio.sound("no_such_sound");
    EXPECT_FALSE(none.valid());
    EXPECT_EQ(audio.duration(none), 0.0f);
    // The ids are a failed lookup, a negative number, a number equal to the size of the sound
    // table, and a very large one.
    for (SoundId id : {none, SoundId{-7}, SoundId{int(synth::sounds().size())}, SoundId{1 << 30}}) {
        EXPECT_FALSE(audio.play(id).valid());
        audio.play_one_shot(id);
    }
    EXPECT_EQ(audio.channels_in_use(), 0);
    // The handles are an empty one, a real channel number with a made-up second part, and a
    // channel far past the pool. Nothing is playing, so none of them may match.
    for (Voice v : {Voice{}, Voice{0, 12345}, Voice{100000, 1}}) {
        EXPECT_FALSE(audio.is_playing(v));
        audio.stop(v);
        audio.set_volume(v, 0.5f);
    }
}

TEST_P(Voices, PauseHoldsEveryVoiceIncludingNewOnes) {
    Voice loop = audio.play(audio.sound("helicopter"), 1.0f, true);
    Voice shot = audio.play(audio.sound("big_explosion"));
    audio.set_paused(true);
    EXPECT_TRUE(audio.paused());
    Voice during = audio.play(audio.sound("click"), 0.5f);
    ASSERT_TRUE(during.valid());
    for (Voice v : {loop, shot, during}) {
        EXPECT_TRUE(audio.is_playing(v));
        if (!audio.silent()) {
            EXPECT_TRUE(Mix_Paused(int(v.channel)));
        }
    }
    if (!audio.silent()) {
        // The volume must take effect even though the voice began while paused: 0.5 of 128 is 64.
        EXPECT_EQ(Mix_Volume(int(during.channel), -1), 64);
    }
    audio.set_paused(false);
    // The click is left out here: on the dummy driver it is free to end as soon as the pause is
    // lifted.
    for (Voice v : {loop, shot}) {
        EXPECT_TRUE(audio.is_playing(v));
        if (!audio.silent()) {
            EXPECT_FALSE(Mix_Paused(int(v.channel)));
        }
    }
}

TEST_P(Voices, HandlesFromBeforeARestartAreInert) {
    Voice v = audio.play(audio.sound("alarm"), 1.0f, true);
    // Restarts in the same mode. The looped alarm is never stopped by hand, so the shutdown inside
    // start has to end it.
    start(GetParam());
    Voice w = audio.play(audio.sound("alarm"), 1.0f, true);
    // Both runs hand out the same channel, so the channel number alone can't tell the old handle
    // from the new one.
    EXPECT_EQ(w.channel, v.channel);
    EXPECT_FALSE(audio.is_playing(v));
    audio.stop(v);
    EXPECT_TRUE(audio.is_playing(w));
}

// The lambda gives readable test names, such as Modes/Voices.PlayThenStop/Dummy in place of an
// index. GoogleTest doesn't accept spaces in these names, so the text from PrintTo would not do.
INSTANTIATE_TEST_SUITE_P(Modes, Voices, ::testing::Values(Mode::Dummy, Mode::Silent),
                         [](const auto& info) {
                             return info.param == Mode::Dummy ? "Dummy" : "Silent";
                         });

// ---- with the dummy driver: real mixer channels ------------------------------------------------

class Device : public ::testing::Test {
protected:
    void SetUp() override { start(Mode::Dummy); }
    void TearDown() override { reset(); }
    AudioSystem& audio = AudioSystem::instance();
};

// Uses no fixture because the log lines of init itself are under test. The capture is made after
// shutdown, so only the two init calls can add to it.
TEST(DeviceInit, DummyDriverOpensAndLogsTheSynthesisCost) {
    AudioSystem& audio = AudioSystem::instance();
    audio.shutdown();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    log::Capture cap;
    ASSERT_TRUE(audio.init());
    EXPECT_TRUE(audio.init());  // already running: no second device, no second line
    ASSERT_EQ(cap.lines().size(), 1u);
    EXPECT_TRUE(cap.contains(log::Level::Info, "synthesised in"));
    // Stores the line as a property of this test in GoogleTest's report.
    RecordProperty("init_line", cap.lines()[0].text);
    EXPECT_EQ(audio.channel_count(), AudioSystem::kInitialChannels);
    // An argument of -1 returns the mixer's own channel count without changing it, so this
    // compares that count with the one the audio system keeps.
    EXPECT_EQ(Mix_AllocateChannels(-1), AudioSystem::kInitialChannels);
    reset();
}

TEST_F(Device, EverySoundIsAChunkInTheDeviceFormat) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // Asks for the format the device really opened with, so the sizes below don't assume one.
    ASSERT_TRUE(Mix_QuerySpec(&freq, &format, &channels));
    // A frame holds one sample per channel: 16-bit stereo gives 16 / 8 * 2 = 4 bytes.
    const int frame_bytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    for (const synth::SoundInfo& info : synth::sounds()) {
        SCOPED_TRACE(std::string(info.name));
        SoundId id = audio.sound(info.name);
        ASSERT_TRUE(id.valid());
        EXPECT_FLOAT_EQ(audio.duration(id), info.seconds);
        // Volume 0 acts when the channel is mixed and leaves the chunk's samples alone, so the
        // peak can still be measured below.
        Voice v = audio.play(id, 0.0f);
        ASSERT_TRUE(v.valid());
        Mix_Chunk* chunk = Mix_GetChunk(int(v.channel));
        ASSERT_NE(chunk, nullptr);
        // Rounds to whole frames before turning them into bytes, so a buffer can't end inside a
        // frame. At 44100 Hz with 4-byte frames, 1.2 s is 52920 frames or 211680 bytes.
        EXPECT_EQ(chunk->alen, Uint32(std::lround(info.seconds * freq) * frame_bytes));
        float peak = 0;
        if (format == AUDIO_S16SYS) {
            const Sint16* s = reinterpret_cast<const Sint16*>(chunk->abuf);
            // alen counts bytes, hence the division by the sample size here and in the float
            // branch.
            for (Uint32 i = 0; i < chunk->alen / 2; ++i)
                peak = std::max(peak, std::fabs(s[i] / 32768.0f));
        } else if (format == AUDIO_F32SYS) {
            const float* s = reinterpret_cast<const float*>(chunk->abuf);
            for (Uint32 i = 0; i < chunk->alen / 4; ++i) peak = std::max(peak, std::fabs(s[i]));
        } else {
            // Leaves the whole test at the first sound, since the format is the same for all of
            // them.
            GTEST_SKIP() << "device format " << format;
        }
        // Catches a sound that came out silent or nearly so, which the length check would let
        // pass.
        EXPECT_GT(peak, 0.3f);
        audio.stop(v);
    }
}

// A device opened again in the same format plays the samples of the first start: nothing is
// synthesised twice in a run (every test of the game reopens it).
TEST_F(Device, ReopeningInTheSameFormatKeepsTheFirstSamples) {
    // Returns a copy of the bytes, so the comparison after the restart doesn't depend on a buffer
    // that belonged to the first start.
    auto chunk_of = [&](std::string_view name) {
        Voice v = audio.play(audio.sound(name), 0.0f);
        Mix_Chunk* chunk = v.valid() ? Mix_GetChunk(int(v.channel)) : nullptr;
        audio.stop(v);
        return chunk ? std::vector<Uint8>(chunk->abuf, chunk->abuf + chunk->alen)
                     : std::vector<Uint8>{};
    };
    const std::vector<Uint8> first = chunk_of("explosion");
    // Without this, two failed plays would give two empty vectors and compare as equal.
    ASSERT_FALSE(first.empty());
    audio.shutdown();
    log::Capture cap;
    ASSERT_TRUE(audio.init());
    ASSERT_EQ(cap.lines().size(), 1u);
    EXPECT_TRUE(cap.contains(log::Level::Info, "kept from the first start")) << cap.lines()[0].text;
    EXPECT_EQ(chunk_of("explosion"), first);
    EXPECT_EQ(audio.channel_count(), AudioSystem::kInitialChannels);
}

// Waits (briefly) for the mixer to finish a voice in real time.
bool ends_within(AudioSystem& audio, Voice v, std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (audio.is_playing(v)) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST_F(Device, ShortSoundEndsOnItsOwnWhileTheSameSoundLooped) {
    SoundId click = audio.sound("click");
    Voice looped = audio.play(click, 1.0f, true);
    Voice once = audio.play(click);
    EXPECT_TRUE(ends_within(audio, once, std::chrono::milliseconds(2000)));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));  // over a full period more
    EXPECT_TRUE(audio.is_playing(looped));
    EXPECT_EQ(audio.channels_in_use(), 1);

    // A channel freed by a finished sound is reused, and the old handle stays dead.
    Voice next = audio.play(audio.sound("click2"), 1.0f, true);
    EXPECT_EQ(next.channel, once.channel);
    EXPECT_FALSE(audio.is_playing(once));
    audio.stop(once);
    EXPECT_TRUE(audio.is_playing(next));
}

TEST_F(Device, PausedSoundOutlastsItsDurationAndFinishesAfterResume) {
    Voice v = audio.play(audio.sound("click"));
    // Pauses straight after the play, before the short click has had time to run out.
    audio.set_paused(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));  // over twice its length
    EXPECT_TRUE(audio.is_playing(v));
    audio.set_paused(false);
    EXPECT_TRUE(ends_within(audio, v, std::chrono::milliseconds(2000)));
}

TEST_F(Device, VolumesAreClampedAndSurviveARestart) {
    Voice v = audio.play(audio.sound("laser"), 0.5f, true);
    const int ch = int(v.channel);
    EXPECT_EQ(Mix_Volume(ch, -1), 64);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Input is clamped to 0..1 and scaled by 128: 2.0 becomes 128 and 0.25 becomes 32. The order
    // matters for -1.0: Mix_Volume takes a negative value as a query, so if it were passed on, the
    // 128 from the step before would remain. NaN needs a rule of its own because its ordering
    // comparisons are false; it counts as 0.
    for (auto [in, out] : {std::pair{2.0f, 128}, {-1.0f, 0}, {nan, 0}, {0.25f, 32}}) {
        audio.set_volume(v, in);
        EXPECT_EQ(Mix_Volume(ch, -1), out) << in;
    }
    audio.set_master_volume(0.0f);
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
    audio.shutdown();
    audio.set_master_volume(0.25f);  // the settings screen may run before the device opens
    // start shuts down once more before it opens the device, so the setting has to outlast that
    // too. 0.25 of 128 gives the 32 below.
    start(Mode::Dummy);
    EXPECT_EQ(Mix_MasterVolume(-1), 32);
    EXPECT_FLOAT_EQ(audio.master_volume(), 0.25f);
}

// ---- without a device -------------------------------------------------------------------------

class Silent : public ::testing::Test {
protected:
    void SetUp() override { start(Mode::Silent); }
    void TearDown() override { reset(); }
    AudioSystem& audio = AudioSystem::instance();
};

TEST(SilentInit, MissingDriverCarriesOnSilentWithOneInfoLine) {
    AudioSystem& audio = AudioSystem::instance();
    audio.shutdown();
    // SDL knows no driver of this name, so opening the device fails. init then returns false, yet
    // the system still runs and keeps voices.
    setenv("SDL_AUDIODRIVER", "nonexistent", 1);
    log::Capture cap;
    EXPECT_FALSE(audio.init());
    EXPECT_TRUE(audio.running());
    EXPECT_TRUE(audio.silent());
    ASSERT_EQ(cap.lines().size(), 1u);
    EXPECT_EQ(cap.lines()[0].level, log::Level::Info);
    EXPECT_TRUE(cap.contains("silent"));
    Voice v = audio.play(audio.sound("cannon"));
    EXPECT_TRUE(audio.is_playing(v));
    reset();
    // The environment outlives the test, so a driver that can open is named again.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST_F(Silent, VoicesLastTheirDurationOnTheUpdateClock) {
    SoundId boom = audio.sound("explosion");  // 1.2 s
    Voice once = audio.play(boom);
    Voice looped = audio.play(boom, 1.0f, true);
    // After 1.0 s the sound has 0.2 s left; the next step of 0.25 s takes it past its end.
    audio.update(1.0f);
    EXPECT_TRUE(audio.is_playing(once));
    audio.update(0.25f);
    EXPECT_FALSE(audio.is_playing(once));
    audio.update(60.0f);
    EXPECT_TRUE(audio.is_playing(looped));
    EXPECT_EQ(audio.channels_in_use(), 1);
    // A negative, NaN or infinite step must not end the looping voice or upset its state.
    for (float bad :
         {-5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        audio.update(bad);
    }
    EXPECT_TRUE(audio.is_playing(looped));
}

TEST_F(Silent, PauseStopsTheClockAndResumeContinuesIt) {
    Voice v = audio.play(audio.sound("explosion"));  // 1.2 s
    audio.update(0.7f);
    audio.set_paused(true);
    Voice during = audio.play(audio.sound("click"));
    // 0.7 s have been played, leaving 0.5 s. These 100 s fall in the pause and count for neither
    // voice; the 0.4 s after it leave 0.1 s, and the last 0.2 s end the sound.
    audio.update(100.0f);
    EXPECT_TRUE(audio.is_playing(v));
    EXPECT_TRUE(audio.is_playing(during));
    audio.set_paused(false);
    audio.update(0.4f);
    EXPECT_TRUE(audio.is_playing(v));  // 0.1 s left
    EXPECT_FALSE(audio.is_playing(during));
    audio.update(0.2f);
    EXPECT_FALSE(audio.is_playing(v));
}

TEST(AudioOff, CallsBeforeInitAreHarmless) {
    AudioSystem& audio = AudioSystem::instance();
    audio.shutdown();
    EXPECT_FALSE(audio.running());
    // Looking up a sound and its duration works with no device and no silent mode running; only
    // playing is refused.
    SoundId id = audio.sound("coins");
    EXPECT_TRUE(id.valid());
    EXPECT_FLOAT_EQ(audio.duration(id), 0.6f);
    EXPECT_FALSE(audio.play(id).valid());
    audio.update(0.1f);
    audio.set_paused(true);
    EXPECT_TRUE(audio.paused());
    // No fixture tidies up after this test, so the pause flag is cleared here.
    audio.set_paused(false);
    EXPECT_EQ(audio.channels_in_use(), 0);
}

}  // namespace
}  // namespace eng::audio
