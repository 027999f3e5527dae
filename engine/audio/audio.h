#pragma once
// The game's sound: every sound is synthesised at start-up (see synth.h) into mixer chunks in the
// device's format, and played on mixer channels. The samples are kept for the whole run, by
// format, so a device opened again (after shutdown(), in every test) does not synthesise again. Without an audio device the game carries on
// silent and the API behaves the same: a silent voice "plays" for its sound's duration on the
// clock advanced by update(), so gameplay code that waits for a sound to end still works.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

struct Mix_Chunk;

namespace eng::audio {

// One of the synthesised sounds. Look it up once by name and keep it: lookups compare strings.
struct SoundId {
    int index = -1;
    constexpr bool valid() const { return index >= 0; }
    constexpr bool operator==(const SoundId&) const = default;
};

// One playing instance of a sound: a channel and the generation it was started with. When the
// channel is reused the old handle reads as not playing, and stopping it does nothing.
struct Voice {
    uint32_t channel = 0;
    uint32_t generation = 0;  // 0: no voice
    constexpr bool valid() const { return generation != 0; }
    constexpr bool operator==(const Voice&) const = default;
};

class AudioSystem {
public:
    static AudioSystem& instance();

    // Opens the audio device and synthesises every sound. On any failure (no driver, no device)
    // it logs one info line and carries on silent. Returns true when sound is audible; the
    // system is usable either way. Calling it again while running changes nothing.
    bool init();
    // Starts without a device: headless runs and tests.
    void init_silent();
    // Stops every voice and closes the device. Volume and pause settings are kept.
    void shutdown();
    bool running() const { return mode_ != Mode::Off; }
    bool silent() const { return mode_ == Mode::Silent; }

    // Works before init(). Unknown names give an invalid id, which plays nothing.
    SoundId sound(std::string_view name) const;
    float duration(SoundId id) const;  // seconds of one play; 0 for an invalid id

    // Starts a voice; volume 0..1. While globally paused the voice starts paused and runs on
    // resume. Returns an invalid voice when nothing was started (invalid id, not running, or
    // every channel busy at the channel limit).
    Voice play(SoundId id, float volume = 1.0f, bool loop = false);
    // Fire-and-forget; overlaps freely with other plays of the same sound.
    void play_one_shot(SoundId id, float volume = 1.0f) { play(id, volume, false); }
    void stop(Voice voice);
    // True from play() until the voice ends or is stopped; true while paused.
    bool is_playing(Voice voice) const;
    void set_volume(Voice voice, float volume);

    // Global pause of all sound; paused voices continue where they were on resume.
    void set_paused(bool paused);
    bool paused() const { return paused_; }
    void set_master_volume(float volume);  // 0..1
    float master_volume() const { return master_; }

    // Once per frame with the real (unscaled) frame time: advances silent voices.
    void update(float real_dt);
    int channels_in_use() const;
    int channel_count() const { return static_cast<int>(slots_.size()); }

    static constexpr int kInitialChannels = 32;
    static constexpr int kMaxChannels = 256;

    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

private:
    AudioSystem() = default;
    ~AudioSystem();

    enum class Mode { Off, Device, Silent };
    struct Slot {
        uint32_t generation = 0;  // of the voice last started here
        float remaining = 0;      // silent mode: seconds left
        bool loop = false;
        bool active = false;  // silent mode: still sounding
    };

    // The sounds in one device format, rendered the first time a device opened in it.
    struct Rendered {
        int freq = 0;
        uint16_t format = 0;
        int channels = 0;
        double synth_ms = 0;                         // what rendering them cost
        std::vector<std::vector<uint8_t>> samples;  // by sound index
    };

    bool open_device(double& synth_ms, bool& reused);
    Rendered* render_all(int freq, uint16_t format, int channels, bool& reused);
    void close_device();
    int free_slot();
    bool slot_matches(Voice voice) const;

    Mode mode_ = Mode::Off;
    bool paused_ = false;
    float master_ = 1.0f;
    uint32_t next_generation_ = 1;
    std::vector<Slot> slots_;
    std::vector<Mix_Chunk*> chunks_;  // by sound index; their samples are in rendered_
    // Never shrinks while the process runs; each set's buffers stay where they are.
    std::vector<std::unique_ptr<Rendered>> rendered_;
    bool warned_full_ = false;
};

}  // namespace eng::audio
