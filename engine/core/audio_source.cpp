/*
 * Plays a clip through the shared audio system while holding a handle to a single voice. play
 * replaces that voice, volume and mute changes are passed on to it, and disabling or destroying
 * the component stops it. One-shots are handed over without keeping a handle, so later volume
 * changes do not reach them.
 */
#include "engine/core/audio_source.h"

#include "engine/base/log.h"

namespace eng {

namespace {
audio::AudioSystem& sys() { return audio::AudioSystem::instance(); }
float clamp_volume(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }  // NaN -> 0
}  // namespace

// voice_ and started_once_ are left at their defaults. Copying the handle would let the clone stop
// the original's sound, and the clone has yet to go through its own start().
AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      loop(o.loop),
      play_on_awake(o.play_on_awake),
      clip_(o.clip_),
      clip_id_(o.clip_id_),
      volume_(o.volume_),
      mute_(o.mute_) {}

AudioSource::~AudioSource() {
    // Scene teardown frees objects without hooks: the voice must not outlive its source.
    if (voice_.valid()) sys().stop(voice_);
}

void AudioSource::set_clip(std::string_view name) {
    clip_ = std::string(name);
    clip_id_ = name.empty() ? audio::SoundId{} : sys().sound(name);
    if (!name.empty() && !clip_id_.valid())
        log::warning("audio source: unknown sound '" + clip_ + "'");
}

float AudioSource::effective_volume(float scale) const {
    // Muting leaves volume_ untouched, so unmuting restores it. The product is clamped, not the
    // scale: volume 0.5 with scale 1.5 gives 0.75, and with scale 3 gives 1.
    return mute_ ? 0.0f : clamp_volume(volume_ * scale);
}

void AudioSource::set_volume(float v) {
    volume_ = clamp_volume(v);
    if (voice_.valid()) sys().set_volume(voice_, effective_volume());
}

void AudioSource::set_mute(bool m) {
    mute_ = m;
    if (voice_.valid()) sys().set_volume(voice_, effective_volume());
}

void AudioSource::play() {
    // Stopped before the handle is overwritten; otherwise a looping voice would play on with
    // nothing left to stop it.
    if (voice_.valid()) sys().stop(voice_);
    voice_ = sys().play(clip_id_, effective_volume(), loop);
}

void AudioSource::play_one_shot(float volume_scale) { play_one_shot(clip_id_, volume_scale); }

void AudioSource::play_one_shot(audio::SoundId sound, float volume_scale) {
    sys().play_one_shot(sound, effective_volume(volume_scale));
}

void AudioSource::play_one_shot(std::string_view sound_name, float volume_scale) {
    audio::SoundId id = sys().sound(sound_name);
    if (!id.valid()) {
        log::warning("audio source: unknown sound '" + std::string(sound_name) + "'");
        return;
    }
    play_one_shot(id, volume_scale);
}

void AudioSource::stop() {
    if (voice_.valid()) sys().stop(voice_);
    voice_ = {};
}

bool AudioSource::is_playing() const { return voice_.valid() && sys().is_playing(voice_); }

void AudioSource::set_global_pause(bool paused) { sys().set_paused(paused); }
bool AudioSource::global_pause() { return sys().paused(); }

void AudioSource::on_enable() {
    // on_enable runs before start on the first activation, so that one is left to start(). Without
    // the flag the clip would begin twice.
    if (started_once_ && play_on_awake) play();
}

// Fields set right after add_component or instantiate are seen here.
void AudioSource::start() {
    started_once_ = true;
    if (play_on_awake) play();
}

void AudioSource::on_disable() { stop(); }

}  // namespace eng
