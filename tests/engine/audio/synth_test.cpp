/*
 * Checks the synthesised sounds without any audio device, by reading the sound table and the
 * sample vectors that `render` returns. One table of expected names, lengths and loop flags is
 * compared with `sounds()`. Every sound is then rendered at several sample rates and measured for
 * level, finite values and clean ends. Sounds are addressed by their index in `sounds()`, which
 * `find` gives for a name.
 */
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/base/log.h"

namespace eng::audio::synth {
namespace {

struct Expected {
    const char* name;
    float seconds;  // rough length the game designs around
    bool loop;
};

constexpr Expected kExpected[] = {
    {"explosion", 1.2f, false},
    {"big_explosion", 3.0f, false},
    {"building_collapse", 2.0f, false},
    {"gunfire", 0.12f, false},
    {"cannon", 0.5f, false},
    {"minigun", 0.5f, true},
    {"missile_launch", 1.5f, false},
    {"interceptor_launch", 1.0f, false},
    {"jet_flyby", 3.0f, false},
    {"helicopter", 1.0f, true},
    {"drone", 1.0f, true},
    {"bomb_whistle", 1.5f, false},
    {"click", 0.05f, false},
    {"click2", 0.05f, false},
    {"alarm", 3.0f, true},
    {"voice_out_of_ammo", 1.0f, false},
    {"reload", 0.4f, false},
    {"laser", 1.0f, true},
    {"emp", 1.0f, false},
    {"coins", 0.6f, false},
    {"level_up", 1.2f, false},
    {"menu_music", 16.0f, true},
};

TEST(Synth, EveryNamedSoundExistsWithItsLengthAndLooping) {
    // Together with the lookups below, the equal count shows up a sound that was added without an
    // expected row.
    EXPECT_EQ(sounds().size(), std::size(kExpected));
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.name);
        int i = find(e.name);
        ASSERT_GE(i, 0);
        // A tolerance of 20 percent: 1.2 s accepts about 0.96 to 1.44 s.
        EXPECT_NEAR(sounds()[i].seconds, e.seconds, 0.2f * e.seconds);
        EXPECT_EQ(sounds()[i].loop, e.loop);
    }
    EXPECT_EQ(find("nope"), -1);
    EXPECT_EQ(find(""), -1);
}

// `max_step` is the largest jump between neighbouring samples, the yardstick for a loop's join.
struct Stats {
    float peak = 0, rms = 0, max_step = 0;
    bool finite = true;
};

Stats stats(const std::vector<float>& s) {
    Stats st;
    double sum = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Kept as a separate flag because a NaN fails every comparison, so `std::max` would leave
        // `peak` untouched and hide it.
        if (!std::isfinite(s[i])) st.finite = false;
        st.peak = std::max(st.peak, std::fabs(s[i]));
        sum += double(s[i]) * s[i];
        if (i > 0) st.max_step = std::max(st.max_step, std::fabs(s[i] - s[i - 1]));
    }
    st.rms = s.empty() ? 0.0f : float(std::sqrt(sum / s.size()));
    return st;
}

// Rates a device may hand us: the filters must stay stable and lengths exact at each.
class SynthAtRate : public ::testing::TestWithParam<int> {};

TEST_P(SynthAtRate, SoundsAreAudibleInRangeAndJoinCleanly) {
    const int rate = GetParam();
    for (size_t i = 0; i < sounds().size(); ++i) {
        const SoundInfo& info = sounds()[i];
        SCOPED_TRACE(std::string(info.name));
        std::vector<float> s = render(int(i), rate);
        // Fatal, because an empty vector would make `front` and `back` below undefined.
        ASSERT_EQ(s.size(), size_t(std::lround(info.seconds * rate)));
        Stats st = stats(s);
        ASSERT_TRUE(st.finite);
        EXPECT_LE(st.peak, 1.0f);
        EXPECT_GE(st.peak, 0.3f);
        // Peak alone could come from a single spike. The RMS level requires energy across the
        // whole sound.
        EXPECT_GT(st.rms, 0.02f);
        if (info.loop) {
            // The wrap from the last sample to the first is no bigger a step than the sound takes
            // anywhere else.
            EXPECT_LE(std::fabs(s.front() - s.back()), st.max_step);
        } else {
            // A one-shot must begin and end close to zero, as a sudden jump from or to silence is
            // heard as a click.
            EXPECT_LT(std::fabs(s.front()), 1e-3f);
            EXPECT_LT(std::fabs(s.back()), 1e-3f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, SynthAtRate, ::testing::Values(22050, 44100, 48000));

TEST(Synth, RenderingIsDeterministicAndRejectsBadInput) {
    int boom = find("explosion");
    // Compares all samples exactly, so any noise in a sound has to come from a fixed seed.
    EXPECT_EQ(render(boom, 44100), render(boom, 44100));
    EXPECT_NE(render(find("click"), 44100), render(find("click2"), 44100));
    EXPECT_TRUE(render(-1, 44100).empty());
    // The first index past the table. Like a rate that is zero or negative, it yields an empty
    // vector.
    EXPECT_TRUE(render(int(sounds().size()), 44100).empty());
    EXPECT_TRUE(render(boom, 0).empty());
    EXPECT_TRUE(render(boom, -44100).empty());
}

// Reports the rendering time without limiting it, as it depends on the machine. The sample total
// is checked just to show that work was done.
TEST(Synth, StartUpCostIsLogged) {
    auto t0 = std::chrono::steady_clock::now();
    size_t samples = 0;
    for (size_t i = 0; i < sounds().size(); ++i) samples += render(int(i), 44100).size();
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    char line[128];
    std::snprintf(line, sizeof line, "synth: %zu sounds, %zu samples at 44100 Hz in %.1f ms",
                  sounds().size(), samples, ms);
    log::info(line);
    RecordProperty("synth_ms", std::to_string(ms));
    EXPECT_GT(samples, 0u);
}

}  // namespace
}  // namespace eng::audio::synth
