/*
 * Gives an entity a sound of its own plus overlapping one-shots by driving voices in the running
 * engine's mixer. The source keeps only voice ids: voice_ for its own clip, one_shots_ for the
 * rest. A setter stores the new value first, for voices started later, and then pushes it to the
 * voices still sounding. Ids can outlive their voices, so the mixer is asked whether one still
 * plays.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"

#include <algorithm>

LP_BEHAVIOUR(lp::AudioSource, lp::AudioSource) {
    using S = lp::AudioSource;
    c.field<&S::clip>("clip");
    c.field<&S::volume>("volume");
    c.field<&S::pitch>("pitch");
    c.field<&S::loop>("loop");
    c.field<&S::mute>("mute");
    c.field<&S::play_on_start>("play_on_start");
    c.field<&S::music>("music");
    c.op<&S::play>("play");
    c.op<&S::stop>("stop");
    c.op<&S::play_one_shot>("play_one_shot");
    c.op<&S::play_one_shot_scaled>("play_one_shot");
    c.op<&S::set_clip>("set_clip");
    c.op<&S::set_volume>("set_volume");
    c.op<&S::set_pitch>("set_pitch");
    c.op<&S::set_mute>("set_mute");
    c.op<&S::set_loop>("set_loop");
}

namespace lp {
namespace {

// Looked up afresh on each call and null without an engine or audio system, so callers check it
// before use.
Mixer* mixer() {
    AudioSystem* a = AudioSystem::current();
    return a ? &a->mixer() : nullptr;
}

} // namespace

// Leaves loop off, so a one-shot always ends; play() sets it for the own clip.
VoiceSettings AudioSource::settings(float volume_scale) const {
    VoiceSettings s;
    s.volume = std::max(0.0f, volume * volume_scale);
    s.pitch = pitch;
    s.mute = mute;
    s.music = music;
    return s;
}

void AudioSource::prune_one_shots() const {
    Mixer* m = mixer();
    std::erase_if(one_shots_, [m](const OneShot& o) { return !m || !m->playing(o.id); });
}

void AudioSource::play() {
    Mixer* m = mixer();
    if (!m) return;
    // The old voice stops before the clip is checked, so play() on a source without a clip also
    // silences it.
    if (voice_) m->stop(voice_);
    voice_ = 0;
    if (!clip) {
        log::warn("audio: {} has no clip to play", entity().path());
        return;
    }
    VoiceSettings s = settings(1);
    s.loop = loop;
    voice_ = m->play(clip.shared(), s);
}

void AudioSource::stop() {
    if (Mixer* m = mixer(); m && voice_) m->stop(voice_);
    voice_ = 0;
}

void AudioSource::play_one_shot(AudioClipAsset one_shot) {
    play_one_shot_scaled(std::move(one_shot), 1);
}

void AudioSource::play_one_shot_scaled(AudioClipAsset one_shot, float volume_scale) {
    Mixer* m = mixer();
    if (!m || !one_shot) return;
    prune_one_shots();
    // An empty clip gets an id but no voice, so the id is recorded only if it is really playing.
    if (VoiceId id = m->play(one_shot.shared(), settings(volume_scale)); m->playing(id))
        one_shots_.push_back({id, volume_scale});
}

void AudioSource::set_volume(float v) {
    volume = v;
    Mixer* m = mixer();
    if (!m) return;
    if (voice_) m->set_volume(voice_, std::max(0.0f, volume));
    // Each one-shot keeps its own scale: at volume 0.8, one started with scale 0.5 goes to 0.4.
    for (const auto& o : one_shots_)
        m->set_volume(o.id, std::max(0.0f, volume * o.volume_scale));
}

void AudioSource::set_pitch(float p) {
    pitch = p;
    Mixer* m = mixer();
    if (!m) return;
    if (voice_) m->set_pitch(voice_, pitch);
    for (const auto& o : one_shots_)
        m->set_pitch(o.id, pitch);
}

void AudioSource::set_mute(bool on) {
    mute = on;
    Mixer* m = mixer();
    if (!m) return;
    if (voice_) m->set_mute(voice_, mute);
    for (const auto& o : one_shots_)
        m->set_mute(o.id, mute);
}

void AudioSource::set_loop(bool l) {
    loop = l;
    if (Mixer* m = mixer(); m && voice_) m->set_loop(voice_, loop);
}

bool AudioSource::is_playing() const {
    Mixer* m = mixer();
    // voice_ stays set after the clip runs out, so a non-zero id alone proves nothing.
    return m && voice_ && m->playing(voice_);
}

std::size_t AudioSource::one_shots_playing() const {
    prune_one_shots();
    return one_shots_.size();
}

void AudioSource::on_start() {
    if (play_on_start) play();
}

void AudioSource::on_disable() {
    // Destruction is always preceded by this call, so it covers both.
    stop();
}

} // namespace lp
