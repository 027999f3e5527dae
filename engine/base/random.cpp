/*
 * Produces repeatable pseudo-random numbers and keeps the two shared generators that the rest of
 * the program draws from. Seeding fixes a state and an increment, next_u32 advances the state, and
 * the other draws shape its 32-bit output. Draws share one state, so adding, dropping or
 * reordering a draw changes what later ones return.
 */
#include "engine/base/random.h"

namespace eng {
namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kDefaultSeed = 0x853c49e6748fea9bULL;  // Random's default seed
constexpr std::uint64_t kCosmeticStream = 0x9e3779b97f4a7c15ULL;

// splitmix64 step: turns one seed into an unrelated one.
std::uint64_t derive(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}
}  // namespace

void Random::seed(std::uint64_t seed, std::uint64_t stream) {
    state_ = 0;
    // The increment has to be odd for the state to run through all 2^64 values, so the stream id
    // moves up one bit and the lowest bit is set.
    inc_ = (stream << 1) | 1;
    next_u32();
    state_ += seed;
    next_u32();
}

std::uint32_t Random::next_u32() {
    std::uint64_t old = state_;
    state_ = old * kMultiplier + inc_;
    auto xorshifted = std::uint32_t(((old >> 18) ^ old) >> 27);
    auto rot = std::uint32_t(old >> 59);
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    // Subtracted in 64 bits because the distance can exceed an int: INT_MIN to INT_MAX gives
    // 4294967295, which still fits the unsigned span.
    auto span = std::uint32_t(std::int64_t(max) - std::int64_t(min));
    // Reject the low values that would make some results more likely than others.
    std::uint32_t threshold = (0u - span) % span;
    // The threshold is 2^32 modulo span. For span 10 it is 6, so draws 0 to 5 are repeated and the
    // 4294967290 left divide evenly by 10.
    std::uint32_t r = next_u32();
    while (r < threshold) r = next_u32();
    return int(std::int64_t(min) + std::int64_t(r % span));
}

float Random::value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches both 0 and 1.
    return float(next_u32() >> 8) / float((1u << 24) - 1);
}

float Random::range(float min, float max) {
    float t = value();
    // Weighting each end avoids max - min, which could overflow for huge bounds of opposite sign.
    // The clamp below removes rounding past an end.
    float v = min * (1.0f - t) + max * t;
    float lo = min < max ? min : max, hi = min < max ? max : min;
    return v < lo ? lo : (v > hi ? hi : v);
}

bool Random::chance(float p) {
    // Written as a negation so that NaN also gives false. Neither early return draws a number, so
    // the sequence does not advance.
    if (!(p > 0.0f)) return false;
    if (p >= 1.0f) return true;
    return float(next_u32() >> 8) * (1.0f / float(1u << 24)) < p;
}

Random& game_random() {
    static Random r;
    return r;
}

Random& cosmetic_random() {
    static Random r = [] {
        Random c;
        c.seed(derive(kDefaultSeed), kCosmeticStream);
        return c;
    }();
    return r;
}

void seed_all(std::uint64_t seed) {
    game_random().seed(seed);
    cosmetic_random().seed(derive(seed), kCosmeticStream);
}

}  // namespace eng
