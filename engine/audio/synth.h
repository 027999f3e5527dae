#pragma once
// The game ships no audio files: every sound is rendered here at start-up from a small recipe.
// Rendering is deterministic (own noise generator), so a sound is identical on every run.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace eng::audio::synth {

struct SoundInfo {
    std::string_view name;
    float seconds;  // length of one play (one period for a loop)
    bool loop;      // rendered so that its end runs seamlessly into its start
};

// Every sound the game can play; the index is the sound's id.
std::span<const SoundInfo> sounds();

// Index of the named sound, or -1.
int find(std::string_view name);

// Renders sound `index` as mono float samples in [-1, 1] at `rate` Hz: round(seconds * rate)
// samples. Empty for an unknown index or a rate outside 8000..192000.
std::vector<float> render(int index, int rate);

}  // namespace eng::audio::synth
