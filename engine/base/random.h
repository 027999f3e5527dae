#pragma once
// The game's random numbers: PCG32, so a seed gives the same sequence on every platform and
// standard library. Battle outcomes draw from game_random(); particles, shake and other looks draw
// from cosmetic_random(), so turning effects on or off never changes how a battle plays out.
#include <cstdint>

namespace eng {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x853c49e6748fea9bULL) { this->seed(seed); }

    // Streams with different ids give unrelated sequences from the same seed.
    void seed(std::uint64_t seed, std::uint64_t stream = 0xda3e39cb94b95bdbULL);
    std::uint32_t next_u32();

    // min .. max-1 (max excluded); min when max <= min.
    int range(int min, int max);
    // Between min and max, both ends included; the order of the bounds does not matter.
    float range(float min, float max);
    // 0 .. 1, both ends included.
    float value();
    // True with probability p (never for p <= 0, always for p >= 1).
    bool chance(float p);

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 1;
};

Random& game_random();
Random& cosmetic_random();
// Seeds both streams; the cosmetic one from a seed derived from this one.
void seed_all(std::uint64_t seed);

}  // namespace eng
