/*
 * Plays synthesised sounds on SDL_mixer channels, or only keeps time for them when no device
 * opens. init() opens the device, renders the sounds in its format or reuses an earlier set, and
 * wraps them in chunks; if that fails it undoes the work and starts silent. play() then takes a
 * free slot and returns a Voice, and later calls act on it only while its generation still matches
 * that slot.
 */
#include "engine/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/audio/synth.h"
#include "engine/base/log.h"

namespace eng::audio {
namespace {

float clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }  // NaN -> 0
// Rounds to the nearest mixer step from 0 to MIX_MAX_VOLUME, which is 128: 0.3 gives 38.4 and so
// 38. Clamping first keeps NaN away from lround().
int mixer_volume(float v) { return static_cast<int>(std::lround(clamp01(v) * MIX_MAX_VOLUME)); }

// Mono float samples -> the device's sample format and channel count.
bool convert(const std::vector<float>& mono, int freq, Uint16 format, int channels,
             std::vector<uint8_t>& out) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, freq, format, static_cast<Uint8>(channels), freq) <
        0) {
        return false;
    }
    const size_t bytes = mono.size() * sizeof(float);
    // SDL converts in place and may need up to len_mult times the input on the way, so the buffer
    // is sized for that first and cut to len_cvt afterwards.
    out.resize(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(out.data(), mono.data(), bytes);
    if (cvt.needed) {
        cvt.buf = out.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) < 0) return false;
        out.resize(static_cast<size_t>(cvt.len_cvt));
    } else {
        out.resize(bytes);
    }
    return true;
}

// Frames per mixer buffer. The dummy driver (headless runs, tests) plays to nobody, so its buffer
// only decides how long closing takes: SDL lets two buffers drain first, 46 ms at 1024 frames,
// and tests close the device after every test.
int buffer_frames() {
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver && std::strcmp(driver, "dummy") == 0 ? 256 : 1024;
}

}  // namespace

AudioSystem& AudioSystem::instance() {
    static AudioSystem system;
    return system;
}

AudioSystem::~AudioSystem() { shutdown(); }

bool AudioSystem::init() {
    if (mode_ != Mode::Off) return mode_ == Mode::Device;
    double synth_ms = 0;
    bool reused = false;
    if (!open_device(synth_ms, reused)) {
        // Copied before close_device(), whose own SDL calls could replace the message.
        // close_device() also leaves mode_ at Off; otherwise init_silent() would return early and
        // set up no slots.
        std::string why = SDL_GetError();
        close_device();
        log::info("audio: no sound (" + why + "); carrying on silent");
        init_silent();
        return false;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    char line[160];
    std::snprintf(line, sizeof line,
                  "audio: %d Hz, %d channel(s), %zu sounds synthesised in %.1f ms%s", freq,
                  channels, chunks_.size(), synth_ms, reused ? " (kept from the first start)" : "");
    log::info(line);
    return true;
}

bool AudioSystem::open_device(double& synth_ms, bool& reused) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    mode_ = Mode::Device;  // from here on close_device() undoes what was done
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, buffer_frames()) != 0)
        return false;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // The device may differ from what was asked for. Mix_QuickLoad_RAW() converts nothing, so the
    // sounds must be built for the format reported here.
    if (Mix_QuerySpec(&freq, &format, &channels) == 0) return false;

    Rendered* set = render_all(freq, format, channels, reused);
    if (!set) return false;
    synth_ms = set->synth_ms;
    // Starting from null entries lets close_device() walk the whole vector after a failed load and
    // free just the chunks that exist.
    chunks_.assign(set->samples.size(), nullptr);
    for (size_t i = 0; i < chunks_.size(); ++i) {
        std::vector<uint8_t>& samples = set->samples[i];
        // The chunk points at these samples without copying them, so they must stay in place and
        // unresized while it lives.
        chunks_[i] = Mix_QuickLoad_RAW(samples.data(), static_cast<Uint32>(samples.size()));
        if (!chunks_[i]) return false;
    }

    Mix_AllocateChannels(kInitialChannels);
    // Slot i stands for mixer channel i, so the two counts must stay equal, here and in
    // free_slot().
    slots_.assign(kInitialChannels, Slot{});
    Mix_MasterVolume(mixer_volume(master_));
    return true;
}

// The returned set stays owned by rendered_. The pointer survives later additions, because those
// move the unique_ptr and not the set behind it. A set that fails halfway is dropped, so only
// complete ones are reused.
AudioSystem::Rendered* AudioSystem::render_all(int freq, uint16_t format, int channels,
                                               bool& reused) {
    for (const auto& set : rendered_) {
        if (set->freq == freq && set->format == format && set->channels == channels) {
            reused = true;
            return set.get();
        }
    }
    reused = false;
    auto t0 = std::chrono::steady_clock::now();
    auto set = std::make_unique<Rendered>();
    set->freq = freq;
    set->format = format;
    set->channels = channels;
    const auto list = synth::sounds();
    set->samples.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        std::vector<float> mono = synth::render(static_cast<int>(i), freq);
        if (mono.empty() || !convert(mono, freq, format, channels, set->samples[i])) {
            // init() picks this message up with SDL_GetError() for its log line.
            SDL_SetError("cannot build sound '%.*s'", static_cast<int>(list[i].name.size()),
                         list[i].name.data());
            return nullptr;
        }
    }
    set->synth_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    rendered_.push_back(std::move(set));
    return rendered_.back().get();
}

void AudioSystem::close_device() {
    if (mode_ != Mode::Device) return;
    // mode_ is Device even if Mix_OpenAudio() failed; the query then returns 0 and only the
    // subsystem is closed. Otherwise the voices stop before their chunks are freed, so no channel
    // is left reading a freed chunk.
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
        Mix_HaltChannel(-1);
        for (Mix_Chunk* c : chunks_) {
            if (c) Mix_FreeChunk(c);  // frees the header only: the samples stay in rendered_
        }
        Mix_CloseAudio();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    chunks_.clear();
    slots_.clear();
    mode_ = Mode::Off;
}

void AudioSystem::init_silent() {
    if (mode_ != Mode::Off) return;
    mode_ = Mode::Silent;
    slots_.assign(kInitialChannels, Slot{});
}

// next_generation_ is not reset, so a Voice kept from before a restart does not match the first
// voices started after it.
void AudioSystem::shutdown() {
    if (mode_ == Mode::Device) {
        close_device();
    } else {
        slots_.clear();
        mode_ = Mode::Off;
    }
    warned_full_ = false;
}

SoundId AudioSystem::sound(std::string_view name) const { return SoundId{synth::find(name)}; }

float AudioSystem::duration(SoundId id) const {
    const auto list = synth::sounds();
    if (id.index < 0 || id.index >= static_cast<int>(list.size())) return 0.0f;
    return list[static_cast<size_t>(id.index)].seconds;
}

// When every channel is busy the count doubles, 32, 64, 128, 256, and the search runs again. Call
// it only while the system runs: with slots_ empty the doubled size would stay 0 and the loop
// would not end.
int AudioSystem::free_slot() {
    for (;;) {
        int ch = -1;
        if (mode_ == Mode::Device) {
            ch = Mix_GroupAvailable(-1);
        } else {
            for (size_t i = 0; i < slots_.size(); ++i) {
                if (!slots_[i].active) {
                    ch = static_cast<int>(i);
                    break;
                }
            }
        }
        if (ch >= 0) return ch;
        const int n = static_cast<int>(slots_.size());
        if (n >= kMaxChannels) {
            if (!warned_full_) {
                warned_full_ = true;
                log::warning("audio: all " + std::to_string(n) + " channels busy; sound dropped");
            }
            return -1;
        }
        const int grown = std::min(n * 2, kMaxChannels);
        // The mixer grows first: if it refuses, slots_ is left unchanged.
        if (mode_ == Mode::Device && Mix_AllocateChannels(grown) != grown) return -1;
        slots_.resize(static_cast<size_t>(grown));
    }
}

Voice AudioSystem::play(SoundId id, float volume, bool loop) {
    const auto list = synth::sounds();
    if (mode_ == Mode::Off || id.index < 0 || id.index >= static_cast<int>(list.size())) {
        return {};
    }
    const int ch = free_slot();
    if (ch < 0) return {};
    // Taken only after free_slot(), which may resize slots_ and move its elements.
    Slot& slot = slots_[static_cast<size_t>(ch)];
    if (mode_ == Mode::Device) {
        Mix_Chunk* chunk = chunks_[static_cast<size_t>(id.index)];
        // A voice started during the pause must not sound before it is paused: start it muted.
        Mix_Volume(ch, paused_ ? 0 : mixer_volume(volume));
        if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) != ch) return {};
        // The Mix_Pause(-1) in set_paused() ran before this voice existed, so it is paused on its
        // own here and gets its real volume back for the resume.
        if (paused_) {
            Mix_Pause(ch);
            Mix_Volume(ch, mixer_volume(volume));
        }
    } else {
        slot.remaining = list[static_cast<size_t>(id.index)].seconds;
        slot.active = true;
    }
    slot.loop = loop;
    slot.generation = next_generation_++;
    // Generation 0 means no voice, so the counter skips it on wrapping: 4294967295 is followed by
    // 1.
    if (next_generation_ == 0) next_generation_ = 1;
    return Voice{static_cast<uint32_t>(ch), slot.generation};
}

bool AudioSystem::slot_matches(Voice voice) const {
    return voice.valid() && voice.channel < slots_.size() &&
           slots_[voice.channel].generation == voice.generation;
}

void AudioSystem::stop(Voice voice) {
    if (!slot_matches(voice)) return;
    Slot& slot = slots_[voice.channel];
    if (mode_ == Mode::Device) Mix_HaltChannel(static_cast<int>(voice.channel));
    slot.active = false;
    slot.generation = 0;
}

bool AudioSystem::is_playing(Voice voice) const {
    if (!slot_matches(voice)) return false;
    if (mode_ == Mode::Device) return Mix_Playing(static_cast<int>(voice.channel)) != 0;
    return slots_[voice.channel].active;
}

void AudioSystem::set_volume(Voice voice, float volume) {
    if (mode_ == Mode::Device && slot_matches(voice)) {
        Mix_Volume(static_cast<int>(voice.channel), mixer_volume(volume));
    }
}

void AudioSystem::set_paused(bool paused) {
    if (paused == paused_) return;
    // Recorded in every mode, since play() and update() read it; a device opened later therefore
    // starts its voices paused.
    paused_ = paused;
    if (mode_ != Mode::Device) return;
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

void AudioSystem::set_master_volume(float volume) {
    master_ = clamp01(volume);
    if (mode_ == Mode::Device) Mix_MasterVolume(mixer_volume(master_));
}

void AudioSystem::update(float real_dt) {
    // The mixer keeps its own time, so only silent voices count down here. The negated test also
    // turns away NaN. A 0.5 s sound at 0.2 s a frame goes 0.3, 0.1, -0.1 and ends on the third
    // call.
    if (mode_ != Mode::Silent || paused_ || !(real_dt > 0.0f)) return;
    for (Slot& s : slots_) {
        if (!s.active || s.loop) continue;
        s.remaining -= real_dt;
        if (s.remaining <= 0.0f) s.active = false;
    }
}

int AudioSystem::channels_in_use() const {
    // Mix_Playing(-1) includes paused channels, which agrees with the silent count below.
    if (mode_ == Mode::Device) return Mix_Playing(-1);
    int n = 0;
    for (const Slot& s : slots_) n += s.active ? 1 : 0;
    return n;
}

}  // namespace eng::audio
