#pragma once
// A sound on an object: one clip played as the source's own voice (stopped with the source), and
// fire-and-forget one-shots that overlap freely and outlive it.
#include <string>
#include <string_view>

#include "engine/audio/audio.h"
#include "engine/core/component.h"

namespace eng {

class AudioSource : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(std::string_view clip_name) { set_clip(clip_name); }
    AudioSource(const AudioSource& o);  // a clone starts silent
    ~AudioSource() override;

    // The clip is looked up once here; an unknown name plays nothing.
    void set_clip(std::string_view name);
    const std::string& clip() const { return clip_; }
    audio::SoundId clip_id() const { return clip_id_; }

    float volume() const { return volume_; }
    void set_volume(float v);  // 0..1; applies to the playing voice at once
    bool mute() const { return mute_; }
    void set_mute(bool m);     // the voice keeps playing, unheard
    bool loop = false;         // read by play()
    bool play_on_awake = false;  // plays when the component starts, and again on each re-enable

    // (Re)starts the clip as this source's voice.
    void play();
    // Overlapping plays that stop() does not cut; at the source's volume times volume_scale.
    void play_one_shot(float volume_scale = 1.0f);
    void play_one_shot(audio::SoundId sound, float volume_scale = 1.0f);
    // Looks the sound up by name on each call: keep an id for sounds played often.
    void play_one_shot(std::string_view sound_name, float volume_scale = 1.0f);
    void stop();
    // The source's own voice (not its one-shots): true from play() until it ends or stops,
    // and while globally paused.
    bool is_playing() const;

    // The pause of all sound (the game's pause menu); paused voices resume where they were.
    static void set_global_pause(bool paused);
    static bool global_pause();

    void on_enable() override;
    void start() override;
    void on_disable() override;

private:
    float effective_volume(float scale = 1.0f) const;

    std::string clip_;
    audio::SoundId clip_id_;
    float volume_ = 1;
    bool mute_ = false;
    bool started_once_ = false;
    audio::Voice voice_;
};

}  // namespace eng
