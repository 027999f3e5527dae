#pragma once
// Game time (scaled by a global time scale; 0 stops it) and real time, read by components through
// the current world.
#include <cstdint>

namespace eng {

struct TimeState {
    double time = 0;            // game seconds since the scene world started
    double real_time = 0;       // real seconds, never scaled
    double fixed_time = 0;      // game time of the last fixed step
    float delta = 0;            // this frame's game delta (fixed step inside fixed updates)
    float real_delta = 0;
    float time_scale = 1;
    uint64_t frame = 0;
    bool in_fixed_step = false;
    double fixed_accumulator = 0;
};

class Time {
public:
    static constexpr float kFixedDelta = 0.02f;
    static constexpr float kMaxDelta = 1.0f / 3.0f;  // a long frame slows the game, never skips it
    static constexpr int kMaxFixedStepsPerFrame = 4;

    static double time();
    static double real_time();
    static float delta_time();       // kFixedDelta inside fixed updates
    static float unscaled_delta_time();
    static float fixed_delta_time() { return kFixedDelta; }
    static float time_scale();
    static void set_time_scale(float scale);
    static uint64_t frame_count();
};

}  // namespace eng
