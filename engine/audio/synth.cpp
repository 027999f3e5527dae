/*
 * Synthesises the game's sounds as mono float samples, from code alone. A caller looks up a
 * sound's index with find() or sounds() and passes it to render(), which builds the sine table,
 * lets the recipe at that index write its samples through a Ctx, then removes DC, joins the loop
 * or fades the ends, and scales to the recipe's peak. Recipes keep their oscillators, filters,
 * envelopes and noise in locals with fixed seeds, so the same index and rate give the same
 * samples. The sine table is the one mutable state shared between calls, and it must exist before
 * a recipe runs.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

#include "engine/base/math.h"

namespace eng::audio::synth {
namespace {

// ---- building blocks -------------------------------------------------------------------------

// Sine by table: phases are 32-bit fixed-point cycles, so oscillators wrap for free and a
// harmonic is just a multiplied phase. 64K entries without interpolation keep the error near
// -80 dB and cost far less than interpolating a small table (the menu music dominates).
constexpr int kSineBits = 16;
constexpr int kSineSize = 1 << kSineBits;
float g_sine[kSineSize];
// Lets several threads call render() at once: the first fills the table and the others wait until
// it is complete.
std::once_flag g_sine_once;

void build_sine() {
    std::call_once(g_sine_once, [] {
        for (int i = 0; i < kSineSize; ++i) {
            g_sine[i] = static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / kSineSize));
        }
    });
}

// The top 16 bits of the phase are the index, so it cannot leave the table. A quarter cycle,
// 0x40000000, gives entry 16384, where the sine is 1.
inline float sin_u(uint32_t phase) { return g_sine[phase >> (32 - kSineBits)]; }

// Turns cycles into a wrapped phase. Going through int64_t matters because converting a negative
// double straight to uint32_t is undefined, while the integer conversion wraps: -0.25 becomes
// 0xC0000000, three quarters of a cycle. The input must stay within about 2^31 cycles in
// magnitude.
inline uint32_t to_phase(double cycles) {
    return static_cast<uint32_t>(static_cast<int64_t>(cycles * 4294967296.0));
}

// Sine of a phase given in cycles (any value, negative too).
inline float sin_c(float cycles) { return sin_u(to_phase(cycles)); }

struct Osc {
    uint32_t phase = 0;
    // Returns the current sample and advances at `hz`.
    float next(float hz, float inv_rate) {
        // The returned sample belongs to the phase before the advance. Code that reads `phase`
        // after calling next() is therefore one sample ahead of the value it got back.
        float v = sin_u(phase);
        phase += to_phase(hz * inv_rate);
        return v;
    }
    // Same, for a fixed step computed once (see step()).
    float next_step(uint32_t step) {
        float v = sin_u(phase);
        phase += step;
        return v;
    }
};
// For constant pitches: the product is taken in double and computed once, where next() converts a
// frequency on each sample.
inline uint32_t step(float hz, float inv_rate) {
    return to_phase(static_cast<double>(hz) * inv_rate);
}

// xorshift32: cheap, deterministic, good enough for noise.
struct Noise {
    uint32_t s;
    // A zero state would stay zero forever under xorshift, so a zero seed is replaced.
    explicit Noise(uint32_t seed) : s(seed ? seed : 0x9e3779b9u) {}
    uint32_t bits() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    // White noise from -1 to 1, by reading the 32 bits as a signed number.
    float next() {
        return static_cast<float>(static_cast<int32_t>(bits())) * (1.0f / 2147483648.0f);
    }
    // Uniform in [0, 1). Keeping 24 bits makes the float conversion exact, so the result cannot
    // round up to 1, and a test such as unit() < p succeeds with probability p.
    float unit() { return static_cast<float>(bits() >> 8) * (1.0f / 16777216.0f); }
};

// Chamberlin state-variable filter: low, band and high outputs from one update. `q` is the
// damping (1/Q): 1.4 is smooth, 0.1 rings.
struct Svf {
    float low = 0, band = 0, high = 0;
    // Call once per sample. The order is part of the filter: low uses the previous band, high uses
    // the new low, and band uses the new high.
    void tick(float x, float f, float q) {
        low += f * band;
        high = x - low - q * band;
        band += f * high;
    }
};
// Converts a cutoff to the `f` of Svf::tick. The cap keeps the filter stable, which needs f*f +
// 2*f*q < 4; at f = 0.9 that holds for q below about 1.77, and the recipes here go no higher than
// 1.2. At a rate of 8000, cutoffs above about 1146 Hz hit the cap.
inline float svf_f(float hz, float inv_rate) { return std::min(2.0f * kPi * hz * inv_rate, 0.9f); }

struct OnePole {
    float y = 0;
    float lp(float x, float a) { return y += a * (x - y); }
};
// Gives the smoothing factor for OnePole::lp. w / (1 + w) stays below 1 however high the cutoff,
// so the filter cannot overshoot its input.
inline float one_pole_a(float hz, float inv_rate) {
    float w = 2.0f * kPi * hz * inv_rate;
    return w / (1.0f + w);
}

// Exponential decay from `start` with time constant `tau` seconds.
struct Decay {
    float v, k;
    Decay(float tau, float rate, float start = 1.0f)
        : v(start), k(std::exp(-1.0f / (tau * rate))) {}
    float next() {
        float r = v;
        v *= k;
        return r;
    }
};

// Linear rise from 0 to 1 over `len` seconds. Testing t >= len first means a zero length never
// reaches the division.
inline float ramp(float t, float len) { return t >= len ? 1.0f : (t <= 0 ? 0.0f : t / len); }
// S-curve with zero slope at both ends. It clamps its input, so callers can pass times before the
// start or after the end.
inline float smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}
inline float lerp(float a, float b, float u) { return a + (b - a) * u; }

struct Ctx {
    float rate, inv;
    int frames;  // the sound's own length
    // Equals frames plus the recipe's tail. `out` has room for this many samples, and a recipe
    // must fill them all, since the tail is what closes a loop.
    int total;   // frames to render: loops render a little past their end
    float* out;
};

// ---- recipes -------------------------------------------------------------------------------

// Lowpassed-noise boom whose band closes as it fades, a sub thump and early crackle.
void explosion(const Ctx& c) {
    Noise n(0xE7A1u);
    Svf body, crack;
    Osc thump;
    Decay sweep(0.15f, c.rate), fast(0.30f, c.rate), slow(0.8f, c.rate);
    Decay th_f(0.06f, c.rate), th_a(0.22f, c.rate);
    float crackle = 0;
    const float crackle_k = std::exp(-1.0f / (0.004f * c.rate));
    for (int i = 0; i < c.total; ++i) {
        float t = i * c.inv;
        float atk = ramp(t, 0.004f);
        float fc = 90.0f + 2600.0f * sweep.next();
        body.tick(n.next(), svf_f(fc, c.inv), 1.0f);
        // A narrower lowpass lets less noise power through, roughly in proportion to its
        // bandwidth, so the square root restores level as the band closes. fc falls from 2690 Hz
        // towards 90 Hz, and the factor grows from about 1.06 to 5.8.
        float boom =
            body.low * std::sqrt(3000.0f / fc) * atk * (0.7f * fast.next() + 0.3f * slow.next());
        // The chance per sample is 26 / rate, which averages 26 crackles a second at any sample
        // rate. Each one restarts the 4 ms envelope at a level that falls to zero by 0.7 s.
        if (t < 0.7f && n.unit() < 26.0f * c.inv) crackle = 1.0f - t / 0.7f;
        crackle *= crackle_k;
        crack.tick(n.next(), svf_f(2500.0f, c.inv), 1.2f);
        float th = thump.next(38.0f + 60.0f * th_f.next(), c.inv) * th_a.next() * atk;
        c.out[i] = boom + 0.5f * th + 0.6f * crack.band * crackle;
    }
}

// Nuclear blast: a slower, deeper boom over a long swelling rumble and a very low thump.
void big_explosion(const Ctx& c) {
    Noise n(0xB16B00u);
    Svf blast, rumble, crack;
    OnePole wobble;
    Osc sub;
    Decay sweep(0.4f, c.rate), a1(0.5f, c.rate), a2(1.5f, c.rate);
    Decay sf(0.15f, c.rate), sa(0.7f, c.rate);
    float crackle = 0;
    const float crackle_k = std::exp(-1.0f / (0.006f * c.rate));
    const float wob_a = one_pole_a(4.0f, c.inv);
    for (int i = 0; i < c.total; ++i) {
        float t = i * c.inv;
        float atk = ramp(t, 0.01f);
        float fc = 55.0f + 1500.0f * sweep.next();
        blast.tick(n.next(), svf_f(fc, c.inv), 0.9f);
        // Kept in a variable because both the blast and the rumble use it; a second a2.next()
        // would make the tail decay twice as fast.
        float long_tail = a2.next();
        float b = blast.low * std::sqrt(2000.0f / fc) * atk * (0.6f * a1.next() + 0.4f * long_tail);
        rumble.tick(n.next(), svf_f(70.0f, c.inv), 0.8f);
        // Noise smoothed at 4 Hz is very small, so it is amplified and clipped to give a slow
        // random swing. The next line turns that into a rumble gain between 0.5 and 1.
        float wob = std::clamp(wobble.lp(n.next(), wob_a) * 60.0f, -1.0f, 1.0f);
        float r = rumble.low * 3.2f * smooth(t / 0.4f) * long_tail * (0.75f + 0.25f * wob);
        if (t < 1.5f && n.unit() < 30.0f * c.inv) crackle = 1.0f - t / 1.5f;
        crackle *= crackle_k;
        crack.tick(n.next(), svf_f(1800.0f, c.inv), 1.0f);
        float s = sub.next(26.0f + 55.0f * sf.next(), c.inv) * sa.next() * atk;
        c.out[i] = b + r + 0.5f * s + 0.5f * crack.band * crackle;
    }
}

// Low rumble with random debris impacts and the odd heavy thud.
void building_collapse(const Ctx& c) {
    Noise n(0xC011A95Eu);
    Svf rumble, debris;
    OnePole slow;
    Osc thud;
    float deb_env = 0, deb_f = 800.0f, thud_env = 0, thud_f = 70.0f;
    const float deb_k = std::exp(-1.0f / (0.03f * c.rate));
    const float thud_k = std::exp(-1.0f / (0.09f * c.rate));
    const float slow_a = one_pole_a(6.0f, c.inv);
    const float seconds = c.frames * c.inv;
    for (int i = 0; i < c.total; ++i) {
        float t = i * c.inv;
        rumble.tick(n.next(), svf_f(140.0f, c.inv), 0.7f);
        float mod = std::clamp(slow.lp(n.next(), slow_a) * 40.0f, -1.0f, 1.0f);
        float r = rumble.low * 4.6f * smooth(t / 0.25f) * (0.75f + 0.25f * mod);
        // Impacts thin out from 18 a second at the start to 9 a second at the end.
        float per_second = 18.0f * (1.0f - 0.5f * t / seconds);
        if (n.unit() < per_second * c.inv) {
            deb_env = 0.4f + 0.6f * n.unit();
            deb_f = 300.0f + 1500.0f * n.unit();
            // About three impacts in ten also start a thud at 55 to 95 Hz, as strong as the debris
            // hit. The thud's phase is not reset, so changing its pitch causes no jump in the
            // waveform.
            if (n.unit() < 0.3f) {
                thud_env = deb_env;
                thud_f = 55.0f + 40.0f * n.unit();
            }
        }
        debris.tick(n.next(), svf_f(deb_f, c.inv), 0.5f);
        deb_env *= deb_k;
        thud_env *= thud_k;
        c.out[i] = r + 1.5f * debris.band * deb_env + 0.5f * thud.next(thud_f, c.inv) * thud_env;
    }
}

// A sharp crack over a short noise body and a small low punch.
void gunfire(const Ctx& c) {
    Noise n(0x6F1Eu);
    Svf hp, body;
    Osc th;
    Decay crack(0.010f, c.rate), bod(0.025f, c.rate), thf(0.02f, c.rate), tha(0.03f, c.rate);
    for (int i = 0; i < c.total; ++i) {
        float t = i * c.inv;
        float atk = ramp(t, 0.0005f);
        // One noise sample feeds both filters, so crack and body are two bands of the same burst
        // rather than two unrelated noises.
        float x = n.next();
        hp.tick(x, svf_f(3000.0f, c.inv), 1.0f);
        body.tick(x, svf_f(900.0f, c.inv), 0.8f);
        c.out[i] = atk * (0.9f * hp.high * crack.next() + 1.2f * body.band * bod.next()) +
                   0.5f * th.next(90.0f + 90.0f * thf.next(), c.inv) * tha.next();
    }
}

// Heavy shot: a wide blast closing fast, a crack and a deep thump.
void cannon(const Ctx& c) {
    Noise n(0xCA77u);
    Svf blast, hp;
    Osc th;
    Decay sw(0.05f, c.rate), a1(0.09f, c.rate), a2(0.25f, c.rate), cr(0.006f, c.rate);
    Decay thf(0.05f, c.rate), tha(0.15f, c.rate);
    for (int i = 0; i < c.total; ++i) {
        float t = i * c.inv;
        float atk = ramp(t, 0.001f);
        float x = n.next();
        // The band closes from 5220 Hz towards 220 Hz within a few tenths of a second; the square
        // root below makes up the level, as in explosion().
        float fc = 220.0f + 5000.0f * sw.next();
        blast.tick(x, svf_f(fc, c.inv), 0.9f);
        hp.tick(x, svf_f(3500.0f, c.inv), 1.0f);
        float b = blast.low * std::sqrt(2000.0f / fc) * (0.7f * a1.next() + 0.3f * a2.next());
        c.out[i] = atk * (b + 0.8f * hp.high * cr.next()) +
                   0.7f * th.next(45.0f + 60.0f * thf.next(), c.inv) * tha.next();
    }
}

// Rounds at 50 a second over a motor whine; the round schedule repeats exactly every period.
void minigun(const Ctx& c) {
    Noise n(0x3161u);
    Svf hp, body;
    Osc th, whine, whine2;
    float crack = 0, bod = 0, thump = 0, level = 1;
    const float crack_k = std::exp(-1.0f / (0.003f * c.rate));
    const float bod_k = std::exp(-1.0f / (0.008f * c.rate));
    const float th_k = std::exp(-1.0f / (0.010f * c.rate));
    // Both whines, like the 120 Hz thump, complete whole cycles in the 0.5 s loop (440 Hz gives
    // 220), so the tail continues in step with the start.
    const uint32_t w1 = step(440.0f, c.inv), w2 = step(880.0f, c.inv);
    int last = -1;
    for (int i = 0; i < c.total; ++i) {
        // Number of the current round. The 0.5 s loop holds 25 of them, so the tail begins with a
        // fresh round just as the start does. Starting `last` at -1 fires round 0 on the first
        // sample.
        int round = static_cast<int>(i * c.inv * 50.0f);
        if (round != last) {
            last = round;
            level = 0.85f + 0.15f * n.unit();
            crack = bod = thump = level;
        }
        float x = n.next();
        hp.tick(x, svf_f(3000.0f, c.inv), 1.0f);
        body.tick(x, svf_f(700.0f, c.inv), 0.8f);
        float v =
            0.8f * hp.high * crack + 1.2f * body.band * bod + 0.4f * th.next(120.0f, c.inv) * thump;
        crack *= crack_k;
        bod *= bod_k;
        thump *= th_k;
        c.out[i] = v + 0.06f * whine.next_step(w1) + 0.03f * whine2.next_step(w2);
    }
}

// Rocket whoosh: an ignition pop, then a band of noise rising in pitch over a motor roar.
void whoosh(const Ctx& c, uint32_t seed, float f0, float f1, float ign_tau, float roar_amount) {
    Noise n(seed);
    Svf ign, band, roar;
    OnePole flicker;
    Decay ig(ign_tau, c.rate), roar_env(0.6f, c.rate);
    const float seconds = c.frames * c.inv;
    // Per-sample pitch factor: the exponent is 1 / frames, so after `frames` steps fc has gone
    // from f0 to f1. The glide is even in octaves: missile_launch runs from 350 to 2600 Hz and
    // passes about 954 Hz halfway.
    const float mult = std::pow(f1 / f0, c.inv / seconds);
    const float flick_a = one_pole_a(25.0f, c.inv);
    float fc = f0;
    for (int i = 0; i < c.total; ++i) {
        float t = i * c.inv;
        float x = n.next();
        ign.tick(x, svf_f(2500.0f, c.inv), 0.9f);
        band.tick(x, svf_f(fc, c.inv), 0.7f);
        // Rises over the first 12% of the sound, while the second factor sinks steadily to 0.65 at
        // the end.
        float amp = ramp(t, 0.12f * seconds) * (1.0f - 0.35f * t / seconds);
        float flick = 0.8f + 0.2f * std::clamp(flicker.lp(n.next(), flick_a) * 25.0f, -1.0f, 1.0f);
        roar.tick(n.next(), svf_f(160.0f, c.inv), 0.8f);
        c.out[i] = 0.9f * ign.low * ig.next() + band.band * std::sqrt(1000.0f / fc) * amp * flick +
                   roar_amount * 3.0f * roar.low * roar_env.next() * ramp(t, 0.01f);
        fc = std::min(fc * mult, 6000.0f);
    }
}
void missile_launch(const Ctx& c) { whoosh(c, 0x315511u, 350.0f, 2600.0f, 0.08f, 1.0f); }
void interceptor_launch(const Ctx& c) { whoosh(c, 0x1C7u, 700.0f, 4500.0f, 0.05f, 0.5f); }

// A jet passing overhead: loudness from distance and a Doppler shift on roar, rumble and whine.
void jet_flyby(const Ctx& c) {
    Noise n(0x7E7u);
    Svf roar, rumble;
    Osc whine;
    // Seconds until the jet is nearest, its speed in m/s, the distance in metres at that moment,
    // and the speed of sound. `speed` must stay below `sound_speed`, or the Doppler divisor could
    // reach zero.
    const float closest = 1.4f, speed = 150.0f, miss = 60.0f, sound_speed = 343.0f;
    for (int i = 0; i < c.total; ++i) {
        float t = i * c.inv;
        float x = speed * (t - closest);
        float dist = std::sqrt(x * x + miss * miss);
        // Speed towards the listener: positive while x is negative, zero overhead, then negative.
        // At t = 0, x is -210 m and `dop` is about 1.73; at 1.4 s it is 1; at 3 s it is about
        // 0.70.
        float toward = -speed * x / dist;
        float dop = sound_speed / (sound_speed - toward);
        float loud = miss / dist * smooth(t / 0.3f);
        float fc = 650.0f * dop;
        roar.tick(n.next(), svf_f(fc, c.inv), 0.6f);
        rumble.tick(n.next(), svf_f(180.0f * dop, c.inv), 0.8f);
        c.out[i] = loud * (0.9f * roar.band * std::sqrt(650.0f / fc) + 1.5f * rumble.low +
                           0.04f * whine.next(2300.0f * dop, c.inv));
    }
}

// Rotor chop at 14 blade passes a second, a blade swish and a turbine whine.
void helicopter(const Ctx& c) {
    Noise n(0x4E11u);
    Svf chop, swish, bed;
    Osc thump, turbine;
    float ch = 0, th = 0;
    const float ch_k = std::exp(-1.0f / (0.028f * c.rate));
    const float th_k = std::exp(-1.0f / (0.035f * c.rate));
    const uint32_t tw = step(1150.0f, c.inv), th_step = step(75.0f, c.inv);
    int last = -1;
    for (int i = 0; i < c.total; ++i) {
        float t = i * c.inv;
        // Fourteen whole passes fit the 1 s loop, so the beat carries across the join.
        int pass = static_cast<int>(t * 14.0f);
        if (pass != last) {
            last = pass;
            ch = th = 1.0f;
            // Restarts the thump at a zero crossing, so each blade pass sounds alike and the jump
            // in its envelope does not click.
            thump.phase = 0;
        }
        float x = n.next();
        chop.tick(x, svf_f(600.0f, c.inv), 0.9f);
        swish.tick(x, svf_f(1500.0f, c.inv), 0.6f);
        bed.tick(n.next(), svf_f(200.0f, c.inv), 0.8f);
        // Half a cycle of offset puts the swish peak three quarters of the way through a pass,
        // between two chops. Squaring it below narrows the peak.
        float s = 0.5f + 0.5f * sin_c(t * 14.0f + 0.5f);
        c.out[i] = 2.0f * chop.low * ch + 0.6f * thump.next_step(th_step) * th +
                   0.15f * swish.band * s * s + 0.03f * turbine.next_step(tw) + 0.6f * bed.low;
        ch *= ch_k;
        th *= th_k;
    }
}

// Two slightly detuned motor buzzes beating against each other, with propeller hiss.
void drone(const Ctx& c) {
    Noise n(0xD50u);
    Svf hiss;
    Osc a, b;
    for (int i = 0; i < c.total; ++i) {
        float t = i * c.inv;
        float wob = 1.0f + 0.01f * sin_c(t * 2.0f);
        // These calls just advance the phases; their samples are dropped and the harmonics are
        // read from the phases below. The 7 Hz difference gives the beat, and both motors complete
        // whole cycles in 1 s because the wobble averages out.
        a.next(150.0f * wob, c.inv);
        b.next(157.0f * wob, c.inv);
        float saw = 0;
        for (uint32_t h = 1; h <= 7; ++h) {
            // Harmonics weighted by 1/h approximate a sawtooth. phase * h may overflow, and that
            // is harmless: unsigned wrapping drops whole cycles.
            saw += (sin_u(a.phase * h) + sin_u(b.phase * h)) / static_cast<float>(h);
        }
        hiss.tick(n.next(), svf_f(2500.0f, c.inv), 0.8f);
        float flutter = 0.9f + 0.1f * sin_c(t * 3.0f);
        c.out[i] = 0.3f * saw * flutter + 0.08f * hiss.band;
    }
}

// A falling whistle growing louder as the bomb comes down.
void bomb_whistle(const Ctx& c) {
    Noise n(0xB0B5u);
    Svf breath;
    Osc tone;
    const float seconds = c.frames * c.inv;
    const float mult = std::pow(700.0f / 2100.0f, c.inv / seconds);
    float f = 2100.0f;
    for (int i = 0; i < c.total; ++i) {
        float t = i * c.inv;
        // The vibrato goes into a copy, leaving `f` to follow the smooth glide from 2100 to 700
        // Hz.
        float hz = f * (1.0f + 0.004f * sin_c(t * 7.0f));
        float amp = smooth(t / 0.4f) * (0.6f + 0.4f * t / seconds);
        float s = tone.next(hz, c.inv);
        float s2 = sin_u(tone.phase * 2u);
        // Damping this low makes the filter ring at the whistle's own pitch, so the noise sounds
        // like breath around the tone.
        breath.tick(n.next(), svf_f(hz, c.inv), 0.08f);
        c.out[i] = amp * (s + 0.15f * s2 + 0.15f * breath.band);
        f *= mult;
    }
}

// UI clicks: a short tone with a tiny noise tick.
void click_tone(const Ctx& c, uint32_t seed, float f0, float f1, float tau, float second) {
    Noise n(seed);
    Svf hp;
    Osc tone;
    Decay env(tau, c.rate), tick(0.0015f, c.rate);
    // The exponent reduces to 1 / frames, so the pitch goes from f0 to f1 over the sound; equal
    // values give a factor of 1 and a steady tone.
    const float mult = std::pow(f1 / f0, c.inv / (c.frames * c.inv));
    float f = f0;
    for (int i = 0; i < c.total; ++i) {
        hp.tick(n.next(), svf_f(4000.0f, c.inv), 1.0f);
        float s = tone.next(f, c.inv);
        c.out[i] =
            env.next() * (s + second * sin_u(tone.phase * 2u)) + 0.5f * hp.high * tick.next();
        f *= mult;
    }
}
void click(const Ctx& c) { click_tone(c, 0xC1u, 2200.0f, 2200.0f, 0.006f, 0.0f); }
void click2(const Ctx& c) { click_tone(c, 0xC2u, 1350.0f, 1100.0f, 0.010f, 0.25f); }

// Air-raid siren: one slow rise and fall per period, a buzzy tone.
void alarm(const Ctx& c) {
    Osc tone;
    OnePole lp;
    const float period = c.frames * c.inv;
    const float a = one_pole_a(3000.0f, c.inv);
    constexpr float kHarm[] = {1.0f, 0.4f, 0.25f, 0.12f, 0.06f};
    for (int i = 0; i < c.total; ++i) {
        float t = i * c.inv;
        // The quarter-cycle offset turns the sine into a cosine, so pitch starts at 420 Hz, peaks
        // at 850 Hz mid-period and is back at 420 Hz at the end, where the loop joins.
        float hz = 420.0f + 430.0f * (0.5f - 0.5f * sin_c(t / period + 0.25f));
        tone.next(hz, c.inv);
        float v = 0;
        for (uint32_t h = 0; h < 5; ++h) v += kHarm[h] * sin_u(tone.phase * (h + 1));
        c.out[i] = lp.lp(v, a);
    }
}

// "Out of ammo" cue: four voiced syllables, a buzz through moving vowel formants.
void voice_out_of_ammo(const Ctx& c) {
    // Times are in seconds. f1 and f2 are formant frequencies gliding from their `a` to their `b`
    // values across the syllable, while the voice pitch glides from p0 to p1.
    struct Syllable {
        float start, len, f1a, f2a, f1b, f2b, p0, p1;
    };
    static constexpr Syllable kSyl[] = {
        {0.02f, 0.20f, 750.0f, 1150.0f, 380.0f, 850.0f, 175.0f, 165.0f},
        {0.26f, 0.12f, 550.0f, 950.0f, 500.0f, 900.0f, 165.0f, 160.0f},
        {0.42f, 0.18f, 800.0f, 1300.0f, 700.0f, 1250.0f, 170.0f, 160.0f},
        {0.64f, 0.30f, 480.0f, 880.0f, 420.0f, 820.0f, 155.0f, 120.0f},
    };
    Noise n(0xA770u);
    Svf f1, f2, f3;
    float phase = 0;
    size_t k = 0;
    for (int i = 0; i < c.total; ++i) {
        float t = i * c.inv;
        while (k + 1 < std::size(kSyl) && t >= kSyl[k].start + kSyl[k].len) ++k;
        // k moves on as soon as a syllable ends, so in a gap this is already the next one. At t =
        // 0.23 that is the syllable starting at 0.26: u clamps to 0 and the envelope is 0, which
        // gives silence.
        const Syllable& s = kSyl[k];
        float u = std::clamp((t - s.start) / s.len, 0.0f, 1.0f);
        float env = smooth((t - s.start) / 0.02f) * smooth((s.start + s.len - t) / 0.04f);
        phase += lerp(s.p0, s.p1, u) * c.inv;
        // One subtraction is enough: the highest pitch, 175 Hz, advances far less than a cycle per
        // sample even at the lowest rate render() accepts.
        if (phase >= 1.0f) phase -= 1.0f;
        // The envelope shapes the buzz before the filters, so the resonances can ring on briefly
        // after a syllable closes.
        float src = env * ((2.0f * phase - 1.0f) + 0.05f * n.next());
        f1.tick(src, svf_f(lerp(s.f1a, s.f1b, u), c.inv), 0.12f);
        f2.tick(src, svf_f(lerp(s.f2a, s.f2b, u), c.inv), 0.10f);
        f3.tick(src, svf_f(2500.0f, c.inv), 0.15f);
        c.out[i] = f1.band + 0.6f * f2.band + 0.25f * f3.band;
    }
}

// Magazine out, slide, magazine in: two metallic clacks with a scrape between them.
void reload(const Ctx& c) {
    struct Clack {
        float at, strength, band, ping1, ping2, thump;
    };
    // Must stay sorted by `at`, because `next` only moves forward. The first entry must start at 0
    // so that its envelopes are set on the first sample.
    static constexpr Clack kClacks[] = {
        {0.0f, 0.8f, 2600.0f, 3200.0f, 4750.0f, 0.0f},
        {0.27f, 1.0f, 1700.0f, 2150.0f, 3350.0f, 180.0f},
    };
    Noise n(0x4E10u);
    Svf burst, slide;
    Osc p1, p2, th;
    float burst_env = 0, ping_env = 0, th_env = 0;
    const float burst_k = std::exp(-1.0f / (0.008f * c.rate));
    const float ping_k = std::exp(-1.0f / (0.025f * c.rate));
    const float th_k = std::exp(-1.0f / (0.02f * c.rate));
    size_t next = 0;
    const Clack* cur = &kClacks[0];
    for (int i = 0; i < c.total; ++i) {
        float t = i * c.inv;
        if (next < std::size(kClacks) && t >= kClacks[next].at) {
            cur = &kClacks[next++];
            burst_env = ping_env = cur->strength;
            // A thump of 0 Hz means none: the envelope stays closed and the oscillator's phase
            // stands still.
            th_env = cur->thump > 0 ? cur->strength : 0.0f;
        }
        float x = n.next();
        burst.tick(x, svf_f(cur->band, c.inv), 0.3f);
        slide.tick(x, svf_f(1800.0f, c.inv), 0.5f);
        // Half a sine over the slide: 0.17 s of a 0.34 s cycle, so the scrape starts and ends at
        // zero.
        float scrape = (t > 0.05f && t < 0.22f) ? sin_c((t - 0.05f) / 0.34f) : 0.0f;
        float pings = 0.6f * p1.next(cur->ping1, c.inv) + 0.4f * p2.next(cur->ping2, c.inv);
        c.out[i] = burst.band * burst_env + 0.5f * pings * ping_env +
                   0.5f * th.next(cur->thump, c.inv) * th_env + 0.15f * slide.band * scrape;
        burst_env *= burst_k;
        ping_env *= ping_k;
        th_env *= th_k;
    }
}

// Beam hum: a low drone under an FM buzz whose brightness pulses four times a second.
void laser(const Ctx& c) {
    Osc h1, h2, car, mod;
    const uint32_t s1 = step(110.0f, c.inv), s2 = step(220.0f, c.inv);
    const uint32_t sc = step(880.0f, c.inv), sm = step(220.0f, c.inv);
    for (int i = 0; i < c.total; ++i) {
        float t = i * c.inv;
        // Modulation depth swings between 0.5 and 3.5 radians; dividing by 2 pi converts it to
        // cycles, the unit sin_c takes.
        float index = (2.0f + 1.5f * sin_c(t * 4.0f)) / (2.0f * kPi);
        float hum = 0.5f * h1.next_step(s1) + 0.35f * h2.next_step(s2);
        float m = mod.next_step(sm);
        float fm = sin_c(static_cast<float>(car.phase) * (1.0f / 4294967296.0f) + index * m);
        car.phase += sc;
        float trem = 0.85f + 0.15f * sin_c(t * 8.0f);
        c.out[i] = (hum + 0.35f * fm) * trem;
    }
}

// Electric zap: a falling, harsh FM tone, a mains buzz and sparks.
void emp(const Ctx& c) {
    Noise n(0xE3Fu);
    Svf hp;
    Osc car, mod, buzz;
    Decay cf(0.22f, c.rate), idx(0.4f, c.rate), amp(0.35f, c.rate), buzz_amp(0.5f, c.rate);
    Decay sparks(0.45f, c.rate);
    float spark = 0;
    const float spark_k = std::exp(-1.0f / (0.002f * c.rate));
    for (int i = 0; i < c.total; ++i) {
        float t = i * c.inv;
        float f = 120.0f + 1700.0f * cf.next();
        // The 1.41 ratio puts the sidebands off the harmonic series, which makes the tone harsh.
        float m = mod.next(1.41f * f, c.inv);
        float index = (1.0f + 6.0f * idx.next()) / (2.0f * kPi);
        float zap = sin_c(static_cast<float>(car.phase) * (1.0f / 4294967296.0f) + index * m);
        car.next(f, c.inv);
        buzz.next(60.0f, c.inv);
        // The first three odd harmonics at 1, 1/3 and 1/5 approximate a square wave.
        float sq =
            sin_u(buzz.phase) + sin_u(buzz.phase * 3u) / 3.0f + sin_u(buzz.phase * 5u) / 5.0f;
        // Sparks start at about 120 a second and thin out with the envelope. sparks.next() runs on
        // each sample whether or not a spark fires, so the thinning follows time.
        if (n.unit() < 120.0f * sparks.next() * c.inv) spark = 0.5f + 0.5f * n.unit();
        hp.tick(n.next(), svf_f(3000.0f, c.inv), 1.0f);
        c.out[i] = ramp(t, 0.002f) * amp.next() * zap + 0.25f * sq * buzz_amp.next() +
                   0.8f * hp.high * spark;
        spark *= spark_k;
    }
}

// Tonal notes with their own envelopes, for jingles and fanfares.
struct Note {
    // Start, hold and tau are in seconds. `hold` matters just for the arpeggio notes of
    // level_up(), apart from its last; the other notes decay from their start.
    float start, hz, amp, hold, tau;
};

// Reward jingle: four rising bell strikes (light FM).
void coins(const Ctx& c) {
    static constexpr Note kNotes[] = {
        {0.00f, 1318.5f, 1.0f, 0, 0.16f},
        {0.07f, 1568.0f, 1.0f, 0, 0.16f},
        {0.15f, 2093.0f, 1.0f, 0, 0.18f},
        {0.22f, 2637.0f, 0.6f, 0, 0.20f},
    };
    // Notes overlap and are added together, so the buffer has to start from zero.
    for (int i = 0; i < c.total; ++i) c.out[i] = 0;
    for (const Note& nt : kNotes) {
        int s = static_cast<int>(nt.start * c.rate);
        Osc car, mod, partial;
        Decay env(nt.tau, c.rate, nt.amp);
        const uint32_t sc = step(nt.hz, c.inv), sm = step(2.0f * nt.hz, c.inv);
        const uint32_t sp = step(2.76f * nt.hz, c.inv);
        for (int i = s; i < c.total; ++i) {
            float e = env.next() * ramp((i - s) * c.inv, 0.001f);
            float m = mod.next_step(sm);
            // The modulation depth follows the envelope, so a strike starts bright and mellows as
            // it fades. The 2.76 partial is scaled by e twice below and so dies in half the time.
            float v = sin_c(static_cast<float>(car.phase) * (1.0f / 4294967296.0f) + 0.25f * e * m);
            car.phase += sc;
            c.out[i] += e * (v + 0.2f * e * partial.next_step(sp));
        }
    }
}

// Short fanfare: a quick rising arpeggio onto a held top note with vibrato, over a soft chord.
void level_up(const Ctx& c) {
    static constexpr Note kNotes[] = {
        {0.00f, 523.25f, 0.8f, 0.11f, 0.05f},
        {0.10f, 659.25f, 0.8f, 0.11f, 0.05f},
        {0.20f, 783.99f, 0.8f, 0.11f, 0.05f},
        {0.30f, 1046.5f, 1.0f, 0.90f, 0.70f},
    };
    static constexpr Note kChord[] = {
        {0.30f, 261.63f, 0.25f, 0, 0.5f},
        {0.30f, 329.63f, 0.25f, 0, 0.5f},
        {0.30f, 392.00f, 0.25f, 0, 0.5f},
    };
    for (int i = 0; i < c.total; ++i) c.out[i] = 0;
    for (size_t k = 0; k < std::size(kNotes); ++k) {
        const Note& nt = kNotes[k];
        const bool held = k + 1 == std::size(kNotes);
        int s = static_cast<int>(nt.start * c.rate);
        int hold = static_cast<int>(nt.hold * c.rate);
        Osc o;
        Decay rel(nt.tau, c.rate);
        for (int i = s; i < c.total; ++i) {
            float lt = (i - s) * c.inv;
            float hz = nt.hz;
            // Vibrato of 0.6% at 6 Hz, starting 0.15 s into the held note at its zero crossing, so
            // the pitch does not jump.
            if (held && lt > 0.15f) hz *= 1.0f + 0.006f * sin_c((lt - 0.15f) * 6.0f);
            o.next(hz, c.inv);
            float tone = sin_u(o.phase) + 0.25f * sin_u(o.phase * 2u) +
                         0.33f * sin_u(o.phase * 3u) + 0.2f * sin_u(o.phase * 5u);
            float e = nt.amp * ramp(lt, 0.008f);
            if (held) {
                // The last note decays from its start with tau 0.7 and ignores its `hold`; the
                // others sustain for `hold` and then release.
                e *= rel.next();
            } else if (i - s > hold) {
                e *= rel.next();
                // Stops once the note is inaudible, about 0.45 s into the release. The test must
                // stay in this branch: during the attack e starts at 0 and would end the note at
                // once.
                if (e < 1e-4f) break;
            }
            c.out[i] += e * tone;
        }
    }
    for (const Note& nt : kChord) {
        int s = static_cast<int>(nt.start * c.rate);
        Osc o;
        Decay env(nt.tau, c.rate, nt.amp);
        const uint32_t st = step(nt.hz, c.inv);
        for (int i = s; i < c.total; ++i) {
            c.out[i] += env.next() * ramp((i - s) * c.inv, 0.02f) * o.next_step(st);
        }
    }
}

// Menu music: four bars of Am F C G at a calm pace: a soft pad, a plucked arpeggio and a bass.
// Notes ringing past the end are folded onto the start, so the bed loops without a seam.
void add_pad(const Ctx& c, int start, int len, float hz, float amp) {
    Osc a, b;
    // The second voice is 0.3% sharp, so the pair beats slowly: about 0.66 Hz at 220 Hz.
    const uint32_t sa = step(hz, c.inv), sb = step(hz * 1.003f, c.inv);
    const int attack = static_cast<int>(0.8f * c.rate);
    const int release = static_cast<int>(1.5f * c.rate);
    const float rel_k = std::exp(-1.0f / (0.45f * c.rate));
    float rel = 1.0f;
    int end = std::min(start + len + release, c.total);
    for (int i = start; i < end; ++i) {
        int j = i - start;
        float e = j < attack ? smooth(static_cast<float>(j) / attack) : 1.0f;
        if (j >= len) {
            // The linear factor brings the exponential release to zero at its last step, so the
            // note does not end in a click.
            e *= rel * (1.0f - static_cast<float>(j - len) / release);
            rel *= rel_k;
        }
        c.out[i] += amp * e * (a.next_step(sa) + b.next_step(sb));
    }
}

void add_pluck(const Ctx& c, int start, float hz, float amp, float attack_s, float tau,
               float seconds) {
    Osc o;
    const uint32_t s = step(hz, c.inv);
    Decay env(tau, c.rate, amp);
    // Cuts the note after `seconds`, and at the end of the buffer at the latest.
    int end = std::min(start + static_cast<int>(seconds * c.rate), c.total);
    const int attack = std::max(1, static_cast<int>(attack_s * c.rate));
    for (int i = start; i < end; ++i) {
        int j = i - start;
        float e = env.next() * (j < attack ? static_cast<float>(j) / attack : 1.0f);
        float v = o.next_step(s);
        // Scaling the octave by e a second time makes it fade twice as fast as the fundamental, as
        // on a plucked string.
        c.out[i] += e * (v + 0.3f * sin_u(o.phase * 2u) * e);
    }
}

void menu_music(const Ctx& c) {
    struct Chord {
        float tones[3], bass;
    };
    static constexpr Chord kChords[] = {
        {{220.00f, 261.63f, 329.63f}, 110.00f},  // Am
        {{174.61f, 220.00f, 261.63f}, 87.31f},   // F
        {{261.63f, 329.63f, 392.00f}, 130.81f},  // C
        {{196.00f, 246.94f, 293.66f}, 98.00f},   // G
    };
    // Indices 0 to 2 are chord tones one octave up; 3 stands for the lowest tone two octaves up.
    // For Am that gives 440, 523, 659 and 880 Hz.
    static constexpr int kArp[] = {0, 1, 2, 3, 2, 1, 2, 1};
    for (int i = 0; i < c.total; ++i) c.out[i] = 0;
    // Bars last 4 s and eighths 0.5 s. The last bar's pad ends at 17.5 s, its bass at 16.5 s and
    // its final pluck at 17.1 s, within the 18 s rendered; longer releases need a longer tail in
    // kRecipes.
    const int bar = c.frames / 4;
    const int eighth = bar / 8;
    for (int b = 0; b < 4; ++b) {
        const Chord& ch = kChords[b];
        int s = b * bar;
        for (float hz : ch.tones) add_pad(c, s, bar, hz, 0.06f);
        add_pluck(c, s, ch.bass, 0.35f, 0.015f, 1.2f, 4.5f);
        for (int k = 0; k < 8; ++k) {
            int idx = kArp[k];
            float hz = idx == 3 ? ch.tones[0] * 4.0f : ch.tones[idx] * 2.0f;
            float accent = k == 0 ? 1.0f : 0.75f;
            add_pluck(c, s + k * eighth, hz, 0.16f * accent, 0.008f, 0.35f, 1.6f);
        }
    }
}

// ---- table ---------------------------------------------------------------------------------

enum class Loop { None, Crossfade, Fold };

struct Recipe {
    SoundInfo info;
    // None fades both ends to silence, Crossfade blends the tail into the start, and Fold adds the
    // tail onto the start.
    Loop loop;
    // A Crossfade tail must not be longer than the sound, since it is blended over that many
    // samples at the start.
    float tail;  // seconds rendered past the end (crossfade or fold)
    float peak;  // loudness balance between sounds: the peak each is normalised to
    void (*render)(const Ctx&);
};

constexpr float kXfade = 0.03f;

// The position here is the index find() returns and render() takes, so reordering entries changes
// the indices. The flag in `info` is true exactly for the entries whose Loop is not None; keep the
// two in step.
constexpr Recipe kRecipes[] = {
    {{"explosion", 1.2f, false}, Loop::None, 0, 0.90f, explosion},
    {{"big_explosion", 3.0f, false}, Loop::None, 0, 0.95f, big_explosion},
    {{"building_collapse", 2.0f, false}, Loop::None, 0, 0.80f, building_collapse},
    {{"gunfire", 0.12f, false}, Loop::None, 0, 0.70f, gunfire},
    {{"cannon", 0.5f, false}, Loop::None, 0, 0.90f, cannon},
    {{"minigun", 0.5f, true}, Loop::Crossfade, kXfade, 0.60f, minigun},
    {{"missile_launch", 1.5f, false}, Loop::None, 0, 0.80f, missile_launch},
    {{"interceptor_launch", 1.0f, false}, Loop::None, 0, 0.75f, interceptor_launch},
    {{"jet_flyby", 3.0f, false}, Loop::None, 0, 0.85f, jet_flyby},
    {{"helicopter", 1.0f, true}, Loop::Crossfade, kXfade, 0.70f, helicopter},
    {{"drone", 1.0f, true}, Loop::Crossfade, kXfade, 0.50f, drone},
    {{"bomb_whistle", 1.5f, false}, Loop::None, 0, 0.55f, bomb_whistle},
    {{"click", 0.05f, false}, Loop::None, 0, 0.50f, click},
    {{"click2", 0.05f, false}, Loop::None, 0, 0.50f, click2},
    {{"alarm", 3.0f, true}, Loop::Crossfade, kXfade, 0.60f, alarm},
    {{"voice_out_of_ammo", 1.0f, false}, Loop::None, 0, 0.70f, voice_out_of_ammo},
    {{"reload", 0.4f, false}, Loop::None, 0, 0.70f, reload},
    {{"laser", 1.0f, true}, Loop::Crossfade, kXfade, 0.50f, laser},
    {{"emp", 1.0f, false}, Loop::None, 0, 0.75f, emp},
    {{"coins", 0.6f, false}, Loop::None, 0, 0.55f, coins},
    {{"level_up", 1.2f, false}, Loop::None, 0, 0.60f, level_up},
    {{"menu_music", 16.0f, true}, Loop::Fold, 2.0f, 0.40f, menu_music},
};

// Copies the infos out at compile time, in table order, so sounds() can expose them as one
// contiguous span without the render details.
constexpr auto make_infos() {
    std::array<SoundInfo, std::size(kRecipes)> a{};
    for (size_t i = 0; i < a.size(); ++i) a[i] = kRecipes[i].info;
    return a;
}
constexpr auto kInfos = make_infos();

}  // namespace

// The span points at a constant with static lifetime, so it stays valid for the whole run.
std::span<const SoundInfo> sounds() { return kInfos; }

// Exact, case-sensitive match. The -1 for an unknown name can go straight into render(), which
// answers it with an empty buffer.
int find(std::string_view name) {
    for (size_t i = 0; i < kInfos.size(); ++i) {
        if (kInfos[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Returns one channel at `rate` samples a second, exactly the sound's length, or an empty vector
// for an index or rate out of range.
std::vector<float> render(int index, int rate) {
    if (index < 0 || index >= static_cast<int>(std::size(kRecipes)) || rate < 8000 ||
        rate > 192000) {
        return {};
    }
    build_sine();
    const Recipe& r = kRecipes[index];
    const int frames = static_cast<int>(std::lround(r.info.seconds * rate));
    const int tail = static_cast<int>(std::lround(r.tail * rate));
    std::vector<float> buf(static_cast<size_t>(frames + tail));
    const float frate = static_cast<float>(rate);
    r.render(Ctx{frate, 1.0f / frate, frames, frames + tail, buf.data()});

    // Low rumbles drift; a DC offset would click wherever the sound starts or stops.
    {
        // One-pole highpass at 15 Hz; k is about 0.998 at 48000 Hz. It runs over the tail too,
        // before the loop is joined, so the tail still continues the filtered end.
        const float k = 1.0f - 2.0f * kPi * 15.0f / frate;
        float px = 0, py = 0;
        for (float& v : buf) {
            float y = v - px + k * py;
            px = v;
            py = y;
            v = y;
        }
    }
    if (r.loop == Loop::Crossfade) {
        // What was rendered past the end continues the end; blending it into the start joins them.
        for (int i = 0; i < tail; ++i) {
            // At i = 0 the weight is 0, so the first sample becomes buf[frames], the one that
            // follows the last sample kept. By the end of the blend the original start has taken
            // over.
            float w = static_cast<float>(i) / tail;
            buf[i] = buf[i] * w + buf[frames + i] * (1.0f - w);
        }
    } else if (r.loop == Loop::Fold) {
        // Adds instead of blending, because the tail holds just the ringing of earlier notes and
        // the start must keep its full level. The modulo keeps the index inside the sound even if
        // the tail were longer.
        for (int i = 0; i < tail; ++i) buf[i % frames] += buf[frames + i];
    }
    // The tail can go only now that the join has used it.
    buf.resize(static_cast<size_t>(frames));
    if (r.loop == Loop::None) {
        // Start and end exactly at rest.
        const int in = std::min(frames, std::max(1, rate / 1000));
        for (int i = 0; i < in; ++i) buf[i] *= static_cast<float>(i) / in;
        const int out = std::max(1, frames / 5);
        // Runs backwards from the last sample, which becomes 0, over the final fifth: 0.24 s for
        // the 1.2 s explosion.
        for (int i = 0; i < out; ++i) buf[frames - 1 - i] *= smooth(static_cast<float>(i) / out);
    }
    // Measured after the joins and fades, since those change the peak; the result then reaches
    // r.peak. A peak of 1.8 with a target of 0.9 gives a gain of 0.5.
    float peak = 0;
    for (float v : buf) peak = std::max(peak, std::fabs(v));
    // Silence would divide by zero, and an infinite peak would give a gain of zero and turn
    // infinite samples into NaN, so such buffers are returned unscaled.
    if (peak > 0 && std::isfinite(peak)) {
        const float g = r.peak / peak;
        for (float& v : buf) v *= g;
    }
    return buf;
}

}  // namespace eng::audio::synth
